#pragma once
// The three ways a battle ends. Each draws its message box over the last picture, waits for ESC
// and plays its closing; when it returns the battle is over.
#include "world/battle_state.h"

namespace ending {

void showMissionComplete(world::BattleState& state);
void showCaptured(world::BattleState& state);
void showSunk(world::BattleState& state);

}  // namespace ending
