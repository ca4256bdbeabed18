// The shimmering sea of the captured and sunk scenes.
#include "ending/sea_glints.h"

#include <cmath>

#include "platform/drawing.h"
#include "platform/keyboard.h"
#include "platform/random.h"

namespace ending {

int glintColour(GlintRules rules, int x, int y, int previousColour) {
    const bool sunk = rules == GlintRules::Sunk;
    int colour = previousColour;
    if (x % 2 == 0) {
        colour = sunk ? 9 : 1;
    }
    if (x % 3 == 0) {
        colour = sunk ? 1 : 4;
    }
    if (x % 7 == 0 && (!sunk || y < 220)) {
        colour = sunk ? 7 : 6;
    }
    // Bright bars gather just below the horizon, under the sun or the wreck.
    if (x % 5 == 0 && x > 200 && x < 380 && y < 250) {
        colour = sunk ? 4 : 14;
    }
    return colour;
}

void animateSeaGlints(world::BattleState& state, GlintRules rules) {
    for (;;) {
        // x is drawn before y: the order is part of the sequence the player sees.
        const int x = static_cast<int>(std::floor(platform::randomUnit() * 640.0f));
        const int y = static_cast<int>(std::floor(platform::randomUnit() * 150.0f)) + 200;
        const int colour = glintColour(rules, x, y, static_cast<int>(state.glintColor));
        state.glintColor = static_cast<float>(colour);
        platform::fillBox(static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + 40),
                          static_cast<float>(y), colour);
        if (platform::readKey() == platform::kEscapeKey) {
            return;
        }
    }
}

}  // namespace ending
