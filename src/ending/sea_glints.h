#pragma once
// The shimmering sea of the captured and sunk scenes: random one-pixel bars until ESC.
#include "world/battle_state.h"

namespace ending {

enum class GlintRules { Captured, Sunk };

// Colour of a bar starting at (x, y): the screen's four rules in order, a later one overriding an
// earlier one; when none holds the bar keeps the previous bar's colour.
int glintColour(GlintRules rules, int x, int y, int previousColour);

// Draws bars until ESC is read; the colour carries over in state.glintColor.
void animateSeaGlints(world::BattleState& state, GlintRules rules);

}  // namespace ending
