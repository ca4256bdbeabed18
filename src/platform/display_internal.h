#pragma once
// Shared between the screen and the drawing primitives of the platform; not for game code.
#include "platform/screen.h"

namespace platform {

PagePixels& activePagePixels();
Display& mutableDisplay();

}  // namespace platform
