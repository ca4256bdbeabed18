// Gauges, smoke, radar frame and the own ship as they appear on the drawing page.
#include <gtest/gtest.h>

#include <cmath>

#include "bridge/own_ship.h"
#include "bridge/radar.h"
#include "bridge/status_bars.h"
#include "platform/drawing.h"
#include "platform/screen.h"
#include "support/headless_fixture.h"

namespace {

// A line passes through column x within a pixel of y.
bool lineNear(int x, int y, int colour) {
    for (int dy = -1; dy <= 1; ++dy)
        if (testsupport::pixel(1, x, y + dy) == colour) return true;
    return false;
}

class Instruments : public testsupport::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        platform::setGraphicsMode(1, 0);
        state.settings = &settings;
        setHeading(0);
    }
    void setHeading(float heading) {
        state.heading = heading;
        for (int k : {0, 57, 75, 80, 90, 100, 105, 123})
            state.shipCos[k] = std::cos((heading + static_cast<float>(k)) * state.degToRad);
    }
    world::BattleSettings settings;
    world::BattleState state;
};

TEST_F(Instruments, HullGaugeColourAndSmokeFollowTheDamage) {
    struct Case {
        float hits;
        int colour;
        bool level1, level2;
    };
    settings.hullStrength = 200;
    const Case cases[] = {{0, 10, false, false},  {50, 10, false, false}, {51, 14, true, false},
                          {150, 14, true, false}, {151, 12, true, true},  {230, 12, true, true}};
    for (const Case& c : cases) {
        platform::fillBox(0, 0, 639, 349, 0);
        state.hitsTaken = c.hits;
        bridge::drawStatusBars(state);
        EXPECT_EQ(state.damageColor, static_cast<float>(c.colour)) << c.hits << " hits";
        const int barEnd = static_cast<int>(std::nearbyint(350 - c.hits));
        EXPECT_EQ(testsupport::pixel(1, 150, 15), c.colour) << c.hits << " hits";
        EXPECT_EQ(testsupport::pixel(1, barEnd, 15), c.colour) << c.hits << " hits";
        // Level 1 puff 1 at heading 0 is centred on the ship's axis, 20 above the horizon,
        // radius 5; level 2's top puff is 60 above with radius 15.
        EXPECT_EQ(testsupport::pixel(1, 325, 230) != 0, c.level1) << c.hits << " hits";
        EXPECT_EQ(testsupport::pixel(1, 335, 190) != 0, c.level2) << c.hits << " hits";
    }
}

TEST_F(Instruments, GaugesShowLockedHealthAmmunitionAndProgress) {
    settings.ammunition = 800;
    state.lockedHealth = 100;
    state.shotsFired = 400;
    state.missionProgress = 0;
    bridge::drawStatusBars(state);
    EXPECT_EQ(testsupport::pixel(1, 250, 40), 12);  // full health reaches the frame's right edge
    EXPECT_EQ(testsupport::pixel(1, 250, 27), 11);  // half the ammunition left
    EXPECT_EQ(testsupport::pixel(1, 350, 27), 8);
    EXPECT_EQ(testsupport::pixel(1, 150, 54), 9);  // no progress: a line at x 150
    EXPECT_EQ(testsupport::pixel(1, 350, 54), 8);
}

TEST_F(Instruments, OwnShipTurnsWithTheHeading) {
    bridge::drawOwnShip(state);
    // End-on: the gun barrels point out sideways to X +- 20, the masts stand on X.
    EXPECT_EQ(testsupport::pixel(1, 300, 220), 12);
    EXPECT_EQ(testsupport::pixel(1, 340, 220), 12);
    EXPECT_EQ(testsupport::pixel(1, 320, 200), 6);
    EXPECT_EQ(platform::display().currentColour, 7);

    platform::fillBox(0, 0, 639, 349, 0);
    setHeading(90);
    bridge::drawOwnShip(state);
    // Broadside: bow tip to the right at X + 105, the barrels collapse onto X.
    EXPECT_EQ(testsupport::pixel(1, 425, 235), 7);
    EXPECT_EQ(testsupport::pixel(1, 320, 220), 12);
    EXPECT_EQ(testsupport::pixel(1, 300, 220), 0);
}

TEST_F(Instruments, ClearingBelowTheHorizonKeepsTheHorizonLine) {
    platform::fillBox(0, 0, 639, 349, 5);
    bridge::drawHorizon(state);
    bridge::clearBelowHorizon(state);
    EXPECT_EQ(testsupport::pixel(1, 10, 249), 5);
    EXPECT_EQ(testsupport::pixel(1, 10, 250), 9);
    EXPECT_EQ(testsupport::pixel(1, 10, 251), 0);
    EXPECT_EQ(testsupport::pixel(1, 639, 349), 0);
}

TEST_F(Instruments, SightLeavesItsCentreOpen) {
    state.sightX = 320;
    state.sightY = 240;
    bridge::drawSight(state);
    EXPECT_EQ(testsupport::pixel(1, 320, 250), 15);  // the lowest sight touches the horizon row
    EXPECT_EQ(testsupport::pixel(1, 320, 244), 15);
    EXPECT_EQ(testsupport::pixel(1, 320, 243), 0);
    EXPECT_EQ(testsupport::pixel(1, 306, 240), 15);
    EXPECT_EQ(testsupport::pixel(1, 305, 240), 0);
    EXPECT_EQ(testsupport::pixel(1, 320, 240), 0);
}

TEST_F(Instruments, RadarConeTurnsWithTheHeading) {
    // Edges end at the rim, R(a) = (50 - 45 cos a, 40 - 33 sin a): about (72.5, 11.4) and
    // (27.5, 11.4) at heading 0; the middle of the cone, straight up, is left dark.
    bridge::drawRadarFrame(state);
    EXPECT_TRUE(lineNear(61, 26, 10));  // halfway along the right edge
    EXPECT_TRUE(lineNear(39, 26, 10));
    EXPECT_EQ(testsupport::pixel(1, 50, 20), 0);

    platform::fillBox(0, 0, 639, 349, 0);
    setHeading(90);
    bridge::drawRadarFrame(state);
    // Pointing left: edges to about (11, 23.5) and (11, 56.5).
    EXPECT_TRUE(lineNear(30, 32, 10));
    EXPECT_TRUE(lineNear(30, 48, 10));
    EXPECT_FALSE(lineNear(61, 26, 10));
}

}  // namespace
