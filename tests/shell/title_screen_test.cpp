// The title picture and its sea glints.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/random.h"
#include "platform/screen.h"
#include "shell/title_screen.h"
#include "support/headless_fixture.h"

namespace {

using testsupport::pixel;

TEST(GlintColour, RulesInOrderEachOverridingTheLast) {
    struct Case {
        int x, y, previous, expected;
    };
    const Case cases[] = {
        {1, 200, 0, 0},  // no rule: keeps the previous colour (black at first)
        {5, 300, 9, 9},  //   ... whatever it was
        {25, 210, 14, 14},
        {2, 200, 0, 9},   // even
        {3, 200, 0, 1},   // divisible by 3
        {6, 200, 14, 1},  // even and by 3: the later rule wins
        {7, 229, 0, 14},  // by 7 in the top 34 rows of the sea
        {14, 196, 1, 14},
        {21, 229, 9, 14},
        {42, 220, 9, 14},  // all three: yellow
        {0, 196, 9, 14},
        {7, 230, 9, 9},   // from row 230 on, 7 is no longer a rule: keeps the previous
                          // colour
        {14, 230, 1, 9},  //   ... 14 is only even
        {21, 349, 9, 1},  //   ... 21 only divisible by 3
        {0, 349, 14, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shell::glintColour(c.x, c.y, c.previous), c.expected) << "x " << c.x << " y " << c.y;
}

class TitleScreenTest : public testsupport::HeadlessTest {
protected:
    // Runs the title until a key arrives after `polls` polls; returns the number of bars drawn.
    // With a clock, the generator is first reseeded from it instead of using its start-up sequence.
    std::uint64_t runTitleFor(int polls, double clock = -1) {
        std::string script;
        if (polls > 1) script += "wait " + std::to_string(polls - 1) + "\n";
        script += "key x\nwait 1\n";
        useScript(script, clock < 0 ? 0 : clock);
        if (clock >= 0) platform::seedRandomFromClock();
        shell::runTitleScreen();
        return host().polls();
    }
};

struct Bar {
    int x, y, colour;
};

// The bars the generator gives (start-up sequence, or reseeded from the fixture host's clock),
// with their colours worked out by hand.
std::vector<Bar> expectedBars(std::uint64_t count, bool reseed = false) {
    platform::resetRandom();
    if (reseed) platform::seedRandomFromClock();
    std::vector<Bar> bars;
    int colour = 0;
    for (std::uint64_t i = 0; i < count; ++i) {
        const int x = static_cast<int>(std::floor(640.0f * platform::randomUnit()));
        const int y = static_cast<int>(std::floor(154.0f * platform::randomUnit())) + 196;
        if (x % 2 == 0) colour = 9;
        if (x % 3 == 0) colour = 1;
        if (y < 230 && x % 7 == 0) colour = 14;
        bars.push_back({x, y, colour});
    }
    return bars;
}

// The sea as the bars leave it: sea blue, then each bar painted over in turn, cut at the edge.
std::vector<int> seaAfter(const std::vector<Bar>& bars) {
    std::vector<int> sea(640 * 154, 1);
    for (const Bar& b : bars)
        for (int x = b.x; x <= b.x + 40 && x < 640; ++x)
            sea[static_cast<std::size_t>((b.y - 196) * 640 + x)] = b.colour;
    return sea;
}

void expectSea(const std::vector<int>& sea) {
    int wrong = 0;
    for (int y = 196; y < 350; ++y)
        for (int x = 0; x < 640; ++x)
            if (pixel(0, x, y) != sea[static_cast<std::size_t>((y - 196) * 640 + x)] && ++wrong <= 5)
                ADD_FAILURE() << "sea pixel (" << x << "," << y << ") is " << pixel(0, x, y) << ", expected "
                              << sea[static_cast<std::size_t>((y - 196) * 640 + x)];
    EXPECT_EQ(wrong, 0);
}

TEST_F(TitleScreenTest, PictureIsDrawnOnTheVisiblePage) {
    runTitleFor(1);
    EXPECT_EQ(platform::display().mode, platform::ScreenMode::Graphics);
    EXPECT_EQ(platform::display().activePage, 0);
    EXPECT_EQ(platform::display().visiblePage, 0);
    struct Point {
        int x, y, colour;
        const char* what;
    };
    const Point points[] = {
        {5, 5, 9, "sky"},
        {639, 195, 9, "sky at the horizon"},
        {100, 80, 14, "sun"},
        {100, 65, 14, "sun, upper part"},
        {100, 50, 9, "sky above the sun"},
        {350, 190, 8, "hull"},
        {230, 181, 8, "bow, filled"},
        {235, 180, 0, "bow top edge"},
        {300, 170, 7, "forward superstructure"},
        {365, 177, 7, "aft superstructure"},
        {400, 184, 0, "deck line"},
        {307, 145, 15, "tower"},
        {279, 130, 6, "fore mast"},
        {288, 121, 1, "fore flag"},
        {398, 163, 1, "aft flag"},
        {262, 181, 7, "fore gun mount"},
        {150, 50, 15, "first letter of the title"},
        {152, 99, 15, "foot of the first letter"},
        {320, 100, 15, "first letter of the second line"},
        {181, 60, 9, "gap between big letters"},
    };
    for (const Point& p : points) EXPECT_EQ(pixel(0, p.x, p.y), p.colour) << p.what;
    // Both title lines are there, in white on the sky.
    int big = 0, small = 0;
    for (int y = 50; y <= 100; ++y)
        for (int x = 150; x <= 340; ++x) big += pixel(0, x, y) == 15;
    for (int y = 90; y <= 120; ++y)
        for (int x = 320; x <= 490; ++x) small += pixel(0, x, y) == 15;
    EXPECT_GT(big, 1500);
    EXPECT_GT(small, 200);
}

// A key waiting from the start ends the title after its first bar; the key is consumed.
TEST_F(TitleScreenTest, KeyWaitingEndsAfterTheFirstBar) {
    ASSERT_EQ(runTitleFor(1), 1u);
    const std::vector<Bar> bars = expectedBars(1);
    expectSea(seaAfter(bars));
}

// Every bar in order: colours carried from bar to bar, black until a rule applies, cut at the
// right edge, x drawn before y.
TEST_F(TitleScreenTest, GlintsFollowTheGeneratorAndTheColourRules) {
    const std::uint64_t count = runTitleFor(3000);
    ASSERT_EQ(count, 3000u);
    const std::vector<Bar> bars = expectedBars(count);
    expectSea(seaAfter(bars));

    // The sequence really exercises the cases that matter.
    bool clipped = false, yellow = false, deepSeven = false;
    for (const Bar& b : bars) {
        clipped |= b.x >= 600;
        yellow |= b.colour == 14;
        deepSeven |= b.y >= 230 && b.x % 7 == 0 && b.x % 2 != 0 && b.x % 3 != 0;
    }
    EXPECT_TRUE(clipped && yellow && deepSeven);
    // No bar ever reaches the ship or the sky.
    EXPECT_EQ(pixel(0, 600, 195), 9);
    EXPECT_EQ(pixel(0, 350, 195), 8);
}

// Until a bar meets a colour rule, bars are black. The start-up sequence begins with a ruled bar,
// so look for a time of day whose sequence does not.
TEST_F(TitleScreenTest, BarsAreBlackUntilAColourRuleApplies) {
    double clock = -1;
    for (int seconds = 0; seconds < 5000 && clock < 0; ++seconds) {
        useScript("", seconds);
        const std::vector<Bar> bars = expectedBars(1, true);
        if (bars[0].colour == 0) clock = seconds;
    }
    ASSERT_GE(clock, 0) << "no time of day starts with an unruled bar";
    const std::uint64_t count = runTitleFor(50, clock);
    const std::vector<int> sea = seaAfter([&] {
        useScript("", clock);
        return expectedBars(count, true);
    }());
    expectSea(sea);
    useScript("", clock);
    const Bar first = expectedBars(1, true)[0];
    int black = 0;
    for (int x = first.x; x <= std::min(first.x + 40, 639); ++x) black += pixel(0, x, first.y) == 0;
    EXPECT_GT(black, 0) << "no trace of the first, black bar";
}

}  // namespace
