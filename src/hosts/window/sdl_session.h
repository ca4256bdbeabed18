#pragma once
// SDL's lifetime and the window's clock: SDL is started with the part and quit with it, last of
// everything the window host holds, so that no way out (a throw half-way through opening the
// window included) skips SDL_Quit.
#include <cstdint>

namespace hosts {

class SdlSession {
public:
    // Throws std::runtime_error when SDL cannot start, or found no display to show a window on.
    SdlSession();
    ~SdlSession();
    SdlSession(const SdlSession&) = delete;
    SdlSession& operator=(const SdlSession&) = delete;

    // Monotonic seconds since the start.
    double now() const;
    // The local time of day, for the game's random seed.
    static double secondsSinceMidnight();
    // SDL's milliseconds clock (the time stamps of its events), in seconds.
    static double eventSeconds();
    static double eventSeconds(std::uint32_t timestamp) { return timestamp / 1000.0; }

private:
    std::uint64_t counterStart_ = 0;
    double counterFrequency_ = 1;
};

}  // namespace hosts
