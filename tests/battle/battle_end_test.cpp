// The end tests of a frame, the enemy's return fire, and the kill count that completes a mission.
#include <gtest/gtest.h>

#include "battle/run_battle.h"
#include "bridge/controls.h"
#include "platform/screen.h"
#include "support/headless_fixture.h"

namespace {

using battle::BattleEnd;

// Checks how a battle ends, what enemy fire costs the player, and how sinkings add up to a
// completed mission. Each test fills a BattleState through setInitialValues, overwrites the few
// fields it cares about, calls one battle or bridge function and reads the state back. No frame
// loop runs, so every outcome comes from the values set just before the call. The enemy fire tests
// also need a graphics mode, because the flashes are read back as pixels.
struct EndCase {
    const char* name;
    float hull, ammunition, hits, shots, progress;
    BattleEnd expected;
};

TEST(CheckBattleEnd, TestsSunkThenCapturedThenComplete) {
    // The limits differ in kind: hits end the battle on reaching the hull strength, shots only on
    // exceeding the ammunition. 199.99998f is the largest float below 200. The last three rows fix
    // the precedence when several ends hold at once.
    const EndCase cases[] = {
        {"fresh battle", 400, 800, 0, 0, 0, BattleEnd::None},
        {"199th hit of 200", 200, 800, 199, 0, 0, BattleEnd::None},
        {"200th hit of 200", 200, 800, 200, 0, 0, BattleEnd::Sunk},
        {"800th shot of 800", 400, 800, 0, 800, 0, BattleEnd::None},
        {"801st shot of 800", 400, 800, 0, 801, 0, BattleEnd::Captured},
        {"progress just short", 400, 800, 0, 0, 199.99998f, BattleEnd::None},
        {"progress 200", 400, 800, 0, 0, 200, BattleEnd::MissionComplete},
        {"sunk over captured", 200, 800, 200, 801, 0, BattleEnd::Sunk},
        {"captured over complete", 400, 800, 0, 801, 200, BattleEnd::Captured},
        {"sunk over everything", 200, 800, 250, 801, 200, BattleEnd::Sunk},
    };
    for (const EndCase& c : cases) {
        world::BattleSettings settings;
        settings.hullStrength = c.hull;
        settings.ammunition = c.ammunition;
        world::BattleState state;
        // checkBattleEnd sees only the state, so the limits must pass through here before the
        // counters are set.
        battle::setInitialValues(state, settings);
        state.hitsTaken = c.hits;
        state.shotsFired = c.shots;
        state.missionProgress = c.progress;
        EXPECT_EQ(battle::checkBattleEnd(state), c.expected) << c.name;
    }
}

class EnemyFire : public testsupport::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        platform::setGraphicsMode(1, 0);
        battle::setInitialValues(state, settings);
        // Keeps vessels a test does not place from adding hits.
        for (int k = 1; k <= 3; ++k) state.target[k].screenY = 300;  // all below the horizon
    }
    world::BattleSettings settings;
    world::BattleState state;
};

TEST_F(EnemyFire, WindowOfSeventyPixelsRoundedDown) {
    struct Case {
        float shape, x, y;
        bool fires;
    };
    // The column is rounded down before its distance from 320 is tested: 250.9 becomes 250, 70
    // away, and stays silent, though unrounded it would be 69.1 away.
    const Case cases[] = {
        {1, 389.6f, 180, true}, {1, 390.2f, 180, false}, {1, 250.9f, 180, false}, {1, 251.0f, 180, true},
        {2, 320, 180, false},   {0, 320, 180, false},    {1, 320, 250, false},    {1, 320, 249.9f, true},
    };
    for (const Case& c : cases) {
        // Hits accumulate across calls, so each row starts from zero.
        state.hitsTaken = 0;
        state.target[1].shape = c.shape;
        state.target[1].screenX = c.x;
        state.target[1].screenY = c.y;
        battle::enemyReturnFire(state);
        EXPECT_EQ(state.hitsTaken, c.fires ? 1.0f : 0.0f)
            << "shape " << c.shape << " at " << c.x << ", " << c.y;
    }
}

TEST_F(EnemyFire, TwoArmedVesselsInLineCostTwoHitsAndShowTheirFlashes) {
    // Target 2 stays at row 300 and silent, hence two hits.
    state.target[1] = {0, 600, 150, 100, -0.1f, 1, 300, 180};
    state.target[3] = {0, 700, 80, 100, -0.1f, 1, 340, 200};
    battle::enemyReturnFire(state);
    EXPECT_EQ(state.hitsTaken, 2.0f);
    EXPECT_EQ(testsupport::pixel(1, 303, 180), 14);  // right edge of the radius-3 flash
    EXPECT_EQ(testsupport::pixel(1, 343, 200), 14);
}

TEST(MissionProgress, ExactlyKillsRequiredSinkingsCompleteTheMission) {
    for (int n = 1; n <= 200; ++n) {
        world::BattleSettings settings;
        world::BattleState state;
        battle::setInitialValues(state, settings);
        state.killsRequired = static_cast<float>(n);
        // Runs n - 1 sinkings, spread over the three targets; none for n = 1.
        for (int kill = 1; kill < n; ++kill) bridge::respawnTarget(state, 1 + kill % 3);
        ASSERT_EQ(battle::checkBattleEnd(state), BattleEnd::None) << n - 1 << " of " << n << " sinkings";
        bridge::respawnTarget(state, 2);
        ASSERT_EQ(battle::checkBattleEnd(state), BattleEnd::MissionComplete)
            << n << " of " << n << " sinkings";
    }
}

TEST(MissionProgress, TheHiddenKeysProgressStillCompletesWithOneSinking) {
    for (int n = 1; n <= 200; ++n) {
        world::BattleSettings settings;
        world::BattleState state;
        battle::setInitialValues(state, settings);
        state.killsRequired = static_cast<float>(n);
        // With 200 kills required, an even share of 200 is 1, exactly the gap left.
        state.missionProgress = 199;
        ASSERT_EQ(battle::checkBattleEnd(state), BattleEnd::None);
        bridge::respawnTarget(state, 1);
        ASSERT_EQ(battle::checkBattleEnd(state), BattleEnd::MissionComplete) << "killsRequired " << n;
    }
}

}  // namespace
