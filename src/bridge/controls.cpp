// Controls act on the latest raw scan code, so a held key repeats every frame until it is
// released or another key is pressed.
#include "bridge/controls.h"

#include <algorithm>
#include <cmath>

#include "platform/drawing.h"
#include "platform/keyboard.h"
#include "platform/random.h"
#include "world/target_lock.h"

namespace bridge {

void handleControls(world::BattleState& state) {
    // The keys as the player bound them: a key the settings moved onto an action's place is that
    // action's key here, and only here.
    state.keyText = platform::readBoundKey();
    state.scanCode = static_cast<std::int16_t>(platform::readBoundScanCode());
    // Original behaviour: neither the ship nor the heading is bounded here.
    switch (state.scanCode) {
        case kScanV:
            state.shipX = state.shipX - 5;
            break;
        case kScanB:
            state.shipX = 320;
            break;
        case kScanN:
            state.shipX = state.shipX + 5;
            break;
        case kScanZ:
            state.heading = state.heading - 4;
            break;
        case kScanC:
            state.heading = state.heading + 4;
            break;
        case kScanUp:
            if (state.sightY > 20) state.sightY = state.sightY - 10;
            break;
        case kScanLeft:
            if (state.sightX > 20) state.sightX = state.sightX - 10;
            break;
        case kScanRight:
            if (state.sightX < 620) state.sightX = state.sightX + 10;
            break;
        case kScanDown:
            if (state.sightY < state.horizonY - 15) state.sightY = state.sightY + 10;
            break;
        case kScanSpace:
            fireGun(state);
            break;
        default:
            break;  // other keys and every release code
    }
}

void fireGun(world::BattleState& state) {
    // Original behaviour: a shot is never refused; running out of ammunition is found by the
    // end test of the next frame, so the last shot is still drawn and still hits.
    state.shotsFired = state.shotsFired + 1;
    const bool even = std::fmod(state.shotsFired, 2.0f) == 0.0f;
    const float mx = even ? state.shipX + 20 * state.shipCos[0] : state.shipX - 20 * state.shipCos[0];
    const float my = state.horizonY - 30;
    const float tx = (mx + state.sightX) / 2, ty = (my + state.sightY) / 2;
    platform::drawLine(mx - 1, my, tx, ty, 12);
    platform::drawLine(mx, my, tx, ty, 14);
    platform::drawLine(mx + 1, my, tx, ty, 12);
    platform::drawCircle(mx, my, 5, 14);

    // Original behaviour: only the projected position counts, drawn or not, so a vessel just
    // below the horizon can be hit; every vessel under the sight takes the shot.
    for (int k = 1; k <= 3; ++k) {
        world::Target& target = state.target[k];
        if (world::sightOnTarget(state, target)) {
            target.health = target.health - 10;
            if (target.health <= 0) respawnTarget(state, k);
        }
    }
}

void respawnTarget(world::BattleState& state, int k) {
    world::Target& target = state.target[k];
    target.bearing = std::floor(360 * platform::randomUnit());
    target.depth = std::floor((state.horizonY - 80) * platform::randomUnit()) + 50;
    target.range = std::floor(400 * platform::randomUnit()) + 400;
    target.speed = 0.9f * platform::randomUnit() + 0.3f;
    if (std::fmod(target.bearing, 2.0f) == 0.0f) target.speed = -target.speed;
    target.health = 100;
    state.lockedHealth = 100;
    state.missionProgress = state.missionProgress + 200 / state.killsRequired;
    // Deliberate change from the original: the single-precision sum of 200 / killsRequired can
    // stay just short of 200 (six shares of 200/6 make 199.99998), so the mission wanted one
    // sinking more than it asked for. The sinking that reaches the count now completes it; a
    // progress set by the hidden key still completes with the share of one sinking.
    state.sinkings = state.sinkings + 1;
    if (state.sinkings >= state.killsRequired)
        state.missionProgress = std::max(state.missionProgress, 200.0f);
}

}  // namespace bridge
