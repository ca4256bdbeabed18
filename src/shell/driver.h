#pragma once
// The program: title, then the mission-setup menu until the player leaves through the credits.
#include "battle/run_battle.h"
#include "shell/menu.h"
#include "shell/program_start.h"

namespace shell {

// Runs the order of screens, with what the host's program handed it; ends only through
// endProgram (platform::ProgramExit). Battles are played through runBattle.
void runProgram(const ProgramStart& start, BattleRunner runBattle = battle::runBattle);

}  // namespace shell
