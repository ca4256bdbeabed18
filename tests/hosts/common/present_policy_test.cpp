// When the window and the page present: only what changed on display, never faster than the
// display refreshes, and again when the host lost its copy.
#include "hosts/common/present_policy.h"

#include <gtest/gtest.h>

#include "platform/drawing.h"
#include "platform/host.h"
#include "platform/screen.h"

namespace {

using namespace hosts;

class PresentPolicy : public ::testing::Test {
protected:
    void SetUp() override {
        platform::installHost(nullptr);
        platform::resetPlatform();
        pacing.presentInterval = 1.0 / 60;
        // The first picture, presented.
        ASSERT_EQ(takeDisplay(state), PresentNow::Changed);  // taken whole
        notePresented(state, pacing, now);
    }
    PresentNow at(double time, bool frameFinished = false) {
        now = time;
        return presentNeeded(state, pacing, now, frameFinished);
    }
    void presented() { notePresented(state, pacing, now); }
    PresentState state;
    Pacing pacing;
    double now = 1.0;
};

TEST_F(PresentPolicy, OnlyAChangeOnDisplayIsPresented) {
    EXPECT_EQ(at(2.0), PresentNow::No) << "nothing drawn";
    platform::setGraphicsMode(1, 0);
    EXPECT_EQ(at(2.05), PresentNow::Changed) << "another screen mode is another picture";
    presented();
    platform::drawLine(0, 0, 100, 0, 15);  // on the hidden page
    EXPECT_EQ(at(2.1), PresentNow::No);
    platform::copyPage(1, 0);
    EXPECT_EQ(at(2.2), PresentNow::Changed);
    EXPECT_EQ((*state.shown)[50], 15) << "shown holds the new picture";
    EXPECT_EQ((*state.next)[50], 0) << "next the one before";
    presented();
    EXPECT_EQ(at(2.3), PresentNow::No);
}

TEST_F(PresentPolicy, NoFasterThanTheDisplayRefreshesButAFinishedFrameAtOnce) {
    platform::setGraphicsMode(0, 0);
    platform::drawLine(0, 0, 100, 0, 15);
    EXPECT_EQ(at(1.001), PresentNow::No) << "a refresh after the last present at the earliest";
    EXPECT_EQ(at(1.001, true), PresentNow::Changed);
    presented();
    platform::drawLine(0, 1, 100, 1, 14);
    EXPECT_EQ(at(1.002), PresentNow::No);
    EXPECT_EQ(at(1.002 + 1.0 / 60), PresentNow::Changed) << "due once a refresh has passed";
}

TEST_F(PresentPolicy, ALostCopyIsPresentedAgainUnchanged) {
    state.repaint = true;
    EXPECT_EQ(at(2.0), PresentNow::Again);
    presented();
    EXPECT_FALSE(state.repaint);
    EXPECT_EQ(at(3.0), PresentNow::No);
    // Lost textures: the whole picture again, though nothing changed.
    forgetPresented(state);
    EXPECT_EQ(at(4.0), PresentNow::Changed);
}

// The rows a present takes are the rows drawn, from the platform's record: no comparing of
// pictures; the picture it makes is the display's all the same, row for row.
TEST_F(PresentPolicy, APresentTakesTheRowsDrawnAndMakesTheDisplaysPicture) {
    platform::setGraphicsMode(1, 0);
    ASSERT_EQ(at(1.5), PresentNow::Changed);
    presented();
    platform::drawLine(0, 100, 100, 120, 15);
    platform::copyPage(1, 0);
    ASSERT_EQ(at(2.0), PresentNow::Changed);
    EXPECT_EQ(state.rows, (platform::RowsDrawn{100, 120}));
    presented();
    platform::fillBox(10, 300, 20, 310, 4);
    platform::copyPage(1, 0);
    ASSERT_EQ(at(3.0), PresentNow::Changed);
    EXPECT_EQ(state.rows, (platform::RowsDrawn{300, 310}));
    platform::PagePixels display;
    platform::renderDisplay(display);
    EXPECT_TRUE(*state.shown == display) << "the line of the present before is kept";
    EXPECT_EQ((*state.next)[static_cast<std::size_t>(305 * 640 + 15)], 0) << "next the one before";
    EXPECT_EQ((*state.next)[static_cast<std::size_t>(100 * 640)], 15);
    presented();
    // A copy of the same page again: rows copied, pixels the same.
    platform::copyPage(1, 0);
    EXPECT_EQ(at(4.0), PresentNow::No);
    forgetPresented(state);
    ASSERT_EQ(at(5.0), PresentNow::Changed);
    EXPECT_EQ(state.rows, platform::kEveryRow) << "a lost copy is sent whole";
}

}  // namespace
