#pragma once
// With no display to open a window on (ssh without X, a text console), SDL falls back on a video
// driver that draws nowhere: the game would run unseen until killed. We refuse that, unless the
// player (or a test) asked for such a driver by name.
#include <optional>
#include <string>
#include <string_view>

namespace hosts {

// The message to end with when SDL chose `driver` (SDL_GetCurrentVideoDriver) and it shows
// nothing, while `requested` (SDL_VIDEODRIVER, null when unset; a comma-separated list) did not
// ask for it; nullopt when the window may open.
std::optional<std::string> noDisplayRefusal(std::string_view driver, const char* requested);

}  // namespace hosts
