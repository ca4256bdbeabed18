/*
 * Runs the host's side of each keyboard poll and finished frame: present if due, sleep as the
 * pacing says, then, in a poll, pump events and hand keys to the game. The `pacing` and
 * `presenting` records carry the timing and picture state from one call to the next.
 */
#include "hosts/common/poll_cycle.h"

#include "platform/screen.h"

namespace hosts {

void PollCycle::poll(SessionRecording* recording) {
    inPoll_ = true;
    if (recording != nullptr) recordPollStart(*recording);
    const std::uint64_t generation = platform::display().generation;
    // Nothing drawn and no clock read since the last poll, and nothing waiting to be presented.
    const bool idle = idleWaits && !pacing.frameJustShown && generation == generationAfterPoll_ &&
                      clockReads_ == clockReadsAfterPoll_ && generation == presenting.seenGeneration &&
                      !presenting.repaint;
    presentIfDue();
    // Read before pacePoll, which clears the flag.
    framePoll_ = pacing.frameJustShown;
    if (idle) {
        steps_.waitForEvent(steps_.now() + kIdleWake);
        pacing.slotStarted = false;  // the polls that follow start a slot of their own
    } else {
        steps_.sleepWatching(pacePoll(pacing, steps_.now()));
    }
    steps_.pumpEvents();
    handKeysToGame(keys_, recording);
    presentIfDue();
    // Taken at the end of the poll, so whatever the game draws before the next one shows as a
    // difference and rules out the idle wait.
    generationAfterPoll_ = platform::display().generation;
    clockReadsAfterPoll_ = clockReads_;
    inPoll_ = false;
}

void PollCycle::frameFinished() {
    presentIfDue(true);
    steps_.sleepWatching(paceFrame(pacing, steps_.now()));
}

void PollCycle::sleepUntil(double time) {
    presentIfDue();
    steps_.sleepWatching(time);
}

void PollCycle::presentIfDue(bool frameFinished) {
    const PresentNow what = presentNeeded(presenting, pacing, steps_.now(), frameFinished);
    if (what != PresentNow::No) sendPicture(what == PresentNow::Changed);
}

void PollCycle::presentDisplay() {
    takeDisplay(presenting);
    sendPicture(true);
}

void PollCycle::presentAgain() { sendPicture(false); }

void PollCycle::forgetPresented() { hosts::forgetPresented(presenting); }

// With both flags cleared, paceFrame and pacePoll start again from the current time, and `repaint`
// keeps the next poll from idling.
void PollCycle::restartSchedule() {
    pacing.frameScheduled = false;
    pacing.slotStarted = false;
    presenting.repaint = true;
}

void PollCycle::sendPicture(bool pictureChanged) {
    steps_.present(pictureChanged);
    notePresented(presenting, pacing, steps_.now());
}

}  // namespace hosts
