// What the radar shows of the world, placed by bearing alone: the radar is fixed to the compass.
#include <cmath>

#include "world/scene.h"
#include "platform/drawing.h"

namespace battle {

void drawRadarContacts(const BattleState& state) {
    const float toRad = state.degToRad;
    const float sun = state.settings->sunBearing * toRad;
    platform::drawLine(50, 40, 50.0f - std::cos(sun) * 45.0f, 40.0f - std::sin(sun) * 33.0f, 6);
    const float scenery = state.sceneryBearing * toRad;
    platform::drawLine(50, 40, 50.0f - std::cos(scenery) * 45.0f, 40.0f - std::sin(scenery) * 33.0f, 4);

    // Targets with plus signs, objects with minus signs: the radar form of the two bearing
    // conventions, so both stand on the same side for the same line of sight.
    for (int k = 1; k <= 3; ++k) {
        const Target& target = state.target[k];
        if (target.shape == 0.0f) continue;
        const float angle = target.bearing * toRad;
        platform::drawCircle(std::cos(angle) * target.range / 20.0f + 50.0f,
                             std::sin(angle) * target.range * 3.0f / 80.0f + 40.0f, 1, 12);
    }
    // Original behaviour: fixed objects have no range of their own and borrow target 3's.
    const float range = state.target[3].range;
    for (int j = 1; j <= 4; ++j) {
        const FixedObject& object = state.object[j];
        if (object.shape == 0.0f) continue;
        const float angle = object.bearing * toRad;
        platform::drawCircle(50.0f - std::cos(angle) * range / 20.0f,
                             40.0f - std::sin(angle) * range * 3.0f / 80.0f, 1, 11);
    }
}

}  // namespace battle
