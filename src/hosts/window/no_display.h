#pragma once
// With no display to open a window on (ssh without X, a text console), SDL falls back on a video
// driver that draws nowhere: the game would run unseen until killed. We refuse that, unless the
// player (or a test) asked for such a driver by name.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hosts {

// The message to end with when SDL chose `driver` (SDL_GetCurrentVideoDriver) and it shows
// nothing, while `requested` (SDL_VIDEODRIVER, null when unset; a comma-separated list) did not
// ask for it; nullopt when the window may open.
std::optional<std::string> noDisplayRefusal(std::string_view driver, const char* requested);

// The video drivers for SDL to try (SDL_HINT_VIDEODRIVER) when the Wayland driver cannot reach a
// compositor: WAYLAND_DISPLAY is unset and so is XDG_RUNTIME_DIR, where its socket would be.
// Tried all the same, it would only print "XDG_RUNTIME_DIR is invalid or not set" before our
// own message. `compiled` are SDL's drivers in its order; nullopt: leave SDL to choose (the
// player named drivers in SDL_VIDEODRIVER, or Wayland may be there).
std::optional<std::string> driversToTry(const std::vector<std::string>& compiled, const char* requested,
                                        const char* waylandDisplay, const char* runtimeDir);

}  // namespace hosts
