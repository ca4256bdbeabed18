// Sky, sun, scenery, vessels and fixed objects. Scenery and vessels are command texts from the
// data files, each drawn behind a short prefix that moves the pen to its anchor.
#include "world/scene.h"

#include <cmath>
#include <string_view>

#include "platform/drawing.h"
#include "platform/errors.h"

namespace world {

namespace {

long floorOf(float value) { return static_cast<long>(std::floor(value)); }

// A shape field or scenario number as a table index: nearest whole number, halves to even.
// An index outside the table stops the program as a bad subscript would, instead of reading
// past the end of it.
std::size_t tableIndex(float value, std::size_t size) {
    const float index = std::nearbyint(value);
    if (!(index >= 0.0f) || index >= static_cast<float>(size)) {
        platform::raiseError("Subscript out of range");
    }
    return static_cast<std::size_t>(index);
}

platform::TextOrigin originOf(const std::vector<platform::TextOrigin>& origins, std::size_t i) {
    return i < origins.size() ? origins[i] : platform::TextOrigin{};
}

// Appends a shape from a table, noting where it starts and where it came from; the program's
// own text after it (if any) starts a new segment with no origin.
void appendShape(ComposedShape& out, const std::string& shape, platform::TextOrigin origin) {
    out.segments.push_back({out.text.size(), std::move(origin)});
    out.text += shape;
}

ComposedShape startText(std::string prefix) {
    ComposedShape out;
    out.segments.push_back({0, {}});
    out.text = std::move(prefix);
    return out;
}

void drawComposed(const ComposedShape& shape) { platform::drawShape(shape.text, shape.segments); }

int signOf(float value) { return (value > 0.0f) - (value < 0.0f); }

bool inView(const BattleState& state, float x, float y) {
    return x > 0.0f && x < 640.0f && y < state.horizonY;
}

}  // namespace

std::string formatNumber(long value) {
    return value < 0 ? std::to_string(value) : " " + std::to_string(value);
}

ComposedShape composeSceneryText(const BattleState& state) {
    const long x = floorOf(state.sceneryX);
    const long y = floorOf(state.sceneryY);
    ComposedShape out;
    if (x >= 0) {
        out = startText("s4ta0bm" + formatNumber(x) + "," + formatNumber(y));
    } else {
        // Deliberate change from the original: there a negative x was written with its sign,
        // which the command language reads as a relative move, so the scenery jumped to wherever
        // the last drawing had ended. An absolute move to x 0 followed by a relative one puts the
        // pen exactly on the anchor; with scale 4 and turn 0 the relative step is unscaled and
        // unturned, and both moves leave the carried fractions as one absolute move would.
        out = startText("s4ta0bm 0," + formatNumber(y) + "bm" + std::to_string(x) + ",0");
    }
    const std::size_t count = static_cast<std::size_t>(std::nearbyint(state.sceneryCount));
    const std::size_t first =
        tableIndex(static_cast<float>(state.settings->scenarioIndex), state.sceneryShapes.size());
    const std::size_t second = tableIndex(static_cast<float>(first + count), state.sceneryShapes.size());
    appendShape(out, state.sceneryShapes[first], originOf(state.sceneryOrigins, first));
    appendShape(out, state.sceneryShapes[second], originOf(state.sceneryOrigins, second));
    return out;
}

ComposedShape composeTargetText(const BattleState& state, int k) {
    const Target& target = state.target[k];
    // A quarter turn by the direction of travel: target 1 adds its speed, 2 and 3 subtract it.
    const int turn = signOf(target.speed) * (k == 1 ? -90 : 90);
    ComposedShape out = startText("ta" + formatNumber(turn) + "bm" + formatNumber(floorOf(target.screenX)) +
                                  "," + formatNumber(floorOf(target.screenY)));
    const std::size_t i = tableIndex(target.shape, state.vehicleShapes.size());
    appendShape(out, state.vehicleShapes[i], originOf(state.vehicleOrigins, i));
    return out;
}

ComposedShape composeObjectText(const BattleState& state, int j) {
    const FixedObject& object = state.object[j];
    ComposedShape out = startText("ta0bm" + formatNumber(floorOf(object.screenX)) + "," +
                                  formatNumber(floorOf(object.screenY)));
    const std::size_t i = tableIndex(object.shape, state.vehicleShapes.size());
    appendShape(out, state.vehicleShapes[i], originOf(state.vehicleOrigins, i));
    return out;
}

void clearSky(const BattleState& state) { platform::fillBox(0, 0, 640, state.horizonY, 0); }

void drawSun(const BattleState& state) {
    if (state.sunY < state.horizonY) platform::drawCircle(state.sunX, state.sunY, 20, 14);
}

void drawScenery(const BattleState& state) {
    // Original behaviour: only the height is tested, so scenery anchored off either side of
    // the screen is still drawn.
    if (state.sceneryY < state.horizonY) {
        // The same every frame while the view holds still: kept, and put back while nothing
        // under it changed.
        const ComposedShape scenery = composeSceneryText(state);
        platform::drawShapeKept(scenery.text, scenery.segments);
    }
}

void drawTargets(const BattleState& state) {
    for (int k = 1; k <= 3; ++k) {
        const Target& target = state.target[k];
        if (inView(state, target.screenX, target.screenY)) drawComposed(composeTargetText(state, k));
    }
}

void drawFixedObjects(const BattleState& state) {
    for (int j = 1; j <= 4; ++j) {
        const FixedObject& object = state.object[j];
        if (inView(state, object.screenX, object.screenY)) drawComposed(composeObjectText(state, j));
    }
}

}  // namespace world
