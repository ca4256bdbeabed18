#pragma once
// The gun sight, the horizon line, the own ship on it, and the clearing of the sea below.
#include "world/battle_state.h"

namespace bridge {

void drawSight(const world::BattleState& state);
void drawHorizon(const world::BattleState& state);
// Sets the current colour to 7, which the ending texts later print in.
void drawOwnShip(const world::BattleState& state);
void clearBelowHorizon(const world::BattleState& state);

}  // namespace bridge
