#pragma once
// How fast the window and the page let the game run. The game has no delays of its own (it ran as fast as
// its machine allowed), so the host paces it: every frame shown goes out at a fixed rate (the game's speed,
// game_speed.h), and loops that only poll the keyboard get a few polls per 1/60 s, so title glints stream in
// over seconds and no core spins. When to present and sleep around these times is the poll cycle's
// (poll_cycle.h), which both hosts run. No SDL or browser here, so it is tested headless.
#include <cstdint>

#include "hosts/common/game_speed.h"

namespace hosts {

constexpr double kPollSlotSeconds = 1.0 / 60.0;
constexpr int kPollsPerSlot = 4;  // 240 polls a second in loops that only poll

struct Pacing {
    double framePeriod = kDefaultFrameSeconds;
    double nextFrame = 0;  // when the next frame is due to start
    bool frameScheduled = false;
    double slotStart = 0;  // the poll slot in progress
    int pollsInSlot = 0;
    bool slotStarted = false;
    bool frameJustShown = false;          // the next poll belongs to that frame and does not sleep
    double presentInterval = 1.0 / 60.0;  // one refresh of the display
    double lastPresent = 0;
    bool presented = false;
};

// A frame was finished and presented at `now`: the time to sleep until before the next one starts.
double paceFrame(Pacing& pacing, double now);
// A keyboard poll at `now`: the time to sleep until before it goes on (`now` for no sleep).
double pacePoll(Pacing& pacing, double now);
// Whether a present at `now` keeps within the display's refresh rate.
bool presentDue(const Pacing& pacing, double now);
// Whether a finished frame goes out at `now`: always, unless frames come faster than the display
// refreshes.
bool framePresentDue(const Pacing& pacing, double now);
void notePresent(Pacing& pacing, double now);

}  // namespace hosts
