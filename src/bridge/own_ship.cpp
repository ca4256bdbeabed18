// The own ship is a line figure that turns about its vertical axis with the heading: every x is
// the ship's axis plus a distance times the cosine of heading plus a fixed angle.
#include "bridge/own_ship.h"

#include "platform/drawing.h"
#include "platform/screen.h"

namespace bridge {

namespace {

enum class Kind { Line, Box, Filled };

// A point shipX + along * shipCos[angle], horizonY - height.
struct ShipPoint {
    float along;
    int angle;
    float height;
};

struct ShipElement {
    Kind kind;
    int colour;  // -1: the current colour, set to 7 first
    ShipPoint from, to;
};

constexpr int kCurrent = -1;

// Bow at along -105 on angle 90; beam along angle 0; the gun barrels' tips are the muzzles.
constexpr ShipElement kShip[] = {
    {Kind::Line, kCurrent, {-105, 90, 15}, {-80, 100, 0}},   // bow
    {Kind::Line, kCurrent, {-105, 90, 15}, {-80, 80, 0}},    // bow
    {Kind::Line, kCurrent, {-105, 90, 15}, {-80, 80, 15}},   // bow
    {Kind::Line, kCurrent, {-105, 90, 15}, {-80, 100, 15}},  // bow
    {Kind::Box, kCurrent, {-80, 100, 0}, {-80, 80, 15}},     // fore end of hull
    {Kind::Line, kCurrent, {-80, 100, 10}, {80, 80, 10}},    // deck line
    {Kind::Box, kCurrent, {-80, 80, 10}, {80, 100, 0}},      // hull
    {Kind::Line, 12, {-65, 90, 10}, {-75, 100, 20}},         // bow rail
    {Kind::Line, 12, {-65, 90, 10}, {-75, 80, 20}},          // bow rail
    {Kind::Line, 6, {-48, 90, 25}, {-48, 90, 60}},           // fore mast
    {Kind::Line, 6, {-50, 105, 25}, {-48, 90, 55}},          // fore mast stay
    {Kind::Line, 6, {-50, 75, 25}, {-48, 90, 55}},           // fore mast stay
    {Kind::Filled, 9, {-34, 90, 60}, {-48, 90, 55}},         // fore flag
    {Kind::Box, kCurrent, {-50, 75, 10}, {-50, 105, 25}},    // fore superstructure
    {Kind::Box, 15, {-30, 90, 25}, {-20, 90, 45}},           // funnel
    {Kind::Line, kCurrent, {-14, 0, 25}, {-50, 75, 25}},     // superstructure top
    {Kind::Line, kCurrent, {14, 0, 25}, {-50, 105, 25}},     // superstructure top
    {Kind::Box, kCurrent, {-14, 0, 10}, {14, 0, 25}},        // gun mount
    {Kind::Line, 12, {-14, 0, 25}, {-20, 0, 30}},            // gun barrel, minus side
    {Kind::Line, 12, {14, 0, 25}, {20, 0, 30}},              // gun barrel, plus side
    {Kind::Line, kCurrent, {-14, 0, 18}, {14, 0, 18}},       // after deck
    {Kind::Line, kCurrent, {14, 0, 18}, {25, 57, 18}},       // after deck
    {Kind::Line, kCurrent, {-14, 0, 18}, {25, 123, 18}},     // after deck
    {Kind::Box, kCurrent, {25, 123, 18}, {25, 57, 10}},      // after deckhouse
    {Kind::Line, 6, {21, 90, 18}, {21, 90, 45}},             // after mast
    {Kind::Line, 6, {25, 57, 18}, {21, 90, 40}},             // after mast stay
    {Kind::Line, 6, {25, 123, 18}, {21, 90, 40}},            // after mast stay
    {Kind::Filled, 9, {21, 90, 40}, {34, 90, 45}},           // after flag
    {Kind::Line, 12, {65, 90, 10}, {75, 100, 20}},           // stern rail
    {Kind::Line, 12, {65, 90, 10}, {75, 80, 20}},            // stern rail
    {Kind::Box, kCurrent, {80, 100, 10}, {80, 80, 0}},       // after end of hull
};

float pointX(const world::BattleState& state, const ShipPoint& p) {
    return state.shipX + p.along * state.shipCos[p.angle];
}
float pointY(const world::BattleState& state, const ShipPoint& p) { return state.horizonY - p.height; }

}  // namespace

void drawSight(const world::BattleState& state) {
    const float x = state.sightX, y = state.sightY;
    platform::drawLine(x, y + 10, x, y + 4, 15);
    platform::drawLine(x, y - 10, x, y - 4, 15);
    platform::drawLine(x - 6, y, x - 14, y, 15);
    platform::drawLine(x + 6, y, x + 14, y, 15);
}

void drawHorizon(const world::BattleState& state) {
    platform::drawLine(0, state.horizonY, 640, state.horizonY, 9);
}

void drawOwnShip(const world::BattleState& state) {
    platform::setColour(7);
    for (const ShipElement& e : kShip) {
        const float x1 = pointX(state, e.from), y1 = pointY(state, e.from);
        const float x2 = pointX(state, e.to), y2 = pointY(state, e.to);
        switch (e.kind) {
            case Kind::Line:
                platform::drawLine(x1, y1, x2, y2, e.colour);
                break;
            case Kind::Box:
                platform::drawBox(x1, y1, x2, y2, e.colour);
                break;
            case Kind::Filled:
                platform::fillBox(x1, y1, x2, y2, e.colour);
                break;
        }
    }
}

void clearBelowHorizon(const world::BattleState& state) {
    // Covers whatever reached below the horizon this frame and leaves the line itself.
    platform::fillBox(0, 350, 640, state.horizonY + 1, 0);
}

}  // namespace bridge
