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
// frame at the default speed. Our heaviest line, a scenery part with its fills, takes 124,000.
constexpr std::uint64_t kMaxLineWork = 10'000'000;

// Draws `shape` unseen (platform::drawUnseen), piece by piece on a clean page 1 as the battle
// draws it, and gives each piece's origin with its work. A piece past kMaxLineWork stops there
// with "Too costly to draw" naming its line; any other error of the text ends it as drawShape does.
std::vector<std::pair<platform::TextOrigin, std::uint64_t>> lineWork(const ComposedShape& shape);

// Where a vessel is measured. It is drawn wherever its path takes it: any x in view, and any
// height from the top of the deepest path (31) to the horizon. The drawing is the same one moved,
// cut at the page's edges, so what differs is what comes on the page: a point of the drawing
// that is on it anywhere is on it with the vessel in a corner of that range (its range of places
// on the page runs to one of them), and a fill that starts off the page never starts. So the
// corners, the middles of the sides and the middle: nine places.
std::vector<std::pair<int, int>> vesselPlaces(float horizonY);

// The headings the view can turn to: 0 and every 4 degrees either way short of a full turn.
std::vector<float> reachableHeadings();

// The loader's check: every line this battle may draw (its vessels turned either way at each of
// vesselPlaces, its fixed objects with their own shape and the one a hidden key puts on them, and
// the chosen scenario, both at every place a reachable heading puts them) is measured, and one
// past kMaxLineWork ends the program with
// "Too costly to draw" and its file and line. Other errors of a line wait for the battle to draw
// it, as they always did. Nothing on the screens changes.
void checkDrawingCost(const BattleState& state);

}  // namespace world
