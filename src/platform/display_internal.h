#pragma once
// Shared between the screen and the drawing primitives of the platform; not for game code.
#include "platform/screen.h"

namespace platform {

PagePixels& activePagePixels();
Display& mutableDisplay();
// drawLine for whole-pixel end points in the pen colour: the shape pen's lines.
void drawPixelLine(int x1, int y1, int x2, int y2);

}  // namespace platform
