#pragma once
// The four mission data files of the current directory, read anew for every battle.
#include <string>

#include "world/battle_state.h"

namespace world {

// Reads the mission record of `missionName` from "modos.zel", the table sizes from
// "opciones.zel" and both shape tables from "escenari.zel" and "vehic.zel", each opened, read
// and closed in turn. Every failure ends the program with the platform's error report.
void loadMission(BattleState& state, const std::string& missionName);

}  // namespace world
