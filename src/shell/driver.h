#pragma once
// The program: title, then the mission-setup menu until the player leaves through the credits.
#include "battle/run_battle.h"
#include "shell/menu.h"

namespace shell {

// Runs the order of screens, every word in `language`; ends only through endProgram
// (platform::ProgramExit). Battles are played through runBattle.
void runProgram(platform::Language language, BattleRunner runBattle = battle::runBattle);

}  // namespace shell
