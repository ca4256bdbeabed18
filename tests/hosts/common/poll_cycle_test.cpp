// The poll cycle of the window and the page, driven by a fake host: its steps come in the one
// order, the keys a pump took reach the game at that poll, and a frame presents before it sleeps.
#include "hosts/common/poll_cycle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/drawing.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/screen.h"

namespace {

using namespace hosts;

constexpr int kZ = 29;

// Writes down each step as the cycle asks for it; a pump presses z when asked to, and a pump can
// ask for a repaint as an exposed window does.
class FakeSteps : public CycleSteps {
public:
    explicit FakeSteps(KeyInput& keys) : keys_(keys) {}
    double now() override { return clock; }
    void sleepWatching(double until) override {
        steps.push_back(until > clock ? "sleep" : "no sleep");
        if (until > clock) clock = until;
    }
    void pumpEvents() override {
        steps.push_back("pump");
        if (pressZ) keyPressed(keys_, kZ, 'z', {}, false, "Z", nullptr);
        if (expose) {
            cycle->presenting.repaint = true;
            clock += 1.0 / 60;  // a refresh after the present before the sleep
        }
    }
    void present(bool pictureChanged) override {
        // The game reads the key before the present after the pump: it is handed over by then.
        const bool keyHanded = platform::readScanCode() == 44;
        steps.push_back(std::string(pictureChanged ? "present new" : "present again") +
                        (keyHanded ? " (key handed)" : ""));
    }

    std::vector<std::string> steps;
    double clock = 1.0;
    bool pressZ = false;
    bool expose = false;
    PollCycle* cycle = nullptr;

private:
    KeyInput& keys_;
};

class PollCycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::installHost(nullptr);
        platform::resetPlatform();
        steps.cycle = &cycle;
        cycle.presentDisplay();  // the first picture
        steps.steps.clear();
    }
    std::vector<std::string> take() {
        std::vector<std::string> taken;
        taken.swap(steps.steps);
        return taken;
    }
    KeyInput keys;
    FakeSteps steps{keys};
    PollCycle cycle{steps, keys};
};

using Steps = std::vector<std::string>;

TEST_F(PollCycleTest, APollPresentsWhatWasDrawnThenSleepsPumpsHandsTheKeysOverAndPresentsARepaint) {
    platform::setGraphicsMode(0, 0);
    platform::drawLine(0, 0, 100, 0, 15);
    steps.clock += 1;  // a present is due
    steps.pressZ = true;
    steps.expose = true;
    SessionRecording recording;
    cycle.poll(&recording);
    EXPECT_EQ(take(), (Steps{"present new", "no sleep", "pump", "present again (key handed)"}));
    EXPECT_EQ(platform::readScanCode(), 44) << "z's make code, handed over at this poll";
    EXPECT_FALSE(cycle.inPoll());
    recordPollStart(recording);
    EXPECT_NE(takeRecordedText(recording).find(" z\n"), std::string::npos)
        << "the key's lines belong to the poll that handed it over";
}

TEST_F(PollCycleTest, LoopsThatOnlyPollSleepOnceTheirSlotIsFull) {
    Steps expected;
    for (int i = 0; i < kPollsPerSlot; ++i) {
        cycle.poll(nullptr);
        expected.insert(expected.end(), {"no sleep", "pump"});
    }
    cycle.poll(nullptr);
    expected.insert(expected.end(), {"sleep", "pump"});
    EXPECT_EQ(take(), expected) << "nothing changed on display: no present";
}

TEST_F(PollCycleTest, AFinishedFramePresentsAtOnceThenSleepsAndItsPollDoesNot) {
    cycle.pacing.framePeriod = 1.0 / 24;
    platform::setGraphicsMode(1, 0);
    platform::drawLine(0, 0, 100, 0, 15);
    platform::copyPage(1, 0);
    steps.clock += 0.001;  // sooner than a refresh after the last present: a frame goes out anyway
    cycle.frameFinished();
    EXPECT_EQ(take(), (Steps{"present new", "sleep"}));
    cycle.poll(nullptr);
    EXPECT_EQ(take(), (Steps{"no sleep", "pump"}));
    EXPECT_TRUE(cycle.framePoll()) << "the poll belongs to the frame";
    cycle.poll(nullptr);
    EXPECT_FALSE(cycle.framePoll());
}

TEST_F(PollCycleTest, TheGamesOwnWaitShowsWhatWasDrawnForItsLength) {
    platform::setGraphicsMode(0, 0);
    platform::drawLine(0, 0, 100, 0, 15);
    steps.clock += 1;
    cycle.sleepUntil(steps.clock + 0.5);
    EXPECT_EQ(take(), (Steps{"present new", "sleep"}));
}

TEST_F(PollCycleTest, ARestartedScheduleRepaintsAtTheNextPoll) {
    cycle.restartSchedule();
    steps.clock += 1;
    cycle.poll(nullptr);
    EXPECT_EQ(take(), (Steps{"present again", "no sleep", "pump"}));
}

}  // namespace
