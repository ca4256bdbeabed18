// The ship captured: the message box, then a red evening with the enemy alongside.
#include "ending/captured_screen.h"

#include "ending/message_box.h"
#include "ending/sea_glints.h"
#include "platform/drawing.h"
#include "platform/game_texts.h"
#include "platform/screen.h"
#include "platform/shape_strings.h"

namespace ending {

namespace {

void drawCapturedScene() {
    // Red sky, and a yellow sun whose lower half the sea covers.
    platform::fillBox(0, 0, 640, 200, 4);
    platform::drawCircle(320, 200, 50, 14);
    platform::floodFill(320, 200, 14);
    platform::fillBox(0, 350, 640, 200, 6);

    // Our ship, grey, with a red pennant at the masthead.
    platform::drawLine(200, 199, 200, 184, 7);
    platform::drawLine(170, 184, 200, 184, 7);
    platform::drawLine(170, 184, 200, 199, 7);
    platform::fillBox(280, 189, 200, 199, 7);
    platform::floodFill(180, 185, 7);
    platform::drawLine(280, 189, 200, 189, 0);
    platform::drawLine(170, 184, 200, 184, 0);
    platform::fillBox(230, 188, 280, 168, 7);
    platform::fillBox(245, 167, 260, 147, 15);
    platform::fillBox(281, 178, 320, 188, 7);
    platform::drawLine(281, 178, 320, 178, 0);
    platform::drawLine(230, 168, 280, 168, 0);
    platform::drawLine(280, 168, 280, 188, 8);
    platform::fillBox(230, 160, 229, 188, 0);
    platform::drawLine(230, 160, 230, 130, 0);
    platform::fillBox(231, 135, 245, 130, 12);

    // The captor, black hull and mast, with its red flag.
    platform::drawShape("ta0s4c0bm245,199e15r70u20r20f5r20d15r90f15l235r20bu5p0,0r80u50d20l10u10l");
    platform::fillBox(346, 150, 360, 145, 12);
}

}  // namespace

void showCaptured(world::BattleState& state) {
    platform::setGraphicsMode(0, 0);
    drawMessageBox(kCapturedBox, platform::gameTexts(state.language).capturedLines);
    // Entered through ESC during play, that ESC is already spent: a second one is needed here.
    waitForEscape();

    // The scene is drawn in view, over whatever the hidden page held.
    platform::setGraphicsMode(1, 1);
    drawCapturedScene();
    animateSeaGlints(state, GlintRules::Captured);
}

}  // namespace ending
