// Every bearing becomes a point on an ellipse centred at (320, horizonY), 640 pixels across.
// Objects, scenery and sun are seen at bearing + heading with the centre of view at 90 degrees;
// targets use the opposite signs, so their centre of view is at 270.
#include "world/projection.h"

#include <cmath>

namespace world {

namespace {

constexpr int kShipAngles[] = {90, 100, 80, 0, 75, 105, 57, 123};

void projectTarget(const BattleState& state, Target& target) {
    const float angle = (state.heading + target.bearing) * state.degToRad;
    target.screenX = std::cos(angle) * 640.0f + 320.0f;
    target.screenY = std::sin(angle) * target.depth + state.horizonY;
}

// Points of the object convention; `height` is the vertical half-axis of their ellipse.
void projectPoint(const BattleState& state, float bearing, float height, float& x, float& y) {
    const float angle = (bearing + state.heading) * state.degToRad;
    x = 320.0f - std::cos(angle) * 640.0f;
    y = state.horizonY - std::sin(angle) * height;
}

}  // namespace

void advanceAndProject(BattleState& state) {
    for (int k : kShipAngles) {
        state.shipCos[k] = std::cos((state.heading + static_cast<float>(k)) * state.degToRad);
    }

    // Target 1 adds its speed, targets 2 and 3 subtract theirs.
    state.target[1].bearing = state.target[1].bearing + state.target[1].speed;
    projectTarget(state, state.target[1]);
    for (int k = 2; k <= 3; ++k) {
        state.target[k].bearing = state.target[k].bearing - state.target[k].speed;
        projectTarget(state, state.target[k]);
    }

    for (int j = 1; j <= 4; ++j) {
        FixedObject& object = state.object[j];
        projectPoint(state, object.bearing, 1.0f, object.screenX, object.screenY);
    }
    projectPoint(state, state.sceneryBearing, 1.0f, state.sceneryX, state.sceneryY);
    projectPoint(state, state.settings->sunBearing, 120.0f, state.sunX, state.sunY);

    // Original behaviour: only a bearing of 360 or more wraps, and it wraps to 0; a falling
    // bearing runs negative without end, which every formula takes in its stride.
    for (int k = 1; k <= 3; ++k) {
        if (state.target[k].bearing >= 360.0f) state.target[k].bearing = 0.0f;
    }
}

}  // namespace world
