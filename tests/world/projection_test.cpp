// The projection against the worked numbers, and the bearing wrap.
#include "world/projection.h"

#include <gtest/gtest.h>

#include "battle/run_battle.h"

namespace {

using world::BattleSettings;
using world::BattleState;

// Checks how one call of advanceAndProject moves the targets and turns bearings plus the ship's
// heading into screen positions. The tests start from a Fresh state, change what they need, make
// the call and compare the fields it wrote. The state goes on reading the settings beside it after
// setInitialValues, which is why the sun case can still change sunBearing there. The later tests
// follow the bearing itself: the sign of its motion, the wrap at 360 and the fall below zero.
struct Fresh {
    BattleSettings settings;
    BattleState state;
    Fresh() { battle::setInitialValues(state, settings); }
};

struct PointCase {
    const char* name;
    float heading;
    int which;  // 1-3 target, 4 fixed object 1, 5 scenery, 6 sun
    float bearing;
    // Read for the targets alone; the 0 of the other cases never reaches the state.
    float depth;
    float x, y;
};

TEST(AdvanceAndProject, ReproducesTheWorkedNumbers) {
    // The angle is bearing plus heading. Targets land at x = 320 + 640 cos, y = 250 + depth sin:
    // 250 + 8 = 258 gives 186.94 and 171.75. The others take x = 320 - 640 cos: 95 - 40 = 55 gives
    // -47.09.
    const PointCase cases[] = {
        {"target 3 at heading 8", 8, 3, 250, 80, 186.94f, 171.75f},
        {"target 1 straight ahead", 0, 1, 270, 150, 320.00f, 100.00f},
        {"object at bearing 100", 0, 4, 100, 0, 431.13f, 249.02f},
        {"object off to the left", -8, 4, 45, 0, -191.13f, 249.40f},
        {"scenery left of the screen", -40, 5, 95, 0, -47.09f, 249.18f},
        {"sun Noreste", -20, 6, 135, 0, 590.48f, 141.24f},
        {"sun Norte", 0, 6, 90, 0, 320.00f, 130.00f},
    };
    for (const PointCase& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh f;
        f.state.heading = c.heading;
        float x = 0, y = 0;
        if (c.which <= 3) {
            // The frame's motion is taken off beforehand so the target projects at `bearing`.
            world::Target& t = f.state.target[c.which];
            t.speed = 0;
            t.bearing = c.bearing;
            t.depth = c.depth;
            world::advanceAndProject(f.state);
            x = t.screenX, y = t.screenY;
        } else if (c.which == 4) {
            f.state.object[1].bearing = c.bearing;
            world::advanceAndProject(f.state);
            x = f.state.object[1].screenX, y = f.state.object[1].screenY;
        } else if (c.which == 5) {
            f.state.sceneryBearing = c.bearing;
            world::advanceAndProject(f.state);
            x = f.state.sceneryX, y = f.state.sceneryY;
        } else {
            f.settings.sunBearing = c.bearing;
            world::advanceAndProject(f.state);
            x = f.state.sunX, y = f.state.sunY;
        }
        EXPECT_NEAR(x, c.x, 0.005f);
        EXPECT_NEAR(y, c.y, 0.005f);
    }
}

TEST(AdvanceAndProject, OwnShipCosinesAtHeading8) {
    Fresh f;
    f.state.heading = 8;
    world::advanceAndProject(f.state);
    // An entry is the cosine of its index plus the heading: index 90 holds cos 98 = -0.1392.
    const std::pair<int, float> expected[] = {{90, -0.1392f}, {100, -0.3090f}, {80, 0.0349f},
                                              {0, 0.9903f},   {75, 0.1219f},   {105, -0.3907f},
                                              {57, 0.4226f},  {123, -0.6561f}};
    for (auto [k, value] : expected)
        EXPECT_NEAR(f.state.shipCos[k], value, 0.00005f) << "shipCos[" << k << "]";
}

TEST(AdvanceAndProject, TargetOneAddsItsSpeedAndTheOthersSubtract) {
    Fresh f;
    world::advanceAndProject(f.state);
    EXPECT_FLOAT_EQ(f.state.target[1].bearing, -0.1f);
    EXPECT_FLOAT_EQ(f.state.target[2].bearing, 180.1f);
    EXPECT_FLOAT_EQ(f.state.target[3].bearing, 220.1f);
}

TEST(AdvanceAndProject, OnlyBearingsOf360OrMoreWrapAndThenToZero) {
    Fresh f;
    f.state.target[2].bearing = 359.9f;
    f.state.target[2].speed = -0.15f;  // rises to 360.05
    f.state.target[3].bearing = 359.85f;
    f.state.target[3].speed = -0.1f;  // rises to 359.95
    world::advanceAndProject(f.state);
    // Compared exactly, because 360.05 becomes 0 and not the remainder 0.05.
    EXPECT_EQ(f.state.target[2].bearing, 0.0f);
    EXPECT_NEAR(f.state.target[3].bearing, 359.95f, 0.0001f);
}

TEST(AdvanceAndProject, AFallingBearingNeverWrapsButProjectsAsItsTwinAboveZero) {
    Fresh f;
    // At -0.1 a frame this is one full turn downwards; the tolerance below leaves room for the
    // rounding of 3600 float additions.
    for (int frame = 0; frame < 3600; ++frame) world::advanceAndProject(f.state);
    const world::Target fallen = f.state.target[1];
    EXPECT_NEAR(fallen.bearing, -360.0f, 0.05f);

    Fresh twin;
    twin.state.target[1].bearing = fallen.bearing + 360.0f;
    // The fallen target was projected after its last step, so the twin must not take another one.
    twin.state.target[1].speed = 0;
    world::advanceAndProject(twin.state);
    EXPECT_NEAR(fallen.screenX, twin.state.target[1].screenX, 0.05f);
    EXPECT_NEAR(fallen.screenY, twin.state.target[1].screenY, 0.05f);
}

}  // namespace
