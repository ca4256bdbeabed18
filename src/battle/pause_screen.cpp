// The pause box.
#include "battle/pause_screen.h"

#include "platform/drawing.h"
#include "platform/keyboard.h"
#include "platform/screen.h"

namespace battle {

void showPause(platform::Language language) {
    // Draw on the page the player sees: it still shows the last finished frame.
    platform::setGraphicsMode(0, 0);
    platform::drawBox(kPauseBox.x1, kPauseBox.y1, kPauseBox.x2, kPauseBox.y2, 12);
    platform::locate(kPauseRow, kPauseColumn);
    // In whatever colour the frame left current.
    platform::printText(platform::gameTexts(language).pause, true);
    while (platform::readKey().empty()) {
    }
    platform::setGraphicsMode(1, 0);
}

}  // namespace battle
