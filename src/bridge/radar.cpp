#include "bridge/radar.h"

#include <cmath>

#include "platform/drawing.h"

namespace bridge {

namespace {

// A line from the centre to the rim in the direction of `angle` (radians), the radar's own
// reading of a bearing.
void lineToRim(float angle, int colour) {
    platform::drawLine(kRadarCentreX, kRadarCentreY, kRadarCentreX - std::cos(angle) * kRadarRimX,
                       kRadarCentreY - std::sin(angle) * kRadarRimY, colour);
}

}  // namespace

void drawRadarContacts(const world::BattleState& state) {
    const float toRad = state.degToRad;
    lineToRim(state.settings->sunBearing * toRad, 6);
    lineToRim(state.sceneryBearing * toRad, 4);

    // Targets with plus signs, objects with minus signs: the radar form of the two bearing
    // conventions, so both stand on the same side for the same line of sight.
    for (int k = 1; k <= 3; ++k) {
        const world::Target& target = state.target[k];
        if (target.shape == 0.0f) continue;
        const float angle = target.bearing * toRad;
        platform::drawCircle(std::cos(angle) * target.range / 20.0f + kRadarCentreX,
                             std::sin(angle) * target.range * 3.0f / 80.0f + kRadarCentreY, 1, 12);
    }
    // Original behaviour: fixed objects have no range of their own and borrow target 3's.
    const float range = state.target[3].range;
    for (int j = 1; j <= 4; ++j) {
        const world::FixedObject& object = state.object[j];
        if (object.shape == 0.0f) continue;
        const float angle = object.bearing * toRad;
        platform::drawCircle(kRadarCentreX - std::cos(angle) * range / 20.0f,
                             kRadarCentreY - std::sin(angle) * range * 3.0f / 80.0f, 1, 11);
    }
}

void drawRadarFrame(const world::BattleState& state) {
    platform::drawCircle(kRadarCentreX, kRadarCentreY, kRadarRimX, 10);
    lineToRim((120.0f - state.heading) * state.degToRad, 10);
    lineToRim((60.0f - state.heading) * state.degToRad, 10);
    // The own-ship mark: an upright ellipse, 10 high and 2.5 wide, closed from two arcs.
    platform::drawCircle(kRadarCentreX, kRadarCentreY, 10, 12, 1.5f, 5.0f, 4.0f);
    platform::drawCircle(kRadarCentreX, kRadarCentreY, 10, 12, 5.0f, 1.5f, 4.0f);
}

}  // namespace bridge
