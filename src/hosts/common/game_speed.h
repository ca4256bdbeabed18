#pragma once
// The game's speed: battle, credits and ceremony frames a second. The game has no clock of its
// own (it ran as fast as its machine allowed), so each frame moves the world one step and the
// speed is the host's: the window and the page pace their frames at it, the headless host and the
// soak step their virtual clocks by it, and every option, setting and document takes its default
// and bounds from here.
#include <string>

namespace hosts {

constexpr int kDefaultFps = 24;
constexpr int kMinFps = 1;
constexpr int kMaxFps = 240;

// One frame at the default speed.
constexpr double kDefaultFrameSeconds = 1.0 / kDefaultFps;

// "1–240" for texts a player reads (`dash` "-" for the settings file, which is ASCII).
inline std::string fpsRange(const char* dash = "–") {
    return std::to_string(kMinFps) + dash + std::to_string(kMaxFps);
}

}  // namespace hosts
