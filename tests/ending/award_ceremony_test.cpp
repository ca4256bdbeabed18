// The medal ceremony: names, the motion cycle, and what the figures look like as they turn.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ending/award_ceremony.h"
#include "ending/medals.h"
#include "platform/drawing.h"
#include "platform/screen.h"
#include "support/ending_fixture.h"

namespace {

using endingtest::EndingTest;
using endingtest::expectStillWaiting;
using testsupport::pixel;

// The medal moves 5 a step, so it reaches the middle at 320 on step 64 (64 x 5). Both loops
// compare medalX for equality, so they rely on the steps landing on 320 exactly: a medal that
// jumped over it would keep the first loop going.
TEST(CeremonyMotionTest, FirstStepAndTheFirstPass) {
    ending::CeremonyState c;
    ending::advanceMedal(c);
    EXPECT_EQ(c.medalX, 5);
    EXPECT_EQ(c.spinAngle, 10);

    int step = 1;
    while (c.medalX != 320) {
        ending::advanceMedal(c);
        ++step;
    }
    EXPECT_EQ(step, 64);
    // The step that arrived at 320 counts as the first of the 76: 75 more calls leave the medal
    // there and the 76th moves it to 325.
    int held = 0;
    while (c.medalX == 320) {
        ++held;
        ending::advanceMedal(c);
    }
    EXPECT_EQ(held, 76);
    EXPECT_EQ(c.medalX, 325);
}

// Two full passes are followed, because the second is as long as the first only if whatever times
// the stop in the middle starts afresh on each pass.
TEST(CeremonyMotionTest, CycleNeverShowsSixEightyAndTurnsEveryThirtySevenSteps) {
    ending::CeremonyState c;
    int firstAtZero = -1;
    int secondAtZero = -1;
    float lastX = 0;
    // The second return to 0 is due at step 422; the limit of 1000 ends the loop when the medal
    // does not come back, and the counts below then fail.
    for (int step = 1; step <= 1000; ++step) {
        ending::advanceMedal(c);
        ASSERT_NE(c.medalX, 680) << "step " << step;
        ASSERT_GE(c.medalX, 0);
        ASSERT_LE(c.medalX, 675);
        // The first return to 0 is noted in firstAtZero and the next in secondAtZero, which ends
        // the loop.
        if (c.medalX == 0) {
            EXPECT_EQ(lastX, 675) << "the medal comes back after 675";
            (firstAtZero < 0 ? firstAtZero : secondAtZero) = step;
            if (secondAtZero > 0) break;
        }
        lastX = c.medalX;
    }
    // 64 steps to 320, 76 until 325 shows (step 140), then 70 to 675 and one more back to 0: step
    // 211.
    EXPECT_EQ(firstAtZero, 64 + 76 + 71);
    EXPECT_EQ(secondAtZero - firstAtZero, 211);

    // The turn: 10, 20, ... 360, 0, 10, ...
    ending::CeremonyState spin;
    std::vector<float> angles;
    for (int step = 0; step < 80; ++step) {
        ending::advanceMedal(spin);
        angles.push_back(spin.spinAngle);
    }
    // Index i holds the angle after step i + 1, so index 35 is step 36. Both 360 and 0 are shown,
    // which makes the turn 37 steps long and not 36; it therefore drifts against the 211 steps of
    // a pass.
    EXPECT_EQ(angles[35], 360);
    EXPECT_EQ(angles[36], 0);
    for (std::size_t i = 37; i < angles.size(); ++i) EXPECT_EQ(angles[i], angles[i - 37]) << i;
}

TEST(CeremonyMotionTest, SpinFactor) {
    struct Case {
        float angle;
        float factor;
        float tolerance;
    };
    // The factor 0.01745384 is slightly more than pi/180, and the error grows with the angle:
    // about 0.00005 at 90 degrees and 0.00015 at 270, hence the wider tolerance there. At 0 the
    // cosine is exactly 1.
    const Case cases[] = {{0, 1, 0},      {360, 1, 1e-5f}, {180, -1, 1e-5f},
                          {90, 0, 1e-4f}, {270, 0, 2e-4f}, {60, 0.5f, 1e-4f}};
    for (const Case& c : cases) {
        ending::CeremonyState state;
        // advanceMedal adds 10 before it works out the factor, so each case starts one step early;
        // angle 0 starts from -10.
        state.spinAngle = c.angle - 10;
        state.medalX = 100;
        ending::advanceMedal(state);
        ASSERT_EQ(state.spinAngle, c.angle);
        EXPECT_NEAR(state.spinFactor, c.factor, c.tolerance) << c.angle;
        // Exact equality pins the constant and the float arithmetic: a more precise pi would pass
        // the tolerances above and fail here.
        EXPECT_EQ(state.spinFactor, std::cos(c.angle * 0.01745384f)) << c.angle;
    }
}

TEST(CeremonyNameTest, EveryFamilyAndGrade) {
    struct Case {
        int family, grade;
        const char* spanish;
        const char* english;
    };
    // Family 4 has one name whatever the grade, while in the other families a grade outside the
    // listed ones gives an empty name, as does an unknown family.
    const Case cases[] = {
        {1, 1, "Alas de Plata de la Aviación Naval", "Silver Wings of Naval Aviation"},
        {1, 2, "Alas de Plata de la Aviación Naval, con una banda", "Silver Wings of Naval Aviation and Bar"},
        {2, 1, "Cruz Naval de Guerra", "Naval War Cross"},
        {2, 2, "Cruz Naval de Guerra, con dos bandas", "Naval War Cross and two Bars"},
        {3, 1, "Cruz de la Infantería de Marina", "Cross of the Marines"},
        {3, 2, "Cruz de la Infantería de Marina, con una banda", "Cross of the Marines and Bar"},
        {4, 0, "Orden al Mérito de San Jorge", "Order of Merit of Saint George"},
        {4, 9, "Orden al Mérito de San Jorge", "Order of Merit of Saint George"},
        {5, 3, "Capitán", "Captain"},
        {5, 2, "Teniente Primero", "Lieutenant"},
        {5, 1, "Teniente Segundo", "Sub-Lieutenant"},
        {1, 3, "", ""},
        {2, 0, "", ""},
        {5, 4, "", ""},
        {0, 1, "", ""},
        {6, 1, "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ending::awardName(c.family, c.grade, platform::Language::Spanish), c.spanish)
            << c.family << "/" << c.grade;
        EXPECT_EQ(ending::awardName(c.family, c.grade, platform::Language::English), c.english)
            << c.family << "/" << c.grade;
    }
}

class CeremonyScreenTest : public EndingTest {};

TEST_F(CeremonyScreenTest, SetUpNameRowAndBandLines) {
    struct Case {
        int family, grade;
        int row, column;
    };
    const Case cases[] = {{1, 1, 1, 5}, {2, 2, 2, 1}, {2, 1, 2, 1}, {3, 2, 1, 5}, {4, 1, 1, 5}, {5, 3, 1, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "family " << c.family << " grade " << c.grade);
        // All cases share one test body, so the display is reset to keep the lines and the name of
        // the previous case from satisfying this one.
        platform::resetDisplay();
        platform::setGraphicsMode(1, 0);
        paintBattlePicture(2);
        platform::setColour(7);
        useScript("");
        expectStillWaiting([&] { ending::awardCeremony(c.family, c.grade, platform::Language::Spanish); });

        const std::string name = ending::awardName(c.family, c.grade, platform::Language::Spanish);
        const std::string row = testsupport::textRow(c.row);
        // The columns before the name are spaces of one byte each, so here byte and column agree.
        // From the name on they may not, as an accented letter takes two bytes; the name is
        // therefore compared by its size in bytes.
        std::size_t byte = 0;
        for (int col = 1; col < c.column; ++col) {
            EXPECT_EQ(row[byte], ' ');
            ++byte;
        }
        EXPECT_EQ(row.substr(byte, name.size()), name);
        // Cells are numbered from 0 and rows and columns from 1. The 7 is the colour set before
        // the call: the name is written in the colour it finds.
        EXPECT_EQ(platform::textOnDisplay()[(c.row - 1) * platform::kTextColumns + c.column - 1].foreground,
                  7);
        for (int y : {80, 85, 255, 260}) {
            EXPECT_EQ(pixel(0, 0, y), 14) << y;
            EXPECT_EQ(pixel(0, 639, y), 14) << y;
        }
        EXPECT_EQ(pixel(0, 639, 100), 2) << "no side line on the screen";
        EXPECT_EQ(pixel(0, 100, 300), 2) << "nothing else cleared";
        // The box reaches 40 to either side of the medal and starts at row 95, so with the medal
        // at 0 this is its top right corner.
        EXPECT_EQ(pixel(0, 40, 95), 0) << "the first erase box";
        EXPECT_EQ(platform::display().activePage, 1);
        EXPECT_EQ(platform::display().visiblePage, 0);
    }
}

TEST_F(CeremonyScreenTest, FiguresTurnAndMirror) {
    // Points on the right and the left of the centre line, facing and turned round.
    struct Case {
        const char* what;
        int family, grade;
        float angle;
        int x, y;  // offset from the centre line at 320, and row
        int colour;
    };
    // Offsets are multiplied by the spin factor, so at 180 degrees left and right change places:
    // the light blue at -20 shows at +20, and the tip at 33 moves to -33. The rows for
    // neighbouring grades probe the same point, so that a band or stripe drawn for the wrong grade
    // is noticed.
    const Case cases[] = {
        {"wings, blue ribbon right", 1, 1, 0, 20, 115, 1},
        {"wings, light blue ribbon left", 1, 1, 0, -20, 115, 9},
        {"wings turned round", 1, 1, 180, 20, 115, 9},
        {"wings, yellow bar", 1, 1, 0, 0, 107, 14},
        {"wings grade 1, no grey band", 1, 1, 0, 20, 117, 1},
        {"wings grade 2, grey band", 1, 2, 0, 20, 117, 7},
        {"wings centre piece", 1, 1, 0, 0, 160, 8},
        {"wings feathers", 1, 1, 0, -32, 152, 7},
        {"naval cross, centre", 2, 1, 0, 0, 205, 15},
        {"naval cross, light blue stripe", 2, 1, 0, 0, 170, 9},
        {"naval cross, blue stripe", 2, 1, 0, 20, 140, 1},
        {"naval cross grade 2, red band", 2, 2, 0, 20, 137, 4},
        {"naval cross grade 2, grey band", 2, 2, 0, -20, 127, 7},
        {"naval cross grade 1, no band", 2, 1, 0, 20, 137, 1},
        {"naval cross, sparkle when turned round", 2, 1, 180, -18, 216, 15},
        {"naval cross, no sparkle otherwise", 2, 1, 170, -18, 216, 0},
        {"marine cross, red centre", 3, 1, 0, 0, 173, 4},
        {"marine cross, yellow arm", 3, 1, 0, 17, 171, 14},
        {"marine cross, grade 2 red band", 3, 2, 0, 10, 127, 12},
        {"marine cross, grade 1 ribbon", 3, 1, 0, 10, 127, 9},
        {"order, blue inner cross", 4, 1, 0, 0, 160, 1},
        {"order, yellow tip", 4, 1, 0, 33, 145, 14},
        {"order, tip turned round", 4, 1, 180, -33, 145, 14},
        {"insignia, board", 5, 0, 0, 30, 110, 8},
        {"insignia, point", 5, 0, 0, 0, 205, 8},
        {"insignia, triangle", 5, 0, 0, 0, 122, 14},
        {"insignia grade 0, no stripe", 5, 0, 0, 10, 160, 8},
        {"insignia grade 1, stripe", 5, 1, 0, 10, 160, 14},
        {"insignia grade 1, one stripe only", 5, 1, 0, 10, 140, 8},
        {"insignia grade 2, second stripe", 5, 2, 0, 10, 140, 14},
        {"insignia grade 2, no third", 5, 2, 0, 10, 180, 8},
        {"insignia grade 3, third stripe", 5, 3, 0, 10, 180, 14},
        {"insignia grade 4, no stripe", 5, 4, 0, 10, 160, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this a pixel left by the previous figure could pass for this one's, and the case
        // that expects 0 would fail.
        platform::fillBox(0, 0, 639, 349, 0);
        ending::CeremonyState ceremony;
        ceremony.medalX = 320;
        ceremony.spinAngle = c.angle;
        // advanceMedal is not run here, so angle and factor are set together by its own formula;
        // drawMedal would otherwise get a pair that never occurs.
        ceremony.spinFactor = std::cos(c.angle * 0.01745384f);
        ending::drawMedal(c.family, c.grade, ceremony);
        EXPECT_EQ(pixel(1, 320 + c.x, c.y), c.colour);
    }
}

// The ceremony wipes only this box, 40 either side of the medal and rows 95 to 230, so a pixel
// outside it would stay behind as a trail when the medal moves on.
TEST_F(CeremonyScreenTest, FiguresStayInsideTheEraseBox) {
    for (int family = 1; family <= 5; ++family) {
        // At 90 degrees the factor is nearly 0 and the figure shrinks to about a line, which must
        // still leave some pixels.
        for (float angle : {0.0f, 40.0f, 90.0f, 180.0f, 300.0f}) {
            SCOPED_TRACE(testing::Message() << "family " << family << " angle " << angle);
            platform::fillBox(0, 0, 639, 349, 2);
            ending::CeremonyState ceremony;
            ceremony.medalX = 320;
            ceremony.spinAngle = angle;
            ceremony.spinFactor = std::cos(angle * 0.01745384f);
            ending::drawMedal(family, 2, ceremony);
            int outside = 0;
            int inside = 0;
            for (int y = 0; y < 350; ++y) {
                for (int x = 0; x < 640; ++x) {
                    // Whatever is no longer the background colour 2 counts as drawn; a figure
                    // using colour 2 itself would go unseen here.
                    if (pixel(1, x, y) == 2) continue;
                    (x >= 280 && x <= 360 && y >= 95 && y <= 230 ? inside : outside)++;
                }
            }
            EXPECT_EQ(outside, 0);
            EXPECT_GT(inside, 0);
        }
    }
}

TEST_F(CeremonyScreenTest, UnknownFamilyShowsOnlyTheTravellingBox) {
    paintBattlePicture(2);
    // Two keys that do not end the ceremony, then ESC, which does.
    useScript("key a\nkey b\nkey ESC\nwait 100\n");
    ending::awardCeremony(7, 1, platform::Language::Spanish);
    EXPECT_EQ(testsupport::textRow(1), std::string(80, ' '));
    // Three steps: erase boxes round 0, 5 and 10; the figure nothing.
    EXPECT_EQ(pixel(0, 45, 150), 0);
    // The third box, round 10, ends at 50, so 51 keeps the picture; a fourth step would have
    // cleared up to 55.
    EXPECT_EQ(pixel(0, 51, 150), 2);
    EXPECT_EQ(pixel(0, 0, 150), 0);
}

}  // namespace
