/*
 * Draws lines, boxes, circles, arcs and fills on the headless display and reads page 0 back, pixel
 * by pixel or by counting a colour. The page is 640 by 350, and tests that loop over cases blank
 * it with fillBox first, so that one case's pixels cannot satisfy or spoil the next. Besides
 * pixels, the tests check state that drawing leaves on the display: the last point and the pen
 * colour. Cost is checked through drawingWork, a running counter read before and after the calls.
 */
#include "platform/drawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>

#include "platform/errors.h"
#include "platform/screen.h"
#include "support/headless_fixture.h"

namespace {

using platform::display;
using testsupport::pixel;

class DrawingTest : public testsupport::HeadlessTest {
protected:
    // The base set-up runs first, so nothing it establishes can replace the graphics mode chosen
    // here.
    void SetUp() override {
        HeadlessTest::SetUp();
        platform::setGraphicsMode(0, 0);
    }
    // Scans the whole of page 0, so stray pixels show up that a check of chosen points would miss.
    int countColour(int colour) const {
        int n = 0;
        for (auto p : display().pages[0].pixels) n += p == colour;
        return n;
    }
};

TEST_F(DrawingTest, CoordinatesRoundHalvesToEven) {
    struct Case {
        float x;
        int expected;
    } cases[] = {{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {3.49f, 3}, {3.51f, 4}, {-0.5f, 0}, {100.5f, 100}};
    for (const Case& c : cases) {
        platform::fillBox(0, 0, 639, 349, 0);
        // Equal ends make a line of one pixel, which shows the rounding alone. The y of 10.5 is a
        // halfway case too and lands on row 10.
        platform::drawLine(c.x, 10.5f, c.x, 10.5f, 3);
        EXPECT_EQ(pixel(0, c.expected, 10), 3) << "x " << c.x;
        EXPECT_EQ(countColour(3), 1) << "x " << c.x;
        EXPECT_EQ(display().lastX, c.expected);
        EXPECT_EQ(display().lastY, 10);
    }
}

// Direction matters where the exact line passes midway between two pixels. From (100,100) to
// (101,102) the row 101 is met at x 100.5, and both directions must settle that tie the same way.
TEST_F(DrawingTest, LinesDrawTheSamePixelsInEitherDirection) {
    struct Case {
        float x1, y1, x2, y2;
    } cases[] = {{0, 0, 7, 3}, {10, 10, 13, 200}, {5, 300, 600, 2}, {100, 100, 101, 102}, {-50, 20, 700, 31}};
    for (const Case& c : cases) {
        platform::fillBox(0, 0, 639, 349, 0);
        platform::drawLine(c.x1, c.y1, c.x2, c.y2, 1);
        // A copy, because the page is blanked and redrawn before the comparison.
        const platform::PagePixels forward = display().pages[0].pixels;
        platform::fillBox(0, 0, 639, 349, 0);
        platform::drawLine(c.x2, c.y2, c.x1, c.y1, 1);
        EXPECT_TRUE(forward == display().pages[0].pixels)
            << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
    }
}

TEST_F(DrawingTest, LinesAreClippedWithoutWalkingTheInvisiblePart) {
    const std::uint64_t before = platform::drawingWork();
    platform::drawLine(-1e9f, 100, 1e9f, 100, 4);
    // Passes through the pixels (k, k), so it crosses the line above at (100, 100) and paints over
    // it. That is why the check of colour 4 skips x 100.
    platform::drawLine(-1e9f, -1e9f, 1e9f, 1e9f, 5);
    platform::drawLine(1e30f, -3e30f, -2e30f, 5e30f, 6);  // far away, nothing to show
    // The steps walked are those of the screen (a few of slack each), not the billions of the lines.
    EXPECT_LE(platform::drawingWork() - before, 3u * (640 + 8));
    for (int x = 0; x < 640; ++x)
        if (x != 100) {
            EXPECT_EQ(pixel(0, x, 100), 4) << x;
        }
    for (int k = 0; k < 350; ++k) EXPECT_EQ(pixel(0, k, k), 5) << k;
    EXPECT_EQ(countColour(6), 0);
    // The clipped line keeps the pixels of the whole one: a shallow line entering from far left.
    platform::fillBox(0, 0, 639, 349, 0);
    platform::drawLine(-1000, 0, 1000, 100, 7);
    const platform::PagePixels clipped = display().pages[0].pixels;
    for (int x = 0; x < 640; ++x) {
        // The exact height at column x, with halves going to the larger row, unlike the rounding
        // of coordinates. Column 0 is at height 50; column 10 is at 50.5 and belongs to row 51.
        // Restarting the slope from a rounded point of entry could shift such steps.
        const int y = static_cast<int>(std::floor((x + 1000) * 100.0 / 2000.0 + 0.5));
        EXPECT_EQ(clipped[static_cast<std::size_t>(y * 640 + x)], 7) << x;
    }
}

TEST_F(DrawingTest, BoxesTakeCornersInEitherOrderAndClip) {
    platform::drawBox(20, 30, 10, 15, 2);
    EXPECT_EQ(pixel(0, 10, 15), 2);
    EXPECT_EQ(pixel(0, 20, 30), 2);
    EXPECT_EQ(pixel(0, 15, 15), 2);
    EXPECT_EQ(pixel(0, 10, 22), 2);
    EXPECT_EQ(pixel(0, 15, 22), 0) << "outline only";
    // The outline spans 11 columns and 16 rows. The two horizontal sides have 11 pixels each and
    // the vertical ones add 14 each, since the corners are already counted: 50 in all.
    EXPECT_EQ(countColour(2), 2 * 11 + 2 * 14);
    // The last point is the second corner as it was passed, not the larger one.
    EXPECT_EQ(display().lastX, 10);
    EXPECT_EQ(display().lastY, 15);

    // Clipped to rows 340 to 349, ten full rows of 640 pixels.
    platform::fillBox(-1e9f, 340, 1e9f, 1e9f, 9);
    EXPECT_EQ(countColour(9), 640 * 10);
    platform::fillBox(700, 10, 800, 20, 10);  // wholly off the screen
    EXPECT_EQ(countColour(10), 0);
}

TEST_F(DrawingTest, ColourMinusOneIsTheCurrentColourAndSetsThePen) {
    platform::setColour(12);
    EXPECT_EQ(display().penColour, 15) << "setColour leaves the pen";
    // With no colour given the line takes the current colour, 12, and this is the moment the pen
    // changes.
    platform::drawLine(1, 1, 5, 1);
    EXPECT_EQ(pixel(0, 3, 1), 12);
    EXPECT_EQ(display().penColour, 12);
    platform::drawCircle(100, 100, 5, 3);
    EXPECT_EQ(display().penColour, 3);
    // A circle leaves the last point at its centre.
    EXPECT_EQ(display().lastX, 100);
    // The pen takes the fill colour, 6, not the border colour, 1.
    platform::floodFill(300, 300, 6, 1);
    EXPECT_EQ(display().penColour, 6);
    EXPECT_EQ(display().lastX, 300);
    EXPECT_EQ(display().lastY, 300);
}

// The values sit around the legal range of 0 to 15 and the special -1: 16 is just above it and -2
// just below. floodFill is tried twice because its fill and border colours are checked separately.
TEST_F(DrawingTest, ColoursOutsideThePaletteAreIllegal) {
    EXPECT_THROW(platform::drawLine(0, 0, 1, 1, 16), platform::RuntimeError);
    EXPECT_THROW(platform::drawBox(0, 0, 1, 1, -2), platform::RuntimeError);
    EXPECT_THROW(platform::fillBox(0, 0, 1, 1, 99), platform::RuntimeError);
    EXPECT_THROW(platform::drawCircle(5, 5, 1, 16), platform::RuntimeError);
    EXPECT_THROW(platform::floodFill(5, 5, 2, 16), platform::RuntimeError);
    EXPECT_THROW(platform::floodFill(5, 5, -3, 1), platform::RuntimeError);
    try {
        platform::drawLine(0, 0, 1, 1, 16);
    } catch (const platform::RuntimeError& e) {
        EXPECT_EQ(e.report(), "Illegal function call");
    }
}

TEST_F(DrawingTest, CircleHasTheDefaultAspect) {
    platform::drawCircle(320, 175, 100, 14);
    // The radius applies in full along x, so the outline meets columns 220 and 420; the aspect
    // shortens the vertical radius.
    EXPECT_EQ(pixel(0, 420, 175), 14);
    EXPECT_EQ(pixel(0, 220, 175), 14);
    EXPECT_EQ(pixel(0, 320, 175 - 73), 14);  // 100 * 187/256 = 73.05
    EXPECT_EQ(pixel(0, 320, 175 + 73), 14);
    EXPECT_EQ(pixel(0, 320, 175), 0);
    EXPECT_EQ(pixel(0, 421, 175), 0);
}

// A closed outline keeps a fill inside it: any gap lets the paint out.
TEST_F(DrawingTest, OutlinesCloseSoFillsStayInside) {
    struct Case {
        const char* what;
        float radius, aspect;
        bool twoArcs;
    } cases[] = {
        {"radar own-ship mark", 10, 4, true},
        {"default circle", 30, platform::kDefaultAspect, false},
        {"tall ellipse", 40, 2.5f, false},
        {"flat ellipse", 60, 0.2f, false},
        {"small circle", 3, platform::kDefaultAspect, false},
    };
    for (const Case& c : cases) {
        platform::fillBox(0, 0, 639, 349, 0);
        if (c.twoArcs) {
            // Two arcs that share their end angles. The second runs from 5.0 through zero to 1.5,
            // and the pair must meet at both joints without a gap.
            platform::drawCircle(320, 175, c.radius, 10, 1.5f, 5.0f, c.aspect);
            platform::drawCircle(320, 175, c.radius, 10, 5.0f, 1.5f, c.aspect);
        } else {
            // Equal start and end angles of 0 stand for the whole outline.
            platform::drawCircle(320, 175, c.radius, 10, 0, 0, c.aspect);
        }
        platform::floodFill(320, 175, 2, 10);
        EXPECT_EQ(pixel(0, 320, 175), 2) << c.what;
        // Opposite corners of the screen serve as sentinels: paint that escapes the outline
        // spreads over the background and reaches them.
        EXPECT_EQ(pixel(0, 0, 0), 0) << c.what << ": the fill leaked out";
        EXPECT_EQ(pixel(0, 639, 349), 0) << c.what << ": the fill leaked out";
    }
}

TEST_F(DrawingTest, EllipsesOfEverySizeAndAspectAreClosed) {
    for (float aspect : {0.25f, platform::kDefaultAspect, 1.0f, 1.7f, 4.0f})
        for (float radius = 4; radius < 160; radius *= 1.37f) {
            platform::fillBox(0, 0, 639, 349, 0);
            // The fractional centre rounds to (320, 176), which is where the fill below starts.
            platform::drawCircle(320.4f, 175.6f, radius, 10, 0, 0, aspect);
            platform::floodFill(320, 176, 2, 10);
            ASSERT_EQ(pixel(0, 0, 0), 0) << "radius " << radius << " aspect " << aspect;
        }
}

TEST_F(DrawingTest, ArcsRunCounterClockwiseOnTheScreen) {
    constexpr float kPi = std::numbers::pi_v<float>;
    struct Case {
        const char* what;
        // Angles in radians, with a quarter turn at the top. A start of 0.1 on radius 50 lies
        // about 5 rows above the axis, which keeps the rightmost point out of the arc.
        float start, end;
        bool right, top, left, bottom;  // which of the four axis points are drawn
    } cases[] = {
        {"first quadrant goes up", 0.1f, kPi / 2, false, true, false, false},
        {"upper half", 0.1f, kPi - 0.1f, false, true, false, false},
        {"lower half", kPi + 0.1f, 2 * kPi - 0.1f, false, false, false, true},
        {"through zero", 5.5f, 0.5f, true, false, false, false},
        {"round the left", 1.5f, 5.0f, false, true, true, true},
        {"a whole turn", 0, 2 * kPi, true, true, true, true},
        {"from 3 to 0: the lower half and its ends", 3, 0, true, false, true, true},
    };
    for (const Case& c : cases) {
        platform::fillBox(0, 0, 639, 349, 0);
        // Aspect 1 puts the four axis points exactly 50 pixels from the centre.
        platform::drawCircle(320, 175, 50, 11, c.start, c.end, 1.0f);
        EXPECT_EQ(pixel(0, 370, 175) == 11, c.right) << c.what;
        EXPECT_EQ(pixel(0, 320, 125) == 11, c.top) << c.what;
        EXPECT_EQ(pixel(0, 270, 175) == 11, c.left) << c.what;
        EXPECT_EQ(pixel(0, 320, 225) == 11, c.bottom) << c.what;
    }
}

TEST_F(DrawingTest, AspectAboveOneMakesTheRadiusVertical) {
    // The vertical radius is 10 and the horizontal one 10 / 4 = 2.5, so columns more than 3 from
    // the centre must stay empty.
    platform::drawCircle(100, 100, 10, 13, 0, 0, 4);
    EXPECT_EQ(pixel(0, 100, 90), 13);
    EXPECT_EQ(pixel(0, 100, 110), 13);
    for (int y = 80; y <= 120; ++y)
        for (int x = 90; x <= 110; ++x)
            if (std::abs(x - 100) > 3) {
                EXPECT_NE(pixel(0, x, y), 13) << x << "," << y;
            }
}

TEST_F(DrawingTest, HugeCirclesCostOnlyTheirVisiblePart) {
    const std::uint64_t before = platform::drawingWork();
    platform::drawCircle(320, 175, 1e9f, 1);                  // the screen lies inside it
    // The left edge is at x 320. Over 175 rows the curve bends by about 175 * 175 / 2e6 = 0.015 of
    // a pixel, so it shows as a straight column.
    platform::drawCircle(320 + 1e6f, 175, 1e6f, 2, 0, 0, 1);  // its left edge crosses the screen
    platform::drawCircle(-1e20f, 5, 1e9f, 3);                 // nowhere near
    platform::drawCircle(-1e30f, 175, 1e30f, 4, 0, 0, 1);     // beyond the precision of its centre
    // Centre plus radius is 6e38, beyond the largest float.
    platform::drawCircle(3e38f, 3e38f, 3e38f, 5);
    // Samples of the screen's columns and rows at most, not of the outlines' billions of pixels.
    EXPECT_LE(platform::drawingWork() - before, 5u * 2 * (640 + 350));
    EXPECT_EQ(countColour(1), 0);
    for (int y = 0; y < 350; y += 7) EXPECT_EQ(pixel(0, 320, y), 2) << y;
    EXPECT_EQ(countColour(3), 0);
}

TEST_F(DrawingTest, FloodFillStopsAtTheBorderColour) {
    platform::drawBox(10, 10, 50, 40, 4);
    // Paint already in place must not act as a border. The final count includes this speck: the
    // inside is 39 by 29 pixels.
    platform::drawLine(30, 20, 30, 20, 2);  // a speck of the fill colour inside
    platform::floodFill(20, 20, 2, 4);
    EXPECT_EQ(pixel(0, 11, 11), 2);
    EXPECT_EQ(pixel(0, 49, 39), 2);
    EXPECT_EQ(pixel(0, 10, 10), 4);
    EXPECT_EQ(pixel(0, 9, 9), 0);
    EXPECT_EQ(pixel(0, 51, 20), 0);
    EXPECT_EQ(countColour(2), 39 * 29);
}

TEST_F(DrawingTest, FloodFillBorderMinusOneIsTheFillColour) {
    platform::drawBox(10, 10, 50, 40, 5);
    platform::floodFill(20, 20, 5);
    EXPECT_EQ(pixel(0, 30, 30), 5);
    EXPECT_EQ(pixel(0, 60, 30), 0);
    // Other colours inside are painted over, not treated as border.
    platform::fillBox(100, 100, 200, 200, 0);
    platform::drawBox(100, 100, 200, 200, 7);
    // Divides the box from side to side, so the fill from row 120 reaches row 180 only by painting
    // over this line.
    platform::drawLine(101, 150, 199, 150, 3);
    platform::floodFill(150, 120, 7);
    EXPECT_EQ(pixel(0, 150, 150), 7);
    EXPECT_EQ(pixel(0, 150, 180), 7);
}

TEST_F(DrawingTest, FloodFillFromOffTheScreenOrOnTheBorderDoesNothing) {
    platform::drawBox(10, 10, 50, 40, 4);
    platform::floodFill(10, 10, 2, 4);
    platform::floodFill(-1, 20, 2, 4);
    // Row 350 is the first below the screen.
    platform::floodFill(20, 350, 2, 4);
    EXPECT_EQ(countColour(2), 0);
}

TEST_F(DrawingTest, FloodFillCoversTheWholeScreenIteratively) {
    // A maze of thin walls: the fill winds through every row without recursion.
    for (int y = 2; y < 348; y += 4) {
        // This wall leaves columns 638 and 639 open and the next one leaves columns 0 and 1, so
        // the fill must cross the screen between one wall and the next to get down to row 349.
        platform::drawLine(0, static_cast<float>(y), 637, static_cast<float>(y), 1);
        platform::drawLine(2, static_cast<float>(y + 2), 639, static_cast<float>(y + 2), 1);
    }
    platform::floodFill(0, 0, 6, 1);
    EXPECT_EQ(pixel(0, 639, 0), 6);
    EXPECT_EQ(pixel(0, 0, 347), 6);
    EXPECT_EQ(pixel(0, 320, 349), 6);
}

}  // namespace
