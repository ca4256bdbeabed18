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
        if (arg == "--fullscreen" || arg == "--help" || arg == "--version") {
            if (arg == "--fullscreen") options.fullscreen = true;
            if (arg == "--help") options.help = true;
            if (arg == "--version") options.version = true;
            continue;
        }
        if (arg == "--pause-on-focus-loss") {
            options.pauseOnFocusLoss = true;
            continue;
        }
        if (arg != "--scale" && arg != "--fps" && arg != "--record" && arg != "--record-overwrite" &&
            arg != "--data")
            return std::nullopt;
        if (i + 1 >= args.size()) return std::nullopt;
        const std::string& value = args[++i];
        if (arg == "--data") {
            if (value.empty()) return std::nullopt;
            options.dataFolder = value;
        } else if (arg == "--record" || arg == "--record-overwrite") {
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
            options.fpsGiven = true;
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
    return options.recordPath +
           " exists already: the recording never replaces a file unless given as "
           "--record-overwrite " +
           options.recordPath;
}

std::string windowUsage() {
    return "usage: marvolantica [--scale N (1-8)] [--fullscreen] [--fps N (1-240)] [--pause-on-focus-loss]\n"
           "                    [--record FILE | --record-overwrite FILE] [--data DIR]\n"
           "       marvolantica --help | --version";
}

std::string windowHelp() {
    return windowUsage() +
           "\n\n"
           "A naval gunnery game: set up a mission on the menu, then fight it from the bridge.\n"
           "\n"
           "  --scale N       a window of 640N x 480N pixels (N = 1-8); without it, the largest\n"
           "                  4:3 size up to 1280x960 that fits the desktop\n"
           "  --fullscreen    start in desktop fullscreen (Alt+Enter switches)\n"
           "  --fps N         frames per second, 1-240 (default 24): the speed of the battle, the\n"
           "                  credits and the ceremony\n"
           "  --pause-on-focus-loss   the battle pauses, as with P, while the window is not focused\n"
           "  --record FILE   write the session as a script that marvolantica-headless replays;\n"
           "                  FILE must not exist yet\n"
           "  --record-overwrite FILE   the same, replacing FILE if it exists\n"
           "  --data DIR      read the data files from DIR when the current folder lacks them,\n"
           "                  instead of the usual data folders\n"
           "  --help          print this help and exit\n"
           "  --version       print the version and exit\n"
           "\n"
           "The data files (modos.zel, opciones.zel, escenari.zel, vehic.zel) are read from the\n"
           "first of these folders that holds all four: the current folder, DIR of --data, or else\n"
           "$XDG_DATA_HOME/marvolantica, each folder of $XDG_DATA_DIRS + /marvolantica, and the\n"
           "installed share/marvolantica. See marvolantica(6).";
}

}  // namespace hosts
