#include "hosts/common/poll_cycle.h"

namespace hosts {

void PollCycle::poll(SessionRecording* recording) {
    inPoll_ = true;
    if (recording != nullptr) recordPollStart(*recording);
    presentIfDue();
    framePoll_ = pacing.frameJustShown;
    steps_.sleepWatching(pacePoll(pacing, steps_.now()));
    steps_.pumpEvents();
    handKeysToGame(keys_, recording);
    presentIfDue();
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
