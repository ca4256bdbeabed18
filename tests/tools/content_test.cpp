// What our data must let a player see: the enemy's flash when it fires, the own ship against
// every scenery, and an opening view with no fixed object behind the own ship; and the
// workbench rules that guard each of these, tried on data that breaks them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "battle/run_battle.h"
#include "bridge/own_ship.h"
#include "platform/drawing.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "support/headless_fixture.h"

namespace {

namespace fs = std::filesystem;

// ---- the workbench's rules on our data with one line replaced ---------------------------------

// Our data in a fresh directory, with line `line` (1-based) of `file` replaced.
void writeDataWith(const testsupport::TempDirectory& dir, const std::string& file, int line,
                   const std::string& replacement) {
    for (const char* name : {"modos.zel", "opciones.zel", "escenari.zel", "vehic.zel"}) {
        std::string text = testsupport::readFile(testsupport::sourcePath("data") / name);
        if (file == name) {
            std::size_t start = 0;
            for (int l = 1; l < line; ++l) start = text.find("\r\n", start) + 2;
            text.replace(start, text.find("\r\n", start) - start, replacement);
        }
        dir.write(name, text);
    }
}

TEST(ContentRules, CheckReportsEachRuleBrokenWithItsFileAndLine) {
    // A block 500 pixels wide to the left of the anchor, seeded along its whole width.
    auto block = [](int colour, int raise) {
        const std::string c = std::to_string(colour);
        const std::string up = raise ? "BU" + std::to_string(raise) : "";
        const std::string down = raise ? "BD" + std::to_string(raise) : "";
        return "C" + c + "C" + c + up + "U30L500D30R500BM-5,-3P" + c + "," + c + "BM-490,0P" + c + "," + c +
               "BM+495,3" + down;
    };
    struct Case {
        const char* what;
        const char* file;
        int line;
        std::string replacement;
        int status;
        const char* expected;
    };
    const Case cases[] = {
        // A hull filled round its anchor covers the flash drawn there before it.
        {"hull over the anchor", "vehic.zel", 1, "S4C8BM-4,-20R8D40L8U40BM+1,1P8,8BM+3,19", 1,
         "vehic.zel, line 1: the armed vessel hides its muzzle flash (ta 90: 0 of its 16 pixels show"},
        // The same hull beside the anchor leaves the flash clear.
        {"hull beside the anchor", "vehic.zel", 1, "S4C8BM+8,-20R8D40L8U40BM+1,1P8,8BM-9,19", 0, "all well"},
        // Brown like the own ship's masts, right behind it.
        {"cliff in the masts' colour", "escenari.zel", 3, block(6, 0), 1,
         "escenari.zel, line 3 and line 7: the own ship vanishes against the scenery (Acantilado: "},
        // High in the sky, above the own ship's masts, a colour of the ship hides nothing.
        {"brown cloud above the ship", "escenari.zel", 3, block(6, 100), 0, "all well"},
        // The port straight ahead, where the own ship stands at heading 0.
        {"port behind the own ship", "modos.zel", 10, "1,1,6, 9,90, 7,62, 12,118, 0,0, 95, 6", 1,
         "modos.zel, line 10: Defensa: fixed object 1 (shape 9 at bearing 90) stands behind the own ship"},
        // Out of view at heading 0, it is not drawn in the opening view at all.
        {"port astern", "modos.zel", 10, "1,1,6, 9,270, 7,62, 12,118, 0,0, 95, 6", 0, "all well"},
    };
    for (const Case& c : cases) {
        testsupport::TempDirectory dir;
        writeDataWith(dir, c.file, c.line, c.replacement);
        const testsupport::ProgramRun run = testsupport::runBuiltProgram(
            "marvolantica-shapes", "check " + testsupport::shellQuoted(dir.path()));
        EXPECT_EQ(run.status, c.status) << c.what << "\n" << run.output;
        EXPECT_NE(run.output.find(c.expected), std::string::npos) << c.what << "\n" << run.output;
    }
}

// ---- battles with our data ---------------------------------------------------------------------

class ContentBattle : public testsupport::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        useScript("wait 100000000\n");
        settings.missionName = "Defensa";
        settings.hullStrength = 800;
        settings.ammunition = 800;
        settings.sunBearing = 360;  // below the horizon at heading 0: no yellow disc in the sky
        settings.scenarioIndex = 1;
    }
    battle::BattleEnd frame() {
        platform::deliverScanCode(0);
        return battle::runFrame(state);
    }
    testsupport::ScopedWorkingDirectory data{testsupport::sourcePath("data")};
    world::BattleSettings settings;
    world::BattleState state;
};

TEST_F(ContentBattle, DefensaShowsTheEnemysFlashWhenItFires) {
    // Both armed vessels cross the firing window about 850 frames in: target 1 high in the sky,
    // target 2 low, where the scenery drawn after the flash may stand in front of it (the city
    // does); over the open sea nothing does.
    struct Case {
        int scenario;
        std::vector<int> targets;
    };
    const Case cases[] = {{1, {1, 2}}, {2, {1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE("scenario " + std::to_string(c.scenario));
        settings.scenarioIndex = c.scenario;
        state = world::BattleState{};
        battle::setUpBattle(state, settings);
        std::vector<int> firingFrames(c.targets.size(), 0);
        for (int i = 0; i < 1000; ++i) {
            const float hitsBefore = state.hitsTaken;
            ASSERT_EQ(frame(), battle::BattleEnd::None);
            if (state.hitsTaken == hitsBefore) continue;
            for (std::size_t t = 0; t < c.targets.size(); ++t) {
                const world::Target& target = state.target[static_cast<std::size_t>(c.targets[t])];
                const float x = std::floor(target.screenX);
                if (target.shape != 1.0f || target.screenY >= state.horizonY ||
                    !(x > state.shipX - 70 && x < state.shipX + 70))
                    continue;
                // The flash is a ring of radius 3 round the anchor; count what shows of it on display.
                const int cx = static_cast<int>(std::nearbyint(target.screenX));
                const int cy = static_cast<int>(std::nearbyint(target.screenY));
                // Straight over the own ship its masts stand in front of a low flash.
                if (c.targets[t] != 1 && std::abs(cx - static_cast<int>(state.shipX)) < 18) continue;
                ++firingFrames[t];
                int flash = 0;
                for (int y = cy - 4; y <= cy + 4; ++y)
                    for (int x2 = cx - 4; x2 <= cx + 4; ++x2) flash += testsupport::pixel(0, x2, y) == 14;
                EXPECT_GE(flash, 12) << "target " << c.targets[t] << ", frame " << i << ", anchor " << cx
                                     << ", " << cy;
            }
        }
        for (std::size_t t = 0; t < c.targets.size(); ++t)
            EXPECT_GT(firingFrames[t], 50) << "target " << c.targets[t];
    }
}

TEST_F(ContentBattle, TheOwnShipsMastsShowAgainstTheCliffsAtHeading48) {
    settings.scenarioIndex = 3;
    battle::setUpBattle(state, settings);
    state.heading = 48;
    ASSERT_EQ(frame(), battle::BattleEnd::None);
    const platform::PagePixels shown = platform::display().pages[0].pixels;
    // The own ship alone, to know which pixels are its masts and stays.
    platform::fillBox(0, 0, platform::kScreenWidth - 1, platform::kScreenHeight - 1, 0);
    bridge::drawOwnShip(state);
    const platform::PagePixels& ship = platform::display().pages[1].pixels;
    auto at = [](int x, int y) { return static_cast<std::size_t>(y * platform::kScreenWidth + x); };
    int beside = 0, cliffBeside = 0, sameColourBeside = 0;
    for (int y = 0; y < platform::kScreenHeight; ++y) {
        for (int x = 1; x + 1 < platform::kScreenWidth; ++x) {
            if (ship[at(x, y)] != 6) continue;
            for (int side : {x - 1, x + 1}) {
                if (ship[at(side, y)] != 0) continue;  // another part of the ship
                ++beside;
                cliffBeside += shown[at(side, y)] != 0;
                sameColourBeside += shown[at(side, y)] == 6;
            }
        }
    }
    ASSERT_GT(beside, 0);
    // The cliff stands behind the masts, and nowhere in their colour.
    EXPECT_GT(cliffBeside * 2, beside);
    EXPECT_EQ(sameColourBeside, 0);
}

TEST_F(ContentBattle, NoMissionOpensWithAFixedObjectBehindTheOwnShip) {
    const char* const missions[] = {"Defensa", "Escolta",    "Reconocimiento",
                                    "Ataque",  "Desembarco", "Patrullaje"};
    for (const char* mission : missions) {
        for (int scenario = 1; scenario <= 4; ++scenario) {
            SCOPED_TRACE(std::string(mission) + ", scenario " + std::to_string(scenario));
            settings.missionName = mission;
            settings.scenarioIndex = scenario;
            // The first frame as the game draws it, and again with every fixed object taken out.
            platform::PagePixels first[2];
            for (int pass = 0; pass < 2; ++pass) {
                state = world::BattleState{};
                battle::setUpBattle(state, settings);
                if (pass == 1)
                    for (world::FixedObject& object : state.object) object.shape = 0;
                ASSERT_EQ(frame(), battle::BattleEnd::None);
                first[pass] = platform::display().pages[0].pixels;
            }
            // Within the own ship's box at heading 0 the objects change nothing.
            platform::fillBox(0, 0, platform::kScreenWidth - 1, platform::kScreenHeight - 1, 0);
            bridge::drawOwnShip(state);
            const platform::PagePixels& ship = platform::display().pages[1].pixels;
            int minX = platform::kScreenWidth, maxX = -1, minY = platform::kScreenHeight, maxY = -1;
            for (int y = 0; y < platform::kScreenHeight; ++y)
                for (int x = 0; x < platform::kScreenWidth; ++x)
                    if (ship[static_cast<std::size_t>(y * platform::kScreenWidth + x)] != 0) {
                        minX = std::min(minX, x), maxX = std::max(maxX, x);
                        minY = std::min(minY, y), maxY = std::max(maxY, y);
                    }
            ASSERT_LE(minX, maxX);
            int changed = 0;
            for (int y = minY; y <= maxY; ++y)
                for (int x = minX; x <= maxX; ++x) {
                    const std::size_t i = static_cast<std::size_t>(y * platform::kScreenWidth + x);
                    changed += first[0][i] != first[1][i];
                }
            EXPECT_EQ(changed, 0);
        }
    }
}

}  // namespace
