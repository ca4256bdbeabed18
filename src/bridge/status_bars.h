#pragma once
// The four gauges (locked vessel, hull, ammunition, progress) and the smoke of a damaged hull.
#include "world/battle_state.h"

namespace bridge {

// Sets damageColor from the hull's state and draws the smoke that goes with it.
void drawStatusBars(world::BattleState& state);
// Level 1: two columns of four puffs; level 2: the middle column of four.
void drawDamageSmoke(const world::BattleState& state, int level);

}  // namespace bridge
