#pragma once
// The poll cycle that the window and the page share: what a poll, a finished frame and a wait of
// the game do, in one order, whatever the platform. A host supplies only what its platform forces
// (its clock, a sleep, taking its events, sending a picture); the order is here.
//
// The order, and why:
//   1. take the poll: the recording marks it (the keys it hands over belong to it);
//   2. present if due: what the game drew since the last poll goes out before any sleep, so the
//      player sees it while the game waits;
//   3. pace and sleep: loops that only poll sleep a little (pacing.h), frames not at all;
//   4. pump: the platform's events are taken after the sleep, so they are as fresh as they can be;
//   5. hand the keys over: the game reads this poll's keys;
//   6. present: a repaint the events asked for (an exposed or resized window) goes out now.
// A finished frame presents first and sleeps after, so that the next frame starts (and reads the
// keys) at its time; a wait of the game's own (a tone that holds an explosion on screen) presents
// what was drawn, then sleeps.
//
// The host's steps are virtual calls on a plain interface, never std::function: the page sleeps
// inside them under Asyncify, which cannot resume a wait inside the standard library's frames.
#include <cstdint>

#include "hosts/common/key_input.h"
#include "hosts/common/pacing.h"
#include "hosts/common/present_policy.h"
#include "hosts/common/recorder.h"

namespace hosts {

// What a host's platform does for the cycle.
class CycleSteps {
public:
    // Monotonic seconds.
    virtual double now() = 0;
    // Sleeps until `until` (returns at once when it has passed). It may wake for events and keep
    // them for the next pump, and may end the program (the window closed).
    virtual void sleepWatching(double until) = 0;
    // Takes the platform's events into the keys (and the host's own: fullscreen, repaints).
    virtual void pumpEvents() = 0;
    // Sends the cycle's `presenting.shown` to the screen; `pictureChanged`: it is a new picture
    // (`presenting.next` holds the one sent before), else the same again.
    virtual void present(bool pictureChanged) = 0;
    // Sleeps until the first event comes or `until`, whichever is first, keeping the event for
    // the next pump (for a host whose cycle has idleWaits on).
    virtual void waitForEvent(double until) { sleepWatching(until); }

protected:
    ~CycleSteps() = default;
};

class PollCycle {
public:
    PollCycle(CycleSteps& steps, KeyInput& keys) : steps_(steps), keys_(keys) {}
    PollCycle(const PollCycle&) = delete;
    PollCycle& operator=(const PollCycle&) = delete;

    // A poll of the game (platform::Host::poll); `recording` is nullptr when nothing records.
    void poll(SessionRecording* recording);
    // A frame was finished (platform::Host::frameFinished).
    void frameFinished();
    // A wait of the game's own (platform::Host::sleepUntil).
    void sleepUntil(double time);

    // Presents when the display changed (or the host lost its copy) and a present is due.
    void presentIfDue(bool frameFinished = false);
    // Presents whatever is on display now, due or not (the first picture, an error screen).
    void presentDisplay();
    // Presents the picture shown last again (the host's copy of it was lost).
    void presentAgain();
    // The host lost what it showed (its textures): the next present sends the whole picture.
    void forgetPresented();
    // The game was held still (a hidden page) or handed over: pacing and presenting start afresh.
    void restartSchedule();

    // The poll in progress belongs to a frame that was just shown (for the latency log).
    bool framePoll() const { return framePoll_; }
    // A poll is in progress (a recording that ends now ends inside it).
    bool inPoll() const { return inPoll_; }

    Pacing pacing;            // framePeriod and presentInterval are the host's to set
    PresentState presenting;  // what was presented last; `repaint` is the host's to set

    // A loop that only waits for a key (the menu, the pause, the help, a box) draws nothing and
    // reads no clock between its polls, so how many polls pass changes nothing it does: with
    // idleWaits on, once a poll finds nothing drawn and nothing to present since the poll before
    // it, it sleeps until the next event (or kIdleWake), instead of polling on. Everything that
    // moves (the title, the credits, the glints, a battle) draws at every poll and keeps its pace.
    bool idleWaits = false;
    static constexpr double kIdleWake = 0.5;
    // The host's count of the game's looks at the clock (now, sleepUntil, the time of day, a tone).
    void clockRead() { ++clockReads_; }

private:
    void sendPicture(bool pictureChanged);

    CycleSteps& steps_;
    KeyInput& keys_;
    bool framePoll_ = false;
    bool inPoll_ = false;
    std::uint64_t clockReads_ = 0;
    // What the display's generation and the clock reads were at the end of the poll before.
    std::uint64_t generationAfterPoll_ = ~std::uint64_t{0};
    std::uint64_t clockReadsAfterPoll_ = 0;
};

}  // namespace hosts
