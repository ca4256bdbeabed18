#pragma once
// What the mission-setup menu hands to the battle; the battle only reads it.
#include <string>

namespace world {

struct BattleSettings {
    std::string missionName;   // one of the six mission type texts of the menu
    int scenarioIndex = 2;     // 1-4
    float sunBearing = 45;     // degrees, 45 x sun position (45-360)
    float hullStrength = 400;  // 200-800
    float ammunition = 800;    // 10000, 800, 2000 or 5000
    // The player's choice, from the program's start: hold the battle in its pause box when the
    // player leaves the game (its window loses the focus).
    bool pauseOnFocusLoss = false;
};

}  // namespace world
