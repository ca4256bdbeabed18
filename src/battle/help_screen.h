#pragma once
// The help screen over the battle picture; any key ends it.
namespace battle {

// Leaves currentColour at 9 and the drawing page at 1, showing 0.
void showHelp();

}  // namespace battle
