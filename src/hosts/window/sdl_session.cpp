/*
 * Holds SDL's lifetime and the clocks read from it. Construction picks a video driver, starts SDL,
 * refuses a driver with no display and only then starts the counter that now() measures from. The
 * time of day comes from the system clock instead, and event times from SDL's millisecond ticks,
 * so the three have different zero points.
 */
#include "hosts/window/sdl_session.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <stdexcept>
#include <string>
#include <vector>

#include "hosts/window/no_display.h"
#include "hosts/window/sdl_error.h"

namespace hosts {

SdlSession::SdlSession() {
    std::vector<std::string> compiled;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) compiled.emplace_back(SDL_GetVideoDriver(i));
    // This must come before SDL_Init, which chooses the driver.
    if (const auto drivers = driversToTry(compiled, std::getenv("SDL_VIDEODRIVER"),
                                          std::getenv("WAYLAND_DISPLAY"), std::getenv("XDG_RUNTIME_DIR")))
        // Over an empty SDL_VIDEODRIVER too, which SDL would otherwise read before the hint.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, drivers->c_str(), SDL_HINT_OVERRIDE);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0)
        throw sdlFailure("cannot start SDL video");
    // With no display SDL settles for a driver that shows nothing: the game would run unseen.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (const auto refusal =
            noDisplayRefusal(driver != nullptr ? driver : "", std::getenv("SDL_VIDEODRIVER"))) {
        // The destructor does not run when a constructor throws, so SDL is shut down here.
        SDL_Quit();
        throw std::runtime_error(*refusal);
    }
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    counterStart_ = SDL_GetPerformanceCounter();
    counterFrequency_ = static_cast<double>(SDL_GetPerformanceFrequency());
}

SdlSession::~SdlSession() { SDL_Quit(); }

double SdlSession::now() const {
    // Subtracting as integers first keeps the precision that a large counter value would lose as a
    // double.
    return static_cast<double>(SDL_GetPerformanceCounter() - counterStart_) / counterFrequency_;
}

double SdlSession::secondsSinceMidnight() {
    const auto clock = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(clock);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto sinceEpoch = clock.time_since_epoch();
    // The part of a second that the whole-second calendar time drops: 13:05:30.25 gives 46800 +
    // 300 + 30 + 0.25 = 47130.25. Before the epoch the remainder is negative, and the max below
    // makes it zero.
    const double fraction = std::chrono::duration<double>(
                                sinceEpoch - std::chrono::duration_cast<std::chrono::seconds>(sinceEpoch))
                                .count();
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + std::max(0.0, fraction);
}

double SdlSession::eventSeconds() { return SDL_GetTicks() / 1000.0; }

}  // namespace hosts
