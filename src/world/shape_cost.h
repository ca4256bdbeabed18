#pragma once
// What drawing a line of the shape tables costs, counted as platform::drawingWork counts it and
// never timed, so that the loader and the workbench judge a file alike on any machine.
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/errors.h"
#include "world/battle_state.h"
#include "world/scene.h"

namespace world {

// A fill of the open sky steps over about 0.9 million pixels; 8,000 of them in one line (some
// 7,000 million) made a frame take 0.6 s, so ten million is about a millisecond, a fortieth of a
// frame at 24 a second. Our heaviest line, a scenery part with its fills, takes 124,000.
constexpr std::uint64_t kMaxLineWork = 10'000'000;

// Draws `shape` unseen (platform::drawUnseen), piece by piece on a clean page 1 as the battle
// draws it, and gives each piece's origin with its work. A piece past kMaxLineWork stops there
// with "Too costly to draw" naming its line; any other error of the text ends it as drawShape does.
std::vector<std::pair<platform::TextOrigin, std::uint64_t>> lineWork(const ComposedShape& shape);

// The loader's check: every line this battle may draw (its vessels and fixed objects turned either
// way and upright, the shape a hidden key puts on them, and the chosen scenario) is measured where
// the workbench measures it first, and one past kMaxLineWork ends the program with
// "Too costly to draw" and its file and line. Other errors of a line wait for the battle to draw
// it, as they always did. Nothing on the screens changes.
void checkDrawingCost(const BattleState& state);

}  // namespace world
