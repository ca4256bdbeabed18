#pragma once
// The ship sunk (hull strength gone): the message box over the last picture, ESC, then the
// explosions and the sunk scene until ESC. When it returns the battle is over.
#include "world/battle_state.h"

namespace ending {

void showSunk(world::BattleState& state);

}  // namespace ending
