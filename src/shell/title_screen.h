#pragma once
// The title picture: a warship on the horizon under the sun, with glints on the sea until a key.

namespace shell {

// Draws the picture on page 0, streams glints until a key is pressed and discards that key.
// Leaves the graphics screen set.
void runTitleScreen();

// The warship on the horizon, bow to the left, keel on row 195 (also the game's icon).
void drawTitleShip();

// Colour of a glint bar at (x, y), given the colour of the bar before it.
int glintColour(int x, int y, int previousColour);

}  // namespace shell
