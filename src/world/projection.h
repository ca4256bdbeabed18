#pragma once
// Bearings on the circle round the own ship turned into screen points, once per frame.
#include "world/battle_state.h"

namespace world {

// Own-ship cosines; targets moved and projected (1 to 3); fixed objects, scenery and sun
// projected; target bearings wrapped at 360.
void advanceAndProject(BattleState& state);

}  // namespace world
