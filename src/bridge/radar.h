#pragma once
// The radar, fixed to the compass: the contacts of the world by bearing, then the outline, the
// view cone that turns with the heading and the own-ship mark over them.
#include "world/battle_state.h"

namespace bridge {

// The radar's centre and the half-axes of its rim (an ellipse on the 640x350 screen).
constexpr float kRadarCentreX = 50.0f;
constexpr float kRadarCentreY = 40.0f;
constexpr float kRadarRimX = 45.0f;
constexpr float kRadarRimY = 33.0f;

// Lines to the rim toward the sun and the scenery, a dot for each vessel and fixed object.
void drawRadarContacts(const world::BattleState& state);
// Drawn over the contacts, so the cone and outline cover any blip they cross.
void drawRadarFrame(const world::BattleState& state);

}  // namespace bridge
