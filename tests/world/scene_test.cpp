// The command texts the scene composes, where the scenery lands, and the lock box.
#include "world/scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

#include "battle/run_battle.h"
#include "platform/drawing.h"
#include "platform/errors.h"
#include "platform/screen.h"
#include "support/headless_fixture.h"
#include "world/projection.h"
#include "world/shape_cost.h"
#include "world/target_lock.h"

namespace {

// Checks what the scene makes of a state: the drawing text composed for targets, objects and
// scenery, and the pixels or locked health that the draw calls leave behind. SetUp opens a
// graphics screen and fills small shape tables, so that a composed text shows by its ending which
// entry was chosen. Most tests write screen positions straight into the state and skip the
// projection; the fixed object test runs it first. The state reads scenarioIndex from the settings
// member, so tests change the scenario there and compose from the state.
class Scene : public testsupport::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        platform::setGraphicsMode(1, 0);
        battle::setInitialValues(state, settings);
        state.sceneryCount = 4;
        // Entry 0 is a blank, so numbers count from 1. With sceneryCount 4, entries 1 to 4 are the
        // first parts and 5 to 8 the second parts: scenario n uses n and n + 4.
        state.sceneryShapes = {"", "S1", "S2", "S3", "S4", "T1", "T2", "T3", "T4"};
        state.sceneryOrigins.assign(9, {});
        // The line equals the table index, so a segment's origin tells which entry it came from.
        for (int i = 1; i <= 8; ++i) state.sceneryOrigins[i] = {"escenari.zel", i};
        state.vehicleShapes = {"", "V1", "V2"};
        state.vehicleOrigins = {{}, {"vehic.zel", 1}, {"vehic.zel", 2}};
    }
    world::BattleSettings settings;
    world::BattleState state;
};

// The blank takes the place of the minus sign, which is why the composed texts below read "ta 90"
// but "ta-90".
TEST(FormatNumber, BlankBeforeNaturalNumbersMinusBeforeNegatives) {
    const std::pair<long, const char*> cases[] = {
        {320, " 320"}, {0, " 0"}, {-48, "-48"}, {90, " 90"}, {-90, "-90"}};
    for (auto [value, text] : cases) EXPECT_EQ(world::formatNumber(value), text);
}

TEST_F(Scene, ComposedTextsOfVesselsAndObjects) {
    // The fourth value is the health, the fifth the speed, the sixth the shape, and the last two
    // the screen position. Positions lose their fraction in the text: 187.9 becomes 187 and 249.99
    // becomes 249.
    state.target[1] = {0, 600, 150, 100, -0.1f, 1, 187.9f, 171.2f};
    state.target[2] = {0, 500, 40, 100, -0.1f, 2, 320, 100};
    state.target[3] = {0, 700, 80, 100, 0.0f, 1, 5.5f, 249.99f};
    state.object[1] = {2, 100, 431.13f, 249.02f};
    EXPECT_EQ(world::composeTargetText(state, 1).text, "ta 90bm 187, 171V1");
    EXPECT_EQ(world::composeTargetText(state, 2).text, "ta-90bm 320, 100V2");
    EXPECT_EQ(world::composeTargetText(state, 3).text, "ta 0bm 5, 249V1");
    // The angle follows the way the bearing moves. Target 1 adds its speed and target 2 subtracts
    // it, so -0.1 gives 90 for the one and -90 for the other; a positive speed turns target 2
    // round to 90.
    state.target[2].speed = 0.7f;
    EXPECT_EQ(world::composeTargetText(state, 2).text, "ta 90bm 320, 100V2");
    EXPECT_EQ(world::composeObjectText(state, 1).text, "ta0bm 431, 249V2");

    // A fault in the shape is reported against its data line, not the prefix.
    const world::ComposedShape object = world::composeObjectText(state, 1);
    ASSERT_EQ(object.segments.size(), 2u);
    EXPECT_EQ(object.segments[0].origin.file, "");
    EXPECT_EQ(object.segments[1].begin, std::string("ta0bm 431, 249").size());
    EXPECT_EQ(object.segments[1].origin.file, "vehic.zel");
    EXPECT_EQ(object.segments[1].origin.line, 2);
}

TEST_F(Scene, SceneryTextJoinsBothPartsOfTheScenario) {
    settings.scenarioIndex = 2;
    state.sceneryX = 375.78f;
    state.sceneryY = 249.00f;
    const world::ComposedShape scenery = world::composeSceneryText(state);
    EXPECT_EQ(scenery.text, "s4ta0bm 375, 249S2T2");
    ASSERT_EQ(scenery.segments.size(), 3u);
    EXPECT_EQ(scenery.segments[1].origin.line, 2);
    EXPECT_EQ(scenery.segments[2].origin.line, 6);
    EXPECT_EQ(scenery.segments[2].begin, scenery.text.size() - 2);
}

// In the drawing language a sign before the x of a move makes it relative. The text therefore goes
// to column 0 first and then moves by -48, the floor of -47.09.
TEST_F(Scene, SceneryLeftOfTheScreenIsStillAnchoredAbsolutely) {
    settings.scenarioIndex = 1;
    state.sceneryX = -47.09f;
    state.sceneryY = 249.18f;
    EXPECT_EQ(world::composeSceneryText(state).text, "s4ta0bm 0, 249bm-48,0S1T1");

    // A line 60 long from the anchor at x -48 reaches x 12, wherever the last drawing ended.
    state.sceneryShapes[1] = "c13r30";
    // The first part runs from -48 to -18, wholly off the screen. The pixels checked belong to
    // this second part, from -18 to 12, which sets no colour and keeps the 13 of the first.
    state.sceneryShapes[5] = "r30";
    // Leaves the drawing position far from the anchor, so a text that only moved relatively would
    // miss row 249.
    platform::drawLine(500, 100, 520, 120, 2);
    world::drawScenery(state);
    EXPECT_EQ(testsupport::pixel(1, 0, 249), 13);
    EXPECT_EQ(testsupport::pixel(1, 12, 249), 13);
    EXPECT_EQ(testsupport::pixel(1, 13, 249), 0);
}

TEST_F(Scene, VesselsAreDrawnOnlyInsideTheScreenAndAboveTheHorizon) {
    struct Case {
        float x, y;
        bool drawn;
    };
    // Both limits in x are exclusive, and y must be below 250. The unrounded position decides:
    // 249.9 is drawn, 250 is not.
    const Case cases[] = {{0, 200, false},     {640, 200, false}, {0.5f, 200, true},
                          {639.5f, 200, true}, {320, 250, false}, {320, 249.9f, true}};
    state.vehicleShapes[2] = "c13bu1d1";  // one pixel above the anchor, then back
    for (const Case& c : cases) {
        platform::fillBox(0, 0, 639, 349, 0);
        state.target[2] = {0, 500, 40, 100, 0, 2, c.x, c.y};
        world::drawTargets(state);
        // An x of 640 has no column on the screen, so the last one, 639, is read instead.
        const int x = static_cast<int>(c.x >= 639 ? 639 : c.x);
        EXPECT_EQ(testsupport::pixel(1, x, static_cast<int>(c.y)), c.drawn ? 13 : 0) << c.x << ", " << c.y;
    }
}

// None of our missions has a fourth fixed object; a data author's may, and it is seen like the
// others: each slot alone, at the centre of the view.
TEST_F(Scene, EachOfTheFourFixedObjectsIsProjectedAndDrawn) {
    state.vehicleShapes[2] = "c13bu1d1";  // one pixel above the anchor, then back
    for (int j = 1; j <= 4; ++j) {
        SCOPED_TRACE(j);
        // Emptying the other slots makes slot j the only object that can have set the pixel.
        for (int i = 1; i <= 4; ++i) state.object[i] = {};
        state.object[j].shape = 2;
        state.object[j].bearing = 90;
        world::advanceAndProject(state);
        EXPECT_NEAR(state.object[j].screenX, 320, 0.01);
        platform::fillBox(0, 0, 639, 349, 0);
        world::drawFixedObjects(state);
        // The projected x may lie a hair under 320, so the test takes the floor, as the composed
        // text does.
        const int x = static_cast<int>(std::floor(state.object[j].screenX));
        const int y = static_cast<int>(std::floor(state.object[j].screenY));
        EXPECT_EQ(testsupport::pixel(1, x, y - 1), 13);
    }
}

// A shape or scenario number outside its table stops the battle as a bad subscript would,
// instead of reading past the table (the loader refuses such data; a hand-made state is left).
TEST_F(Scene, AnIndexOutsideItsTableIsASubscriptError) {
    // Gives the error's report, or an empty text when composing succeeds, so both outcomes compare
    // as strings.
    const auto report = [](auto compose) -> std::string {
        try {
            compose();
        } catch (const platform::RuntimeError& error) {
            return error.report();
        }
        return "";
    };
    const struct {
        const char* what;
        float shape;
        // The vehicle table ends at entry 2. A shape is rounded to the nearest whole number,
        // halves to the even one, before the check: 2.5 becomes 2 and passes, 2.51 becomes 3 and
        // fails, -0.5 becomes 0.
        bool refused;
    } cases[] = {{"the last entry", 2, false},
                 {"past the end", 3, true},
                 {"rounded past the end", 2.5f, false},
                 {"rounded up past it", 2.51f, true},
                 {"negative", -1, true},
                 {"rounded to 0", -0.5f, false},
                 {"not a number", std::nanf(""), true}};
    for (const auto& c : cases) {
        state.target[1].shape = c.shape;
        state.object[1].shape = c.shape;
        const std::string expected = c.refused ? "Subscript out of range" : "";
        EXPECT_EQ(report([&] { world::composeTargetText(state, 1); }), expected) << c.what;
        EXPECT_EQ(report([&] { world::composeObjectText(state, 1); }), expected) << c.what;
    }
    settings.scenarioIndex = 4;
    EXPECT_EQ(report([&] { world::composeSceneryText(state); }), "") << "scenario 4: entries 4 and 8";
    // Entry 5 exists, as the second part of scenario 1; it is 5 + 4 = 9 that falls outside the
    // nine entries 0 to 8.
    settings.scenarioIndex = 5;
    EXPECT_EQ(report([&] { world::composeSceneryText(state); }), "Subscript out of range") << "entry 9";
}

TEST_F(Scene, LockBoxWindowIsStrictlyInsideFifteenPixels) {
    struct Case {
        float x, y;
        bool locked;
    };
    // The window is centred on 320, 130. A distance of exactly 15 either way does not lock: 335
    // and 305 fail in x, 145 and 115 in y, while 305.01 locks.
    const Case cases[] = {{330, 140, true},  {335, 140, false}, {305, 130, false},  {305.01f, 130, true},
                          {320, 145, false}, {320, 115, false}, {320, 144.9f, true}};
    for (const Case& c : cases) {
        platform::fillBox(0, 0, 639, 349, 0);
        // Without a lock the call leaves the health as it was, so 100 surviving shows that nothing
        // was locked.
        state.lockedHealth = 100;
        state.target[2] = {0, 500, 40, 40, 0, 0, c.x, c.y};  // shape 0: invisible, still lockable
        world::drawTargetLock(state);
        EXPECT_EQ(state.lockedHealth, c.locked ? 40.0f : 100.0f) << c.x << ", " << c.y;
        EXPECT_EQ(testsupport::pixel(1, 330, 130), c.locked ? 12 : 0) << c.x << ", " << c.y;
    }
}

// Targets are taken in rising order and a later lock overwrites an earlier one: 70 while only
// target 1 is in the window, 30 once target 3 joins it.
TEST_F(Scene, LastLockedTargetGivesTheHealthShown) {
    state.target[1] = {0, 600, 150, 70, 0, 1, 320, 130};
    state.target[3] = {0, 700, 80, 30, 0, 1, 325, 400};  // far below the horizon: y out of window
    world::drawTargetLock(state);
    EXPECT_EQ(state.lockedHealth, 70.0f);
    state.target[3].screenY = 135;
    world::drawTargetLock(state);
    EXPECT_EQ(state.lockedHealth, 30.0f);
}

TEST_F(Scene, SunIsDrawnOnlyAboveTheHorizon) {
    const std::pair<float, bool> cases[] = {{130, true}, {249.9f, true}, {250, false}, {251, false}};
    for (auto [y, drawn] : cases) {
        platform::fillBox(0, 0, 639, 349, 0);
        state.sunX = 320;
        state.sunY = y;
        world::drawSun(state);
        // The sun's row is rounded, not floored: at 249.9 it is drawn on row 250, although a y of
        // 250 itself is refused.
        const int row = static_cast<int>(std::nearbyint(y));
        EXPECT_EQ(testsupport::pixel(1, 340, row), drawn ? 14 : 0) << y;
    }
}

// A vessel line whose fills lie far below and to one side of its anchor: in the middle of the
// view they are off the page in both turns, and only turned one way and high up near one side do
// they come on it. The loader's check measures that place and turn, and refuses the line.
TEST_F(Scene, ALineCostlyInOneTurnAndPlaceOnlyIsRefusedAtLoad) {
    std::string line = "c7bm-5,0r10bm-5,5bm+400,+400";
    for (int i = 0; i < 80; ++i) line += "p4,7";
    // Shapes 1 to 8, as the loader asks for (the hidden key's is 8).
    state.vehicleShapes.assign(9, "c7r10");
    state.vehicleOrigins.assign(9, {"vehic.zel", 1});
    state.vehicleShapes[2] = line;
    state.vehicleOrigins[2] = {"vehic.zel", 2};
    for (int k = 1; k <= 3; ++k) state.target[k].shape = 2;
    const auto costly = [&](float speed, float x, float y) {
        state.target[1].speed = speed;
        state.target[1].screenX = x;
        state.target[1].screenY = y;
        try {
            world::lineWork(world::composeTargetText(state, 1));
        } catch (const platform::RuntimeError& error) {
            return error.message() == "Too costly to draw";
        }
        return false;
    };
    int costlyPlaces[2] = {0, 0};
    for (int turn = 0; turn < 2; ++turn) {
        EXPECT_FALSE(costly(turn == 0 ? -0.1f : 0.1f, 320, 200)) << turn;
        for (float x : {0.0f, 160.0f, 320.0f, 480.0f, 639.0f})
            for (float y : {31.0f, 40.0f, 140.0f, 249.0f})
                costlyPlaces[turn] += costly(turn == 0 ? -0.1f : 0.1f, x, y);
    }
    EXPECT_TRUE((costlyPlaces[0] == 0) != (costlyPlaces[1] == 0))
        << costlyPlaces[0] << " " << costlyPlaces[1];
    try {
        world::checkDrawingCost(state);
        ADD_FAILURE() << "the line was not refused";
    } catch (const platform::RuntimeError& error) {
        EXPECT_EQ(error.report(), "Too costly to draw (vehic.zel, line 2)");
    }
    state.vehicleShapes[2] = "c7r10";
    EXPECT_NO_THROW(world::checkDrawingCost(state));
}

}  // namespace
