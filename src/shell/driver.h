#pragma once
// The program: title, then the mission-setup menu until the player leaves through the credits.
#include "battle/run_battle.h"
#include "shell/menu.h"

namespace shell {

// Runs the order of screens; ends only through endProgram (platform::ProgramExit).
// Battles are played through runBattle.
void runProgram(BattleRunner runBattle = battle::runBattle);

}  // namespace shell
