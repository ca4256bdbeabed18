#pragma once
// The help screen over the battle picture; any key ends it.
#include "platform/game_texts.h"

namespace battle {

// The frame: its top and bottom rows, its left column, the blanks between its sides.
constexpr int kHelpFrameTop = 5, kHelpFrameBottom = 20, kHelpFrameColumn = 12, kHelpFrameInner = 50;
// The title and the closing line start in one column, the key lines (one a row) in another.
constexpr int kHelpTitleRow = 6, kHelpTitleColumn = 17, kHelpCloseRow = 18;
constexpr int kHelpKeysRow = 8, kHelpKeysColumn = 15;

// Leaves currentColour at 9 and the drawing page at 1, showing 0.
void showHelp(platform::Language language);

}  // namespace battle
