// The ship sunk: the message box, explosions at the ship, then the wreck in a grey dawn.
#include "ending/sunk_screen.h"

#include <cmath>

#include "ending/message_box.h"
#include "ending/sea_glints.h"
#include "platform/drawing.h"
#include "platform/game_texts.h"
#include "platform/random.h"
#include "platform/screen.h"
#include "platform/tone.h"

namespace ending {

namespace {

constexpr float kArchStart = 0;
constexpr float kArchEnd = 3.15f;
constexpr float kArchAspect = 3.5f;  // tall and narrow

struct Lifeboat {
    float x;
    float gunwaleFrom, gunwaleTo;
};
constexpr Lifeboat kLifeboats[] = {{400, 420, 380}, {460, 440, 480}};

void drawExplosionArches(float x, float y, int inner, int outer) {
    platform::drawCircle(x, y, 20, inner, kArchStart, kArchEnd, kArchAspect);
    platform::drawCircle(x, y, 30, outer, kArchStart, kArchEnd, kArchAspect);
}

void drawExplosions(const world::BattleState& state) {
    for (int i = 1; i <= 20; ++i) {
        const float r = std::floor(platform::randomUnit() * 80.0f);
        const float x = state.shipX - 40 + r;
        const float y = state.horizonY - 10;
        drawExplosionArches(x, y, 14, 12);
        // An inaudible tone: it only holds each explosion on screen while the queue drains.
        platform::playTone(30000, 2);
        drawExplosionArches(x, y, 0, 0);
    }
}

void drawSunkScene() {
    // Grey sky; the bow standing out of the water.
    platform::fillBox(0, 0, 640, 200, 8);
    platform::drawLine(250, 199, 200, 170, 7);
    platform::drawLine(200, 199, 200, 170, 7);
    platform::drawLine(200, 199, 250, 199, 7);
    platform::floodFill(220, 190, 7);
    platform::drawLine(250, 199, 200, 170, 0);

    // The stern with its white deckhouse, and a slanting brown spar.
    platform::fillBox(270, 199, 320, 195, 7);
    platform::fillBox(350, 199, 320, 192, 7);
    platform::drawLine(270, 195, 320, 195, 0);
    platform::drawLine(350, 192, 320, 192, 0);
    platform::fillBox(285, 175, 300, 194, 15);
    platform::drawLine(260, 199, 320, 140, 6);
    platform::drawLine(265, 199, 320, 140, 6);
    platform::drawLine(255, 199, 320, 140, 6);

    // The sea, and a porthole in the bow.
    platform::fillBox(0, 200, 640, 350, 1);
    platform::drawCircle(215, 189, 3, 0);
    platform::floodFill(215, 189, 0);

    // Two lifeboats, each a shallow hull with five heads, closed along its top and filled.
    for (const Lifeboat& boat : kLifeboats) {
        platform::drawCircle(boat.x, 197, 20, 0, 3, 0, 0.1f);
        for (const float dx : {10.0f, 15.0f, 0.0f, 5.0f, -10.0f}) {
            platform::drawCircle(boat.x + dx, 195, 1, 0);
        }
        platform::drawLine(boat.gunwaleFrom, 197, boat.gunwaleTo, 197, 0);
        platform::floodFill(boat.x, 198, 0);
    }
}

}  // namespace

void showSunk(world::BattleState& state) {
    platform::setGraphicsMode(0, 0);
    drawMessageBox(kSunkBox, platform::gameTexts(state.language).sunkLines);
    waitForEscape();

    // Explosions and scene go straight onto the page on display.
    platform::setGraphicsMode(0, 0);
    drawExplosions(state);
    drawSunkScene();
    animateSeaGlints(state, GlintRules::Sunk);
}

}  // namespace ending
