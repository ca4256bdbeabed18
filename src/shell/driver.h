#pragma once
// The program: title, then the mission-setup menu until the player leaves through the credits.

namespace shell {

// Runs the order of screens; ends only through endProgram (platform::ProgramExit).
void runProgram();

}  // namespace shell
