#pragma once
// The mission-setup menu: five options chosen with letter keys, a random pick, accept and leave.
#include <array>
#include <string>

#include "platform/game_texts.h"
#include "shell/program_start.h"
#include "world/battle_settings.h"

namespace shell {

// The option tables are 1-based, as the player counts them; element 0 stays empty.
struct MenuState {
    std::array<std::string, 7> missionNames;
    std::array<std::string, 5> scenarioNames;
    std::array<std::string, 9> sunNames;
    std::array<std::string, 5> hullNames;
    std::array<std::string, 5> ammoNames;
    int missionIndex = 1;                                       // 1-6
    int scenarioIndex = 2;                                      // 1-4
    int sunIndex = 1;                                           // 1-8
    int hullIndex = 2;                                          // 1-4
    int ammoIndex = 2;                                          // 1-4
    platform::Language language = platform::Language::Spanish;  // of every word shown
    bool pauseOnFocusLoss = false;                              // handed on to every battle
};

// A frame of box characters: its top and bottom rows, its left column and the columns inside.
struct TextFrame {
    int top, bottom, column, inner;
};
// The title in its frame, the options in the main frame, and the banner on the last shaded row,
// ending in the last column.
constexpr TextFrame kTitleFrame{3, 5, 15, 30};
constexpr int kTitleRow = 4, kTitleColumn = 20;
constexpr TextFrame kMainFrame{8, 19, 10, 60};
constexpr int kBannerRow = 23;
// Where the menu prints: labels from kOptionColumn, the buttons on kButtonRow, the hint line.
constexpr int kOptionColumn = 15;
constexpr int kButtonRow = 17;
constexpr int kAcceptColumn = 18, kLeaveColumn = 35, kRandomColumn = 50;
constexpr int kHintRow = 15, kHintColumn = 20;
// A key blanks the old value from this column, whatever column the value starts in.
constexpr int kBlankColumn = 25;

// The five options a letter steps through: its row, how wide its old value is blanked (the
// sun's value starts further right, and the label tail is printed again), its index and the
// size of its table.
struct SteppedOption {
    char key;
    int row;
    int blankWidth;
    int MenuState::*index;
    int count;
};
constexpr SteppedOption kSteppedOptions[] = {
    {'m', 10, 14, &MenuState::missionIndex, 6}, {'e', 11, 14, &MenuState::scenarioIndex, 4},
    {'p', 12, 18, &MenuState::sunIndex, 8},     {'c', 13, 14, &MenuState::hullIndex, 4},
    {'u', 14, 14, &MenuState::ammoIndex, 4},
};
// The random pick blanks this much of each row from 10 to 15.
constexpr int kRandomBlankWidth = 23;

// Plays a battle with the settings chosen; returns when the battle is over.
using BattleRunner = void (*)(const world::BattleSettings&, platform::Language);

// Draws the whole menu screen in text mode, resets the selection to its defaults and fills the
// option tables, then draws the options.
void buildMenuScreen(MenuState& menu);
// Draws the five option rows, the three buttons and the hint line; leaves the colours 9 on 0.
void drawMenuOptions(const MenuState& menu);
// The settings handed to the battle for the current selection.
world::BattleSettings makeBattleSettings(const MenuState& menu);
// The menu and its key loop, in the start's language. "a" plays a battle through runBattle and
// rebuilds the menu; "s" shows the credits and ends the program (never returns normally).
void runMenu(BattleRunner runBattle, const ProgramStart& start);

}  // namespace shell
