// The credits: the turning ship's motion, the frames it draws and the texts below.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/drawing.h"
#include "platform/screen.h"
#include "shell/credits_screen.h"
#include "support/headless_fixture.h"

namespace {

using testsupport::pixel;

TEST(CreditsShipMotion, CrossesPausesAtTheCentreAndWraps) {
    struct Case {
        int frame, x, pause;
    };
    const Case cases[] = {
        {1, 4, 0},                                    // the first frame already shows it 4 pixels in
        {79, 316, 0},   {80, 320, 1},                 // arrives at the centre
        {155, 320, 76},                               // the 76th frame held there
        {156, 324, 76}, {244, 676, 76}, {245, 0, 0},  // 680 is put back to the left edge before drawing
        {246, 4, 0},    {325, 320, 1},                // and the next crossing pauses again
        {400, 320, 76}, {401, 324, 76}, {490, 0, 0},
    };
    shell::CreditsShip ship;
    int frame = 0;
    for (const Case& c : cases) {
        while (frame < c.frame) {
            shell::advanceCreditsShip(ship);
            ++frame;
        }
        EXPECT_EQ(ship.x, c.x) << "frame " << frame;
        EXPECT_EQ(ship.pause, c.pause) << "frame " << frame;
        EXPECT_EQ(ship.angle, 5.0f * static_cast<float>(frame)) << "the turn is never wrapped";
    }
}

TEST(CreditsShipMotion, CosinesOfTheEightOffsets) {
    const std::array<float, 8> c = shell::creditsCosines(5);
    const float offsets[] = {0, 57, 75, 80, 90, 100, 105, 123};
    for (std::size_t i = 0; i < 8; ++i)
        EXPECT_NEAR(c[i], std::cos((5.0 + offsets[i]) * 3.141593 / 180.0), 1e-6) << offsets[i];
    // At 180 the ship is seen end-on: the bow lies on the centre.
    EXPECT_NEAR(shell::creditsCosines(180)[4], 0.0f, 1e-5);
}

class CreditsScreenTest : public testsupport::HeadlessTest {
protected:
    // Runs the credits until a key arrives at the end of frame `frames`.
    void runCreditsFor(int frames) {
        std::string script;
        if (frames > 1) script += "wait " + std::to_string(frames - 1) + "\n";
        script += "key x\nwait 1\n";
        useScript(script);
        shell::runCreditsScreen(platform::Language::Spanish);
        ASSERT_EQ(host().polls(), static_cast<std::uint64_t>(frames));
    }
};

// The strip above the texts as a frame with the ship at x and turn angle a leaves it.
platform::PagePixels referenceFrame(int x, float angle) {
    platform::setGraphicsMode(1, 0);
    platform::fillBox(0, 0, 640, 151, 0);
    platform::drawLine(0, 150, 640, 150, 9);
    shell::drawCreditsShip(static_cast<float>(x), 150, shell::creditsCosines(angle));
    return platform::display().pages[1].pixels;
}

TEST_F(CreditsScreenTest, FramesShowTheShipWhereTheMotionPutsIt) {
    struct Case {
        int frame, x;
    };
    // First frame, arrival, the last frame held, moving on, and the wrap.
    const Case cases[] = {{1, 4}, {80, 320}, {155, 320}, {156, 324}, {244, 676}, {245, 0}, {246, 4}};
    for (const Case& c : cases) {
        runCreditsFor(c.frame);
        EXPECT_EQ(platform::display().visiblePage, 0);
        const platform::PagePixels shown = platform::display().pages[0].pixels;
        const platform::PagePixels expected = referenceFrame(c.x, 5.0f * static_cast<float>(c.frame));
        int wrong = 0;
        for (int y = 0; y <= 151; ++y)
            for (int x = 0; x < 640; ++x) {
                const std::size_t i = static_cast<std::size_t>(y * 640 + x);
                if (shown[i] != expected[i] && ++wrong <= 3)
                    ADD_FAILURE() << "frame " << c.frame << ": pixel (" << x << "," << y << ")";
            }
        // The ship is really there, near its centre, not only the horizon.
        int hull = 0;
        for (int y = 90; y <= 150; ++y)
            for (int x = std::max(c.x - 110, 0); x <= std::min(c.x + 110, 639); ++x)
                hull += shown[static_cast<std::size_t>(y * 640 + x)] == 7;
        EXPECT_GT(hull, 20) << "frame " << c.frame;
    }
}

// The ship's geometry from its model, not from the drawing: at a turn of 90 the bow points right,
// at 270 left, and at 180 the ship is seen end-on with its bow on the centre line.
TEST_F(CreditsScreenTest, ShipPointsItsBowWhereTheTurnSays) {
    struct Point {
        float angle;
        int x, y, colour;
        const char* what;
    };
    const Point points[] = {
        {90, 425, 135, 7, "bow point, right"},
        {90, 215, 135, 0, "nothing where the bow is at 270"},
        {270, 215, 135, 7, "bow point, left"},
        {270, 425, 135, 0, "nothing where the bow is at 90"},
        {180, 320, 135, 7, "bow point end-on"},
        {180, 380, 140, 0, "nothing beside the end-on hull"},
        // Half way round, the masts stand clear of their stays: the fore one towards the bow.
        {45, 354, 110, 6, "fore mast"},
        {45, 305, 120, 6, "aft mast"},
        {45, 345, 92, 9, "fore flag, towards the bow"},
        {45, 298, 107, 9, "aft flag, towards the bow"},
        {45, 286, 110, 0, "nothing where the fore mast is at 225"},
    };
    for (const Point& p : points) {
        platform::setGraphicsMode(1, 0);
        platform::fillBox(0, 0, 639, 349, 0);
        shell::drawCreditsShip(320, 150, shell::creditsCosines(p.angle));
        EXPECT_EQ(pixel(1, p.x, p.y), p.colour) << p.what << " at " << p.angle;
    }
}

TEST_F(CreditsScreenTest, TextsStandBelowTheStripAndAreNeverTouched) {
    runCreditsFor(1);
    struct Text {
        int row, column, colour;
        std::string text;
    };
    const Text texts[] = {{13, 34, 12, "Marvolantica"}, {15, 30, 11, "Diseño y Programación"}};
    const platform::TextCells& cells = platform::textOnDisplay();
    for (const Text& t : texts) {
        EXPECT_EQ(testsupport::textRow(t.row).substr(static_cast<std::size_t>(t.column - 1), t.text.size()),
                  t.text);
        EXPECT_EQ(cells[static_cast<std::size_t>((t.row - 1) * 80 + t.column - 1)].foreground, t.colour);
    }
    for (int row : {16, 18}) {
        EXPECT_NE(testsupport::textRow(row).substr(29, 10), std::string(10, ' ')) << "row " << row;
        EXPECT_EQ(cells[static_cast<std::size_t>((row - 1) * 80 + 29)].foreground, row == 16 ? 15 : 9);
    }
    const platform::PagePixels first = platform::display().pages[0].pixels;
    // Glyph pixels really are there, and nothing of the ship reaches them.
    int lit = 0;
    for (std::size_t i = 152 * 640; i < first.size(); ++i) lit += first[i] != 0;
    EXPECT_GT(lit, 100);

    runCreditsFor(300);
    const platform::PagePixels later = platform::display().pages[0].pixels;
    for (std::size_t i = 152 * 640; i < first.size(); ++i)
        ASSERT_EQ(later[i], first[i]) << "pixel (" << i % 640 << "," << i / 640 << ")";
}

}  // namespace
