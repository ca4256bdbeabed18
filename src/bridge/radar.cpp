// Drawn over the contacts, so the cone and outline cover any blip they cross.
#include "bridge/radar.h"

#include <cmath>

#include "platform/drawing.h"

namespace bridge {

namespace {

// The radar rim in direction `degrees`, the same rule the contact lines use.
void lineToRim(const battle::BattleState& state, float degrees) {
    const float angle = degrees * state.degToRad;
    platform::drawLine(50, 40, 50.0f - 45.0f * std::cos(angle), 40.0f - 33.0f * std::sin(angle), 10);
}

}  // namespace

void drawRadarFrame(const battle::BattleState& state) {
    platform::drawCircle(50, 40, 45, 10);
    lineToRim(state, 120.0f - state.heading);
    lineToRim(state, 60.0f - state.heading);
    // An upright ellipse, 10 high and 2.5 wide, closed from two arcs.
    platform::drawCircle(50, 40, 10, 12, 1.5f, 5.0f, 4.0f);
    platform::drawCircle(50, 40, 10, 12, 5.0f, 1.5f, 4.0f);
}

}  // namespace bridge
