#include "hosts/common/pacing.h"

namespace hosts {

double paceFrame(Pacing& p, double now) {
    // A fixed schedule, so that short oversleeps and slow frames do not add up; a game that falls
    // more than a frame behind (a slow machine, a dragged window) starts a new schedule instead of
    // racing to catch up.
    if (!p.frameScheduled || now > p.nextFrame + p.framePeriod) {
        p.nextFrame = now;
        p.frameScheduled = true;
    }
    p.nextFrame += p.framePeriod;
    p.frameJustShown = true;
    return p.nextFrame;
}

double pacePoll(Pacing& p, double now) {
    if (p.frameJustShown) {
        // The battle and the credits read the keyboard once per frame: the frame paced it already.
        p.frameJustShown = false;
        p.slotStart = now;
        p.pollsInSlot = 1;
        p.slotStarted = true;
        return now;
    }
    if (!p.slotStarted || now >= p.slotStart + kPollSlotSeconds) {
        p.slotStart = now;
        p.pollsInSlot = 0;
        p.slotStarted = true;
    }
    double wake = now;
    if (p.pollsInSlot >= kPollsPerSlot) {
        wake = p.slotStart + kPollSlotSeconds;
        p.slotStart = wake;
        p.pollsInSlot = 0;
    }
    ++p.pollsInSlot;
    return wake;
}

bool presentDue(const Pacing& p, double now) {
    // A little slack: wake-ups land a fraction of a millisecond late or early, and a present
    // due on this slot must not slip to the next one.
    constexpr double kSlack = 0.002;
    return !p.presented || now + kSlack >= p.lastPresent + p.presentInterval;
}

bool framePresentDue(const Pacing& p, double now) {
    // Frames on their schedule may land a little closer than a refresh apart; holding one back
    // to the next poll would show it a frame late, and every frame after it too.
    constexpr double kSlack = 0.0005;
    return p.framePeriod + kSlack >= p.presentInterval || presentDue(p, now);
}

void notePresent(Pacing& p, double now) {
    p.presented = true;
    p.lastPresent = now;
}

}  // namespace hosts
