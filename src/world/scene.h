#pragma once
// The world part of the battle view: sky, sun, scenery, vessels and fixed objects.
#include <string>
#include <vector>

#include "platform/shape_strings.h"
#include "world/battle_state.h"

namespace world {

// " 320", " 0", "-48": the number as it goes into a command text.
std::string formatNumber(long value);

// A command text ready for drawShape, with the data file and line of each shape inside it.
struct ComposedShape {
    std::string text;
    std::vector<platform::ShapeSegment> segments;
};

// The texts the scene draws, built apart from the drawing so they can be looked at.
ComposedShape composeSceneryText(const BattleState& state);
ComposedShape composeTargetText(const BattleState& state, int k);
ComposedShape composeObjectText(const BattleState& state, int j);

void clearSky(const BattleState& state);
void drawSun(const BattleState& state);
void drawScenery(const BattleState& state);
void drawTargets(const BattleState& state);
void drawFixedObjects(const BattleState& state);

}  // namespace world
