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

void drawCeremonyFrame(int family, int grade) {
    // Two yellow double lines across the whole width; the box sides fall just off the screen.
    platform::drawBox(-1, 80, 640, 260, 14);
    platform::drawBox(-1, 85, 640, 255, 14);
    platform::locate(1, 5);
    if (family == 2) {
        // Original behaviour: the naval cross names stand a row lower, from the left edge.
        platform::printText("", true);
    }
    platform::printText(awardName(family, grade), true);
}

}  // namespace

std::string awardName(int family, int grade) {
    switch (family) {
        case 1:
            if (grade == 1) return "Alas de Plata de la Aviación Naval";
            if (grade == 2) return "Alas de Plata de la Aviación Naval, con una banda";
            break;
        case 2:
            if (grade == 1) return "Cruz Naval de Guerra";
            if (grade == 2) return "Cruz Naval de Guerra, con dos bandas";
            break;
        case 3:
            if (grade == 1) return "Cruz de la Infantería de Marina";
            if (grade == 2) return "Cruz de la Infantería de Marina, con una banda";
            break;
        case 4:
            return "Orden al Mérito de San Jorge";
        case 5:
            if (grade == 3) return "Capitán";
            if (grade == 2) return "Teniente Primero";
            if (grade == 1) return "Teniente Segundo";
            break;
        default:
            break;
    }
    return "";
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

void awardCeremony(int family, int grade) {
    drawCeremonyFrame(family, grade);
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
