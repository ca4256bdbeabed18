#pragma once
// What the portable platform needs of a host (the window, the headless script runner, ...).
// Game code never sees a host; the platform calls it.
#include <string>

namespace platform {

class Host {
public:
    virtual ~Host() = default;
    // Called at the start of every readKey: pump events into the keyboard, present the display
    // when it changed, pace loops that only poll. May throw ProgramExit (window closed, script done).
    virtual void poll() = 0;
    // Called after copyPage wrote onto the visible page: one finished frame; pace and present.
    virtual void frameFinished() = 0;
    // Monotonic seconds (virtual on the headless host) and a wait until such a time.
    virtual double now() = 0;
    virtual void sleepUntil(double time) = 0;
    // Seconds since midnight, read by seedRandomFromClock.
    virtual double secondsSinceMidnight() = 0;
    // Starts a tone of `seconds` after the ones already started (square wave; silent if not representable).
    virtual void startTone(float frequency, double seconds) = 0;
};

// The host the platform calls; set once by main before the game runs.
void installHost(Host* host);
Host& host();

// Resets every platform service (screens, keyboard, tones, random, files) to the start-up state.
void resetPlatform();

}  // namespace platform
