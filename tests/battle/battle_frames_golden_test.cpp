// Every mission type in every scenario, stepped through 360 frames of turning view, moving sight
// and ship and regular fire: page 1 after each frame is hashed and must stay as it was, so that
// no tuning of the drawing moves a pixel of a battle. The data is a frozen copy of ours, so that
// editing the game's shapes does not disturb it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "battle/run_battle.h"
#include "hosts/headless/headless_host.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "support/headless_fixture.h"

namespace {

constexpr int kSpace = 57;

std::uint64_t hashPage(std::uint64_t h) {
    const platform::PagePixels& pixels = platform::display().pages[1].pixels;
    for (std::uint8_t p : pixels) {
        h ^= p;
        h *= 1099511628211ull;
    }
    return h;
}

class BattleFramesGoldenTest : public testsupport::HeadlessTest {};

TEST_F(BattleFramesGoldenTest, EveryMissionAndScenarioDrawsAsBefore) {
    struct Case {
        int scenario;
        const char* mission;
        std::uint64_t expected;
    } cases[] = {
        {1, "Defensa", 0x8c01648864c81ad6ull},        {1, "Escolta", 0x56d77e8355d10520ull},
        {1, "Reconocimiento", 0x70d6c3bcef989997ull}, {1, "Ataque", 0x27d7559291c6dfccull},
        {1, "Desembarco", 0x6f2c3a3fb69e36cdull},     {1, "Patrullaje", 0xbaebc11c6e4a7060ull},
        {2, "Defensa", 0xc6fa703574041df0ull},        {2, "Escolta", 0x53fd704ef1b7061cull},
        {2, "Reconocimiento", 0xfd492940c7eebd05ull}, {2, "Ataque", 0x6deeca776560fb18ull},
        {2, "Desembarco", 0xf95367a9ab4065f6ull},     {2, "Patrullaje", 0x784a81d56c6a2407ull},
        {3, "Defensa", 0x5b4eea287aaafda8ull},        {3, "Escolta", 0xbf92a4d7b8b87061ull},
        {3, "Reconocimiento", 0x0b74f9b54bd571c6ull}, {3, "Ataque", 0x5b590ec740232ba9ull},
        {3, "Desembarco", 0x08bb39dc6ce1d888ull},     {3, "Patrullaje", 0xdc93266bdcec3c6cull},
        {4, "Defensa", 0x96ceebe37141bdd1ull},        {4, "Escolta", 0x208aed59c31e343cull},
        {4, "Reconocimiento", 0x8e41506fd8b7cdb1ull}, {4, "Ataque", 0x9840b317792d7bcaull},
        {4, "Desembarco", 0xded029b3f3843733ull},     {4, "Patrullaje", 0x89112a819b4e3456ull},
    };
    const float sights[][2] = {{320, 130}, {40, 60}, {600, 200}, {320, 245}};
    const float ships[] = {320, 100, 540};
    testsupport::ScopedWorkingDirectory inData(testsupport::sourcePath("tests/battle/fixtures/golden-data"));
    for (const Case& c : cases) {
        useScript("wait 4000000000\n");
        platform::resetPlatform();  // each battle from the power-on state, the random numbers too
        world::BattleSettings settings;
        settings.missionName = c.mission;
        settings.scenarioIndex = c.scenario;
        settings.sunBearing = 135;
        settings.hullStrength = 800;
        settings.ammunition = 10000;
        world::BattleState state;
        battle::setUpBattle(state, settings);
        std::uint64_t h = 1469598103934665603ull;
        for (int f = 0; f < 360; ++f) {
            state.heading = static_cast<float>((f * 4) % 360) + (f >= 90 ? 0.5f * static_cast<float>(f / 90) : 0.0f);
            state.sightX = sights[(f / 7) % 4][0];
            state.sightY = sights[(f / 7) % 4][1];
            state.shipX = ships[(f / 11) % 3];
            if (f % 3 == 0) {
                // Aim at each vessel in turn when it is in view, and fire.
                const world::Target& t = state.target[static_cast<std::size_t>(1 + (f / 3) % 3)];
                if (t.screenX > 20 && t.screenX < 620 && t.screenY > 20 && t.screenY < 235) {
                    state.sightX = t.screenX;
                    state.sightY = t.screenY;
                }
                platform::deliverScanCode(kSpace);
            }
            if (battle::runFrame(state) != battle::BattleEnd::None) state.hitsTaken = 0;
            h = hashPage(h);
        }
        EXPECT_EQ(h, c.expected) << c.mission << ", scenario " << c.scenario;
    }
}

}  // namespace
