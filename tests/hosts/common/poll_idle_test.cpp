// The poll cycle sleeping while the game only waits for a key: a loop that draws nothing and
// reads no clock between its polls waits for the next event instead of polling on, and nothing
// that moves (draws, reads the clock, finishes frames, has a picture still to show) ever does.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "hosts/common/poll_cycle.h"
#include "platform/drawing.h"
#include "platform/host.h"
#include "platform/screen.h"

namespace {

using namespace hosts;

// How each poll slept: "wait" for an event, "sleep" a poll slot, "none".
class SleepLog : public CycleSteps {
public:
    double now() override { return clock; }
    void sleepWatching(double until) override {
        log.push_back(until > clock ? "sleep" : "none");
        if (until > clock) clock = until;
    }
    void waitForEvent(double until) override {
        log.push_back("wait");
        clock = until;  // nothing came
    }
    void pumpEvents() override {}
    void present(bool) override {}

    std::vector<std::string> log;
    double clock = 1.0;
};

struct Case {
    const char* name;
    bool idleWaits;
    std::function<void(PollCycle&, SleepLog&, int)> between;  // the game between polls
    std::vector<std::string> expected;                        // how polls 2 to 7 (and frames) slept
};

TEST(PollIdle, OnlyALoopThatWaitsForAKeyWaitsForEvents) {
    auto none = [](PollCycle&, SleepLog&, int) {};
    const std::vector<std::string> waits(6, "wait");
    const Case cases[] = {
        {"a key wait: the menu, the pause, a box", true, none, waits},
        {"the page, which does not wait so", false, none, {"none", "none", "none", "sleep", "none", "none"}},
        {"a loop drawing at every poll: the title's glints",
         true,
         [](PollCycle&, SleepLog&, int) { platform::drawLine(0, 200, 40, 200, 14); },
         {"none", "none", "none", "sleep", "none", "none"}},
        {"a loop reading the clock",
         true,
         [](PollCycle& c, SleepLog&, int) { c.clockRead(); },
         {"none", "none", "none", "sleep", "none", "none"}},
        {"a battle: a frame between polls",
         true,
         [](PollCycle& c, SleepLog&, int) {
             platform::copyPage(1, 0);
             c.frameFinished();
         },
         {"sleep", "none", "sleep", "none", "sleep", "none", "sleep", "none", "sleep", "none", "sleep",
          "none"}},
        {"drawn once, shown when due, then waiting",
         true,
         [](PollCycle&, SleepLog& s, int poll) {
             if (poll == 2) {
                 platform::drawLine(0, 10, 40, 10, 12);
                 s.clock -= 0.9;  // so soon after the last present that it is not due
             }
             if (poll == 4) s.clock += 1;  // now it is
         },
         {"none", "none", "none", "wait", "wait", "wait"}},
    };
    for (const Case& c : cases) {
        platform::installHost(nullptr);
        platform::resetPlatform();
        platform::setGraphicsMode(1, 0);
        KeyInput keys;
        SleepLog steps;
        PollCycle cycle(steps, keys);
        cycle.idleWaits = c.idleWaits;
        cycle.presentDisplay();
        cycle.poll(nullptr);  // the first poll of the loop: what was drawn before it goes out
        steps.log.clear();
        for (int poll = 2; poll <= 7; ++poll) {
            c.between(cycle, steps, poll);
            cycle.poll(nullptr);
        }
        EXPECT_EQ(steps.log, c.expected) << c.name;
    }
}

}  // namespace
