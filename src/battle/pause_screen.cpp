// The pause box.
#include "battle/pause_screen.h"

#include "platform/drawing.h"
#include "platform/keyboard.h"
#include "platform/screen.h"

namespace battle {

void showPause() {
    // Draw on the page the player sees: it still shows the last finished frame.
    platform::setGraphicsMode(0, 0);
    platform::drawBox(290, 160, 350, 135, 12);
    platform::locate(11, 38);
    platform::printText("Pausa", true);  // in whatever colour the frame left current
    while (platform::readKey().empty()) {
    }
    platform::setGraphicsMode(1, 0);
}

}  // namespace battle
