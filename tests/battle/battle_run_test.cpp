// Whole frames of the real loop on the headless host, with a small mission data set.
#include <gtest/gtest.h>

#include <filesystem>

#include "battle/run_battle.h"
#include "hosts/headless/display_dumps.h"
#include "hosts/headless/headless_host.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "support/headless_fixture.h"

namespace {

using battle::BattleEnd;

// Screenshots land in the build tree, to be looked at after a run.
std::string shotPath(const std::string& name) {
    const std::filesystem::path dir = testsupport::binaryPath("battle-shots");
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

class BattleRun : public testsupport::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        useScript("wait 100000000\n");
        settings.missionName = "Defensa";
        settings.hullStrength = 200;
        settings.ammunition = 800;
        settings.sunBearing = 135;
        settings.scenarioIndex = 1;
    }
    void setUp() { battle::setUpBattle(state, settings); }
    // One frame with `scanCode` as the latest keyboard event.
    BattleEnd frame(int scanCode = 0) {
        platform::deliverScanCode(scanCode);
        return battle::runFrame(state);
    }
    testsupport::ScopedWorkingDirectory data{testsupport::sourcePath("tests/battle/fixtures/battle")};
    world::BattleSettings settings;
    world::BattleState state;
};

TEST_F(BattleRun, SetUpStartsFromTheInitialValues) {
    setUp();
    EXPECT_EQ(platform::display().mode, platform::ScreenMode::Graphics);
    EXPECT_EQ(platform::display().activePage, 1);
    EXPECT_EQ(platform::display().visiblePage, 0);
    EXPECT_EQ(state.lockedHealth, 100.0f);
    EXPECT_EQ(state.killsRequired, 2.0f);
    EXPECT_EQ(state.target[3].shape, 2.0f);
    EXPECT_EQ(state.target[2].bearing, 180.0f);
    EXPECT_EQ(state.target[3].depth, 80.0f);
    EXPECT_EQ(state.sightY, 130.0f);
    EXPECT_EQ(frame(), BattleEnd::None);
    hosts::writeScreenshot(shotPath("start.png"));
}

TEST_F(BattleRun, HeadingWrapsAtAFullTurnEitherWay) {
    setUp();
    const std::pair<float, int> cases[] = {{356, 46}, {-356, 44}, {352, 46}};
    const float expected[] = {0, 0, 356};
    for (int i = 0; i < 3; ++i) {
        state.heading = cases[i].first;
        frame(cases[i].second);
        EXPECT_EQ(state.heading, expected[i]) << "from " << cases[i].first;
    }
}

TEST_F(BattleRun, HoldingFireSinksAVesselAndTheSecondSinkingCompletesTheMission) {
    setUp();
    // Target 1 straight ahead at the top of its path (320, 100), under the raised sight.
    state.target[1].bearing = 270.1f;
    state.target[1].speed = 0.0f;
    state.sightY = 100;
    EXPECT_EQ(frame(57), BattleEnd::None);
    EXPECT_EQ(frame(57), BattleEnd::None);
    hosts::writeScreenshot(shotPath("firing.png"));
    EXPECT_EQ(state.target[1].health, 80.0f);
    // The armed vessel stands in line with the own ship and hits back every frame.
    EXPECT_EQ(state.hitsTaken, 2.0f);
    for (int i = 0; i < 8; ++i) frame(57);
    EXPECT_EQ(state.target[1].health, 100.0f);  // sunk and back elsewhere
    EXPECT_EQ(state.missionProgress, 100.0f);
    EXPECT_EQ(state.shotsFired, 10.0f);
    hosts::writeScreenshot(shotPath("sunk-one.png"));
    frame();  // the gauges show the sinking from the next frame on
    EXPECT_EQ(state.lockedHealth, 100.0f);
    hosts::writeScreenshot(shotPath("after-sinking.png"));

    state.target[2].bearing = 270.0f;
    state.target[2].speed = 0.0f;
    state.target[2].depth = 150;
    for (int i = 0; i < 10; ++i) EXPECT_EQ(frame(57), BattleEnd::None);
    EXPECT_EQ(state.missionProgress, 200.0f);
    // The end test of the next frame sees it, before anything but the sky is drawn: the
    // picture on display stays the last complete frame.
    ASSERT_EQ(testsupport::pixel(0, 150, 15), 10);  // hull gauge
    EXPECT_EQ(frame(), BattleEnd::MissionComplete);
    EXPECT_EQ(testsupport::pixel(1, 150, 15), 0);
    EXPECT_EQ(testsupport::pixel(0, 150, 15), 10);
}

TEST_F(BattleRun, TheShotBeyondTheAmmunitionStillSinksButTheBattleEndsCaptured) {
    setUp();
    state.killsRequired = 1;
    state.shotsFired = 800;
    state.target[1].bearing = 270.1f;
    state.target[1].speed = 0.0f;
    state.target[1].health = 10;
    state.sightY = 100;
    EXPECT_EQ(frame(57), BattleEnd::None);
    EXPECT_EQ(state.shotsFired, 801.0f);
    EXPECT_EQ(state.missionProgress, 200.0f);
    EXPECT_EQ(frame(), BattleEnd::Captured);
}

TEST_F(BattleRun, DamageShowsInTheHullGaugeAndTheHitThatReachesTheHullSinks) {
    settings.scenarioIndex = 3;
    setUp();
    state.target[1].bearing = 270.1f;
    state.target[1].speed = 0.0f;
    state.hitsTaken = 160;  // red gauge and both smoke levels
    frame();
    hosts::writeScreenshot(shotPath("damaged.png"));
    EXPECT_EQ(state.damageColor, 12.0f);
    state.hitsTaken = 198;
    EXPECT_EQ(frame(), BattleEnd::None);  // 199 after this frame's return fire
    EXPECT_EQ(frame(), BattleEnd::None);  // 200
    EXPECT_EQ(frame(), BattleEnd::Sunk);
}

TEST_F(BattleRun, ScriptedBattleFromStartToTheCapturedEnding) {
    const std::string script =
        "wait 3\n"
        "down c\nwait 20\nup c\n"
        "down UP\nwait 2\nup UP\n"
        "down SPACE\nwait 3\n"
        "shot " +
        shotPath("scripted.png") +
        "\n"
        "up SPACE\nkey ESC\nwait 3\nkey ESC\nwait 5\nkey ESC\nwait 5\n";
    useScript(script);
    battle::runBattle(settings, platform::Language::Spanish);
    EXPECT_EQ(platform::display().mode, platform::ScreenMode::Graphics);
}

// The player leaving the game (the window's lost focus) holds the battle in its pause box at the
// next frame, when the player asked for it; coming back before that frame undoes it.
TEST_F(BattleRun, ALostFocusPausesTheNextFrameWhenAskedAndOnlyThen) {
    struct Case {
        bool pauseOnFocusLoss;
        const char* focus;
        bool paused;
    } cases[] = {
        {true, "focus lost\n", true},
        {false, "focus lost\n", false},
        {true, "focus lost\nfocus back\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.focus) + (c.pauseOnFocusLoss ? "asked" : "not asked"));
        useScript(std::string("wait 3\n") + c.focus + "wait 3\n");
        settings.pauseOnFocusLoss = c.pauseOnFocusLoss;
        setUp();
        for (int i = 0; i < 3; ++i) ASSERT_EQ(frame(), BattleEnd::None);
        const std::uint64_t before = host().polls();
        // The frame that takes the lost focus waits in the pause box for a key, and the script
        // has none: it ends there, with the box on display.
        if (c.paused) {
            EXPECT_THROW(frame(), platform::ProgramExit);
            EXPECT_EQ(testsupport::pixel(0, 290, 150), 12);  // the box's left side
        } else {
            EXPECT_EQ(frame(), BattleEnd::None);
            EXPECT_EQ(host().polls(), before + 1);
        }
    }
}

// The battle reads the keys as the player bound them; its key tests with them.
TEST_F(BattleRun, TheBattleReadsTheKeysAsThePlayerBoundThem) {
    // A bound P fires as space does, and pauses nothing; its own text is not the battle's.
    useScript("wait 2\ndown p\nbound down SPACE\nwait 1\nup p\nbound up SPACE\nwait 3\n");
    setUp();
    for (int i = 0; i < 4; ++i) ASSERT_EQ(battle::runFrame(state), BattleEnd::None);
    EXPECT_EQ(state.shotsFired, 1.0f);
    EXPECT_EQ(platform::readScanCode(), 25 + 128);  // as the keys are: P, released
}

}  // namespace

namespace {

// Every mission type in every scenario with the game's own data: the view turns a full circle,
// the gun fires, and ESC leads through the captured ending back out.
class DataBattle : public testsupport::HeadlessTest {};

TEST_F(DataBattle, EveryMissionAndScenarioPlaysThroughToItsEnding) {
    const std::filesystem::path data = testsupport::sourcePath("data");
    if (!std::filesystem::exists(data / "modos.zel")) GTEST_SKIP() << "no mission data in " << data;
    testsupport::ScopedWorkingDirectory inData(data);
    const char* const missions[] = {"Defensa", "Escolta",    "Reconocimiento",
                                    "Ataque",  "Desembarco", "Patrullaje"};
    for (const char* mission : missions) {
        for (int scenario = 1; scenario <= 4; ++scenario) {
            SCOPED_TRACE(std::string(mission) + ", scenario " + std::to_string(scenario));
            const std::string shot =
                std::string(mission) == "Defensa"
                    ? "shot " + shotPath("data-scenario-" + std::to_string(scenario) + ".png") + "\n"
                    : "";
            useScript("wait 2\ndown SPACE\nwait 10\n" + shot +
                      "down c\nwait 90\nup c\nkey ESC\nwait 3\nkey ESC\nwait 5\nkey ESC\nwait 5\n");
            world::BattleSettings settings;
            settings.missionName = mission;
            settings.scenarioIndex = scenario;
            settings.sunBearing = static_cast<float>(45 * scenario);
            battle::runBattle(settings, platform::Language::Spanish);
            EXPECT_EQ(platform::display().mode, platform::ScreenMode::Graphics);
        }
    }
}

}  // namespace
