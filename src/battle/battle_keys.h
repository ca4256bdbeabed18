#pragma once
// The key-text tests that end every battle frame: escape, hidden keys, pause, help.
#include "world/battle_state.h"

namespace battle {

enum class FrameOutcome { Continue, Captured };

// The name is the game's own for this step, though the keys are the battle's: no menu is
// involved. Copies keyText to lastKey and applies the first matching key. Captured means ESC was pressed:
// the battle leaves its loop for showCaptured at once, without the loop tail.
FrameOutcome handleMenuKeys(world::BattleState& state);

}  // namespace battle
