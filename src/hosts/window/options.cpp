#include "hosts/window/options.h"

#include <charconv>

namespace hosts {

namespace {

// A whole decimal number within [low, high]; nothing else (no sign, no trailing text).
std::optional<int> parseWholeNumber(const std::string& text, int low, int high) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [rest, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || rest != end || value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::optional<WindowOptions> parseWindowOptions(const std::vector<std::string>& args) {
    WindowOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--fullscreen") {
            options.fullscreen = true;
            continue;
        }
        if (arg == "--pause-on-focus-loss") {
            options.pauseOnFocusLoss = true;
            continue;
        }
        if (arg != "--scale" && arg != "--fps" && arg != "--record") return std::nullopt;
        if (i + 1 >= args.size()) return std::nullopt;
        const std::string& value = args[++i];
        if (arg == "--record") {
            if (value.empty()) return std::nullopt;
            options.recordPath = value;
        } else if (arg == "--scale") {
            auto scale = parseWholeNumber(value, 1, kMaxWindowScale);
            if (!scale) return std::nullopt;
            options.scale = *scale;
        } else {
            auto fps = parseWholeNumber(value, kMinFps, kMaxFps);
            if (!fps) return std::nullopt;
            options.fps = *fps;
            options.fpsGiven = true;
        }
    }
    return options;
}

std::string windowUsage() {
    return "usage: marvolantica [--scale N (1-8)] [--fullscreen] [--fps N (1-240)] [--pause-on-focus-loss] [--record FILE]";
}

}  // namespace hosts
