#pragma once
// The mission-setup menu: five options chosen with letter keys, a random pick, accept and leave.
#include <array>
#include <string>

#include "world/battle_settings.h"

namespace shell {

// The option tables are 1-based, as the player counts them; element 0 stays empty.
struct MenuState {
    std::array<std::string, 7> missionNames;
    std::array<std::string, 5> scenarioNames;
    std::array<std::string, 9> sunNames;
    std::array<std::string, 5> hullNames;
    std::array<std::string, 5> ammoNames;
    int missionIndex = 1;   // 1-6
    int scenarioIndex = 2;  // 1-4
    int sunIndex = 1;       // 1-8
    int hullIndex = 2;      // 1-4
    int ammoIndex = 2;      // 1-4
};

// Plays a battle with the settings chosen; returns when the battle is over.
using BattleRunner = void (*)(const world::BattleSettings&);

// Draws the whole menu screen in text mode, resets the selection to its defaults and fills the
// option tables, then draws the options.
void buildMenuScreen(MenuState& menu);
// The mission types the menu offers, in its order (the names modos.zel is searched for).
std::array<std::string, 6> missionTypes();
// Draws the five option rows, the three buttons and the hint line; leaves the colours 9 on 0.
void drawMenuOptions(const MenuState& menu);
// The settings handed to the battle for the current selection.
world::BattleSettings makeBattleSettings(const MenuState& menu);
// The menu and its key loop. "a" plays a battle through runBattle and rebuilds the menu;
// "s" shows the credits and ends the program (never returns normally).
void runMenu(BattleRunner runBattle);

}  // namespace shell
