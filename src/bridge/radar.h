#pragma once
// The radar's outline, the view cone that turns with the heading, and the own-ship mark.
#include "world/battle_state.h"

namespace bridge {

void drawRadarFrame(const battle::BattleState& state);

}  // namespace bridge
