#include "hosts/window/options.h"

#include <charconv>
#include <filesystem>
#include <system_error>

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
        if (arg != "--scale" && arg != "--fps" && arg != "--record" && arg != "--record-overwrite") return std::nullopt;
        if (i + 1 >= args.size()) return std::nullopt;
        const std::string& value = args[++i];
        if (arg == "--record" || arg == "--record-overwrite") {
            if (value.empty()) return std::nullopt;
            options.recordPath = value;
            options.recordOverwrite = arg == "--record-overwrite";
        } else if (arg == "--scale") {
            auto scale = parseWholeNumber(value, 1, kMaxWindowScale);
            if (!scale) return std::nullopt;
            options.scale = *scale;
        } else {
            auto fps = parseWholeNumber(value, kMinFps, kMaxFps);
            if (!fps) return std::nullopt;
            options.fps = *fps;
        }
    }
    return options;
}

std::optional<std::string> recordingRefusal(const WindowOptions& options) {
    if (options.recordPath.empty() || options.recordOverwrite) return std::nullopt;
    std::error_code ec;
    const auto status = std::filesystem::symlink_status(options.recordPath, ec);
    if (status.type() == std::filesystem::file_type::not_found) return std::nullopt;
    if (ec) return options.recordPath + ": " + ec.message();
    return options.recordPath + " exists already: the recording never replaces a file unless given as "
           "--record-overwrite " + options.recordPath;
}

std::string windowUsage() {
    return "usage: marvolantica [--scale N (1-8)] [--fullscreen] [--fps N (1-240)] "
           "[--record FILE | --record-overwrite FILE]\n"
           "  --record FILE            write the session as a headless script; FILE must not exist\n"
           "  --record-overwrite FILE  the same, replacing FILE if it exists";
}

}  // namespace hosts
