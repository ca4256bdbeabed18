#pragma once
// Enough vessels sunk: the message box over the last picture, ESC, then the award and its
// ceremony. When it returns the battle is over.
#include "world/battle_state.h"

namespace ending {

void showMissionComplete(world::BattleState& state);

}  // namespace ending
