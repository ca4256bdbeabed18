#pragma once
// The pause box, drawn straight onto the picture on display; any key ends it.
#include "platform/game_texts.h"

namespace battle {

// The box's outline corners (colour 12) and where its word starts.
struct PauseBox {
    float x1, y1, x2, y2;
};
constexpr PauseBox kPauseBox = {290, 160, 350, 135};
constexpr int kPauseRow = 11, kPauseColumn = 38;

// Leaves the drawing page at 1, showing 0; the next page copy wipes the box.
void showPause(platform::Language language);

}  // namespace battle
