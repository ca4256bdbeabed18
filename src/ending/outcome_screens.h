#pragma once
// The three ways a battle ends. Each draws its message box over the last picture, waits for ESC
// and plays its closing; when it returns the battle is over.
#include "world/battle_state.h"

namespace ending {

void showMissionComplete(battle::BattleState& state);
void showCaptured(battle::BattleState& state);
void showSunk(battle::BattleState& state);

}  // namespace ending
