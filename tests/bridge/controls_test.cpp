// The control keys, the gun and its hits, and a sunk vessel's return.
#include "bridge/controls.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/drawing.h"
#include "platform/keyboard.h"
#include "platform/random.h"
#include "platform/screen.h"
#include "support/headless_fixture.h"

namespace {

// Fixture for calling the controls and the gun directly, without the rest of a frame. Tests set
// only the state they need and read drawn pixels from page 1.
class Gunnery : public testsupport::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // A long wait keeps the script from ending while the tests deliver scan codes themselves.
        useScript("wait 1000000\n");
        platform::setGraphicsMode(1, 0);
        // The state holds a pointer to the settings, so both are members of the fixture and live
        // equally long.
        state.settings = &settings;
        state.killsRequired = 5;
        state.shipCos[0] = 1;                                         // heading 0
        for (int k = 1; k <= 3; ++k) state.target[k].screenX = 1000;  // away from the sight
    }
    // Delivers the code once and then runs `count` frames: a key stays in effect until another
    // code replaces it, which is how holding it down is tested.
    void frames(int scanCode, int count) {
        platform::deliverScanCode(scanCode);
        for (int i = 0; i < count; ++i) bridge::handleControls(state);
    }
    world::BattleSettings settings;
    world::BattleState state;
};

// Each run goes on from where the one before left off, so the order of the blocks matters.
TEST_F(Gunnery, HeldKeysActEveryFrameAndTheSightStopsAtItsBounds) {
    frames(bridge::kScanUp, 30);
    EXPECT_EQ(state.sightY, 20.0f);
    frames(bridge::kScanDown, 30);
    EXPECT_EQ(state.sightY, 240.0f);
    frames(bridge::kScanLeft, 40);
    EXPECT_EQ(state.sightX, 20.0f);
    frames(bridge::kScanRight, 70);
    EXPECT_EQ(state.sightX, 620.0f);

    // The ship moves 5 pixels a frame: 320 - 100 * 5 = -180. B then puts it back at 320 in one
    // frame, and three frames of N give 335.
    frames(bridge::kScanV, 100);
    EXPECT_EQ(state.shipX, -180.0f);  // no bound on the ship
    frames(bridge::kScanB, 1);
    EXPECT_EQ(state.shipX, 320.0f);
    frames(bridge::kScanN, 3);
    EXPECT_EQ(state.shipX, 335.0f);
    // The heading turns 4 degrees a frame, so 100 frames reach 400; folding it back into a full
    // turn belongs to the battle's frame, not to these controls.
    frames(bridge::kScanC, 100);
    EXPECT_EQ(state.heading, 400.0f);  // nor on the heading here
    frames(bridge::kScanZ, 1);
    EXPECT_EQ(state.heading, 396.0f);
}

TEST_F(Gunnery, ReleaseAndUnknownCodesChangeNothing) {
    // Adding 128 to a key's code marks its release, so 57 + 128 is space let go and must not fire.
    // The state is not reset between codes, so a change made by any of them would show.
    for (int code : {0, 30, 57 + 128, 72 + 128, 200, 255}) {
        frames(code, 1);
        EXPECT_EQ(state.sightX, 320.0f);
        EXPECT_EQ(state.sightY, 130.0f);
        EXPECT_EQ(state.shipX, 320.0f);
        EXPECT_EQ(state.heading, 0.0f);
        EXPECT_EQ(state.shotsFired, 0.0f);
    }
}

TEST_F(Gunnery, TheGunsAlternateStartingWithTheMinusSide) {
    // Muzzle flash of radius 5: its rightmost pixel tells which gun fired.
    for (int shot = 1; shot <= 4; ++shot) {
        // Wipes the flash of the previous shot, which would otherwise light the other gun's pixel.
        platform::fillBox(0, 0, 639, 349, 0);
        frames(bridge::kScanSpace, 1);
        // The muzzles lie 20 pixels either side of the ship at 320: odd shots leave from 300, even
        // ones from 340.
        const int muzzleX = shot % 2 == 1 ? 300 : 340;
        const int otherX = shot % 2 == 1 ? 340 : 300;
        EXPECT_EQ(testsupport::pixel(1, muzzleX + 5, 220), 14) << "shot " << shot;
        EXPECT_EQ(testsupport::pixel(1, otherX + 5, 220), 0) << "shot " << shot;
        // The tracer ends halfway to the sight centre (320, 130); its last line is red.
        EXPECT_EQ(testsupport::pixel(1, (muzzleX + 320) / 2, 175), 12) << "shot " << shot;
    }
    EXPECT_EQ(state.shotsFired, 4.0f);
}

TEST_F(Gunnery, HitWindowIsStrictlyInsideFifteenPixels) {
    struct Case {
        float x, y;
        bool hit;
    };
    const Case cases[] = {{320, 130, true},  {335, 130, false}, {305, 130, false},  {334.9f, 130, true},
                          {320, 145, false}, {320, 115, false}, {320, 115.1f, true}};
    for (const Case& c : cases) {
        // A hit takes 10, so health is refilled for each case. Each case moves off the sight at
        // (320, 130) along one axis: 15 away misses, 14.9 hits.
        state.target[2].health = 100;
        state.target[2].screenX = c.x;
        state.target[2].screenY = c.y;
        bridge::fireGun(state);
        EXPECT_EQ(state.target[2].health, c.hit ? 90.0f : 100.0f) << c.x << ", " << c.y;
    }
}

TEST_F(Gunnery, OneShotSinksEveryVesselUnderTheSight) {
    state.sightY = 240;  // lowest sight: vessels just below the horizon are still hit
    for (int k : {1, 3}) {
        state.target[k].screenX = 322;
        state.target[k].screenY = 252;
        state.target[k].health = 10;
    }
    state.target[2].screenX = 320;
    state.target[2].screenY = 240;
    state.target[2].health = 50;
    state.lockedHealth = 10;
    bridge::fireGun(state);
    EXPECT_EQ(state.target[1].health, 100.0f);
    EXPECT_EQ(state.target[2].health, 40.0f);
    EXPECT_EQ(state.target[3].health, 100.0f);
    EXPECT_EQ(state.lockedHealth, 100.0f);
    // Progress runs to 200 for a completed mission, so with 5 kills required each sinking adds 40,
    // and two make 80.
    EXPECT_FLOAT_EQ(state.missionProgress, 80.0f);
}

// Predicts the draws by replaying the generator: reset, skip `round` values, read four, then
// rewind to the same place and let respawnTarget draw them itself. Reordering its draws would
// break this test.
TEST_F(Gunnery, RespawnDrawsBearingDepthRangeSpeedInThatOrder) {
    for (int round = 0; round < 20; ++round) {
        platform::resetRandom();
        for (int skip = 0; skip < round; ++skip) platform::randomUnit();
        // The variables of one declaration are initialised from left to right, so b, d, r and s
        // take the draws in that order.
        const float b = platform::randomUnit(), d = platform::randomUnit(), r = platform::randomUnit(),
                    s = platform::randomUnit();
        platform::resetRandom();
        for (int skip = 0; skip < round; ++skip) platform::randomUnit();
        state.target[3].shape = 2;
        state.target[3].health = -10;
        bridge::respawnTarget(state, 3);
        const world::Target& t = state.target[3];
        const float bearing = std::floor(360 * b);
        EXPECT_EQ(t.bearing, bearing);
        EXPECT_EQ(t.depth, std::floor(170 * d) + 50);
        EXPECT_EQ(t.range, std::floor(400 * r) + 400);
        const float speed = 0.9f * s + 0.3f;
        // An even bearing gives a negative speed: b = 0.5 gives bearing 180, so the vessel gets
        // -(0.9 * s + 0.3).
        EXPECT_EQ(t.speed, std::fmod(bearing, 2.0f) == 0 ? -speed : speed);
        EXPECT_EQ(t.health, 100.0f);
        EXPECT_EQ(t.shape, 2.0f);
    }
}

}  // namespace
