// The medal ceremony: set-up, the motion and the animation loop.
#include "ending/award_ceremony.h"

#include <cmath>

#include "ending/medals.h"
#include "platform/drawing.h"
#include "platform/keyboard.h"
#include "platform/screen.h"

namespace ending {

namespace {

// Our own degrees-to-radians factor for the turn, a touch short of pi / 180.
constexpr float kSpinDegToRad = 0.01745384f;

void drawCeremonyFrame(int family, int grade, platform::Language language) {
    // Two yellow double lines across the whole width; the box sides fall just off the screen.
    platform::drawBox(-1, 80, 640, 260, 14);
    platform::drawBox(-1, 85, 640, 255, 14);
    platform::locate(kAwardNameRow, kAwardNameColumn);
    if (family == 2) {
        // Original behaviour: the naval cross names stand a row lower, from the left edge.
        platform::printText("", true);
    }
    platform::printText(awardName(family, grade, language), true);
}

}  // namespace

std::string awardName(int family, int grade, platform::Language language) {
    const platform::GameTexts& texts = platform::gameTexts(language);
    if (family == 4) return std::string(texts.orderName);
    if (family < 1 || family > 5 || grade < 1 || grade > 3) return "";
    return std::string(texts.awardNames[static_cast<std::size_t>(family)][static_cast<std::size_t>(grade)]);
}

void advanceMedal(CeremonyState& c) {
    if (c.holdCount > 75 || c.medalX != 320) {
        c.medalX += 5;
    }
    if (c.medalX == 320) {
        c.holdCount += 1;
    }
    c.spinAngle += 10;
    if (c.medalX == 680) {
        c.medalX = 0;
        c.holdCount = 0;
    }
    if (c.spinAngle > 360) {
        c.spinAngle = 0;
    }
    c.spinFactor = std::cos(c.spinAngle * kSpinDegToRad);
}

void awardCeremony(int family, int grade, platform::Language language) {
    drawCeremonyFrame(family, grade, language);
    CeremonyState ceremony;
    for (;;) {
        // Erase the last figure; as the medal travels this blackens the band across the screen.
        platform::fillBox(ceremony.medalX + 40, 95, ceremony.medalX - 40, 230, 0);
        advanceMedal(ceremony);
        drawMedal(family, grade, ceremony);
        platform::copyPage(1, 0);
        if (platform::readKey() == platform::kEscapeKey) {
            return;
        }
    }
}

}  // namespace ending
