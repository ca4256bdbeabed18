/*
 * Decides which SDL video drivers to try and whether the one SDL chose can be accepted. Both
 * functions work only on the values passed in, so environment variables and SDL's answers have to
 * be fetched by the caller.
 */
#include "hosts/window/no_display.h"

#include "platform/letters.h"

namespace hosts {

namespace {

bool sameName(std::string_view a, std::string_view b) {
    return platform::lowerLetters(a) == platform::lowerLetters(b);
}

}  // namespace

std::optional<std::string> noDisplayRefusal(std::string_view driver, const char* requested) {
    // The drivers that draw into memory only.
    if (!sameName(driver, "offscreen") && !sameName(driver, "dummy")) return std::nullopt;
    // For "x11,dummy" this compares "x11", then "dummy". Without a comma, substr(0, npos) takes
    // the whole rest and the emptied list ends the loop.
    for (std::string_view list = requested != nullptr ? requested : ""; !list.empty();) {
        const std::size_t comma = list.find(',');
        if (sameName(list.substr(0, comma), driver)) return std::nullopt;
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
    }
    return "no display to open the window on (SDL found only its \"" + std::string(driver) +
           "\" video driver, which shows nothing): set DISPLAY or WAYLAND_DISPLAY to a display, or "
           "play a script without a window with marvolantica-headless";
}

std::optional<std::string> driversToTry(const std::vector<std::string>& compiled, const char* requested,
                                        const char* waylandDisplay, const char* runtimeDir) {
    // A variable that is set but empty counts as unset.
    auto set = [](const char* value) { return value != nullptr && *value != '\0'; };
    if (set(requested) || set(waylandDisplay) || set(runtimeDir)) return std::nullopt;
    std::string list;
    for (const std::string& driver : compiled) {
        if (sameName(driver, "wayland")) continue;
        list += (list.empty() ? "" : ",") + driver;
    }
    // With Wayland as the sole compiled driver this is an empty string, not nullopt.
    return list;
}

}  // namespace hosts
