// The lock box: which target the gun sight is over, and its health for the gauge.
#include "world/target_lock.h"

#include "platform/drawing.h"

namespace world {

void drawTargetLock(BattleState& state) {
    // Original behaviour: neither shape nor visibility is asked, so a vessel below the horizon
    // or of shape 0 is locked all the same; the same window is the gun's hit test.
    for (int k = 1; k <= 3; ++k) {
        const Target& target = state.target[k];
        if (sightOnTarget(state, target)) {
            platform::drawBox(state.sightX + 10.0f, state.sightY + 8.0f, state.sightX - 10.0f,
                              state.sightY - 8.0f, 12);
            state.lockedHealth = target.health;
        }
    }
}

}  // namespace world
