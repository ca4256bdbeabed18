// Outlines only: each gauge is a grey frame with its value box drawn over it.
#include "bridge/status_bars.h"

#include <cmath>

#include "platform/drawing.h"

namespace bridge {

namespace {

struct Puff {
    float along;   // along the ship's length, negative toward the bow
    float height;  // above the horizon
    float radius;
    int colour;
};

constexpr Puff kLevel1[] = {
    {-70, 20, 5, 7}, {-65, 30, 7, 8}, {-60, 40, 11, 8}, {-55, 50, 15, 7},
    {70, 20, 5, 7},  {75, 30, 7, 8},  {80, 40, 11, 8},  {85, 50, 15, 7},
};
constexpr Puff kLevel2[] = {{1, 30, 5, 7}, {2, 40, 7, 8}, {3, 50, 11, 8}, {5, 60, 15, 7}};

}  // namespace

void drawDamageSmoke(const world::BattleState& state, int level) {
    auto draw = [&state](const Puff& puff) {
        platform::drawCircle(state.shipX + puff.along * state.shipCos[90], state.horizonY - puff.height,
                             puff.radius, puff.colour);
    };
    if (level == 1) {
        for (const Puff& puff : kLevel1) draw(puff);
    } else {
        for (const Puff& puff : kLevel2) draw(puff);
    }
}

void drawStatusBars(world::BattleState& state) {
    const world::BattleSettings& settings = *state.settings;
    platform::drawBox(150, 35, 250, 45, 8);
    platform::drawBox(150, 35, 150.0f + state.lockedHealth, 45, 12);
    platform::drawBox(150, 10, 350, 20, 8);
    platform::drawBox(150, 25, 350, 30, 8);
    platform::drawBox(150, 58, 350, 50, 8);
    platform::drawBox(150, 58, 150.0f + state.missionProgress, 50, 9);
    platform::drawBox(150, 30, 350.0f - 200.0f * state.shotsFired / settings.ammunition, 25, 11);

    // Three tests one after the other: the second level's smoke comes on top of the first's.
    const float hullBarEnd = 350.0f - 200.0f * state.hitsTaken / settings.hullStrength;
    if (hullBarEnd >= 300.0f) state.damageColor = 10;
    if (hullBarEnd < 300.0f) {
        state.damageColor = 14;
        drawDamageSmoke(state, 1);
    }
    if (hullBarEnd < 200.0f) {
        state.damageColor = 12;
        drawDamageSmoke(state, 2);
    }
    platform::drawBox(150, 10, hullBarEnd, 20, static_cast<int>(std::nearbyint(state.damageColor)));
}

}  // namespace bridge
