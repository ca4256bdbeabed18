// The order of screens: title once, then the menu.
#include <gtest/gtest.h>

#include <vector>

#include "platform/errors.h"
#include "platform/screen.h"
#include "shell/driver.h"
#include "support/headless_fixture.h"

namespace {

std::vector<world::BattleSettings> battlesPlayed;
void recordBattle(const world::BattleSettings& settings, platform::Language) {
    battlesPlayed.push_back(settings);
}

using DriverTest = testsupport::HeadlessTest;

// The key that ends the title is not a menu key: "m" there must not step the mission.
TEST_F(DriverTest, TitleKeyIsConsumedAndTheMenuFollows) {
    battlesPlayed.clear();
    useScript("wait 10\nkey m\nwait 1\nkey a\nwait 1\n");
    EXPECT_THROW(shell::runProgram({platform::Language::Spanish}, recordBattle), platform::ProgramExit);
    ASSERT_EQ(battlesPlayed.size(), 1u);
    EXPECT_EQ(battlesPlayed[0].missionName, "Defensa");
    // Back on the menu after the battle, not on the title.
    EXPECT_EQ(platform::display().mode, platform::ScreenMode::Text);
    EXPECT_NE(testsupport::textRow(4).find("Marvolantica"), std::string::npos);
}

// The player's pause choice reaches every battle from what the program handed the game.
TEST_F(DriverTest, ThePauseChoiceReachesEveryBattle) {
    for (const bool pause : {false, true}) {
        battlesPlayed.clear();
        useScript("wait 10\nkey x\nwait 1\nkey a\nwait 1\nkey a\nwait 1\n");
        EXPECT_THROW(shell::runProgram({platform::Language::Spanish, pause}, recordBattle),
                     platform::ProgramExit);
        ASSERT_EQ(battlesPlayed.size(), 2u);
        for (const world::BattleSettings& battle : battlesPlayed) EXPECT_EQ(battle.pauseOnFocusLoss, pause);
    }
}

}  // namespace
