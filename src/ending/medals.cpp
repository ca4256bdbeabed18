// The five medal figures of the ceremony, drawn about the medal's centre line and squeezed
// horizontally by the spin factor, so that the medal seems to turn.
#include "ending/medals.h"

#include <cmath>

#include "platform/drawing.h"

namespace ending {

namespace {

struct Figure {
    float x;  // centre line
    float c;  // spin factor
};

// Offsets are in medal units across, scaled by the spin factor; rows are screen rows.
float across(const Figure& f, float offset) { return f.x + offset * f.c; }

// The rectangle x from X + from·c to X + to·c, y top to bottom, with the corners
// (X + to·c, top) and (X + from·c, bottom).
void fillRect(const Figure& f, float from, float to, float top, float bottom, int colour) {
    platform::fillBox(across(f, to), top, across(f, from), bottom, colour);
}
void outlineRect(const Figure& f, float from, float to, float top, float bottom, int colour) {
    platform::drawBox(across(f, to), top, across(f, from), bottom, colour);
}
void line(float x1, float y1, float x2, float y2, int colour) { platform::drawLine(x1, y1, x2, y2, colour); }

// Wings: a blue and light-blue ribbon under a yellow bar, grey feathers, a white centre piece.
void drawWings(const Figure& f, int grade) {
    fillRect(f, 0, 30, 105, 120, 1);
    fillRect(f, -30, 0, 105, 120, 9);
    fillRect(f, -30, 30, 105, 110, 14);
    outlineRect(f, -30, 30, 105, 110, 0);
    if (grade == 2) {
        fillRect(f, -30, 30, 115, 120, 7);
        line(across(f, 30), 120, across(f, -30), 120, 0);
    }
    for (int k = 0; k <= 30; ++k) {
        const float kf = static_cast<float>(k);
        const float drop = kf / 6;
        line(f.x + kf * f.c, 121, f.x, 150, 1);
        line(f.x - kf * f.c, 121, f.x, 150, 9);
        line(across(f, -35), 150 + drop, across(f, -40), 150, 7);
        line(across(f, 35), 150 + drop, across(f, 40), 150, 7);
        line(across(f, -25), 155 + drop, across(f, -30), 155, 7);
        line(across(f, 25), 155 + drop, across(f, 30), 155, 7);
        line(across(f, -15), 160 + drop, across(f, -20), 160, 7);
        line(across(f, 15), 160 + drop, across(f, 20), 160, 7);
    }
    fillRect(f, -35, 35, 150, 155, 7);
    fillRect(f, -25, 25, 155, 160, 7);
    fillRect(f, -15, 15, 160, 165, 7);
    fillRect(f, -10, 10, 150, 155, 15);
    fillRect(f, -1, 1, 156, 168, 15);
    fillRect(f, -5, 5, 156, 163, 8);
    outlineRect(f, -10, 10, 150, 155, 0);
    outlineRect(f, -5, 5, 156, 163, 0);
}

// Naval cross: a striped ribbon (grade 2 adds a grey and a red band), a dark-grey cross of four
// triangular arms, a white centre, and a sparkle when the back faces the player.
void drawNavalCross(const Figure& f, int grade, float spinAngle) {
    fillRect(f, -30, 30, 115, 120, 14);
    line(across(f, 30), 120, across(f, -30), 120, 0);
    fillRect(f, 10, 30, 121, 160, 1);
    fillRect(f, -10, 10, 121, 180, 9);
    fillRect(f, -30, -10, 121, 160, 1);
    if (grade == 2) {
        fillRect(f, -30, 30, 125, 130, 7);
        outlineRect(f, -30, 30, 125, 130, 8);
        fillRect(f, -30, 30, 135, 140, 4);
        outlineRect(f, -30, 30, 135, 140, 6);
    }
    // Original behaviour: the arms run from -9 to +10 and from row 195 to 214, slightly lopsided.
    for (int k = 30; k >= 11; --k) {
        const float kf = static_cast<float>(k);
        line(f.x + kf * f.c, 160, across(f, 11), 180, 1);
        line(f.x - kf * f.c, 160, across(f, -11), 180, 1);
        line(f.x + (kf - 20) * f.c, 185, f.x, 205, 8);
        line(across(f, -20), 225 - kf, f.x, 205, 8);
        line(f.x + (kf - 20) * f.c, 225, f.x, 205, 8);
        line(across(f, 20), 225 - kf, f.x, 205, 8);
    }
    fillRect(f, -10, 10, 180, 183, 14);
    line(across(f, 10), 180, across(f, -10), 180, 0);
    fillRect(f, -5, 5, 200, 210, 15);
    outlineRect(f, -5, 5, 200, 210, 0);
    if (spinAngle == 180) {
        line(across(f, 18), 180, across(f, 18), 220, 15);
        line(across(f, 34), 200, across(f, 2), 200, 15);
    }
}

// Marine cross: a light-blue ribbon with blue stripes (grade 2 adds a red band), a grey clasp and
// a yellow cross with a red centre.
void drawMarineCross(const Figure& f, int grade) {
    fillRect(f, -20, 20, 115, 120, 14);
    line(across(f, 20), 120, across(f, -20), 120, 0);
    fillRect(f, -20, 20, 121, 150, 9);
    fillRect(f, 15, 20, 121, 150, 1);
    fillRect(f, -20, -15, 121, 150, 1);
    fillRect(f, 0, 5, 121, 150, 1);
    fillRect(f, -5, 0, 121, 150, 1);
    fillRect(f, -20, 20, 150, 155, 7);
    outlineRect(f, -20, 20, 150, 155, 0);
    fillRect(f, -2, 2, 155, 160, 7);
    fillRect(f, -5, 5, 160, 165, 14);
    fillRect(f, -2, 2, 160, 185, 14);
    fillRect(f, -5, 5, 185, 190, 14);
    fillRect(f, -15, 15, 172, 175, 14);
    fillRect(f, 15, 20, 170, 177, 14);
    fillRect(f, -20, -15, 170, 177, 14);
    fillRect(f, -4, 4, 170, 177, 4);
    if (grade == 2) {
        fillRect(f, -20, 20, 125, 130, 12);
        outlineRect(f, -20, 20, 125, 130, 4);
    }
}

// Order: a yellow ring, a light-blue cross with a blue inner cross and yellow tips.
void drawOrder(const Figure& f) {
    // The ring keeps its shape as the medal turns.
    platform::drawCircle(f.x, 111, 3, 14);
    platform::drawCircle(f.x, 111, 4, 14);
    fillRect(f, -5, 5, 115, 120, 14);
    fillRect(f, -5, 5, 120, 200, 9);
    fillRect(f, -30, 30, 140, 150, 9);
    fillRect(f, -2, 2, 130, 190, 1);
    fillRect(f, -25, 25, 143, 147, 1);
    fillRect(f, 31, 35, 140, 150, 14);
    fillRect(f, -35, -31, 140, 150, 14);
    fillRect(f, -5, 5, 200, 205, 14);
}

// Officer's insignia: a dark-grey board with a pointed end, a yellow triangle, a stripe per grade.
void drawInsignia(const Figure& f, int grade) {
    fillRect(f, -40, 40, 100, 190, 8);
    for (int k = 0; k <= 40; ++k) {
        const float kc = static_cast<float>(k) * f.c;
        line(f.x + kc, 190, f.x, 210, 8);
        line(f.x - kc, 190, f.x, 210, 8);
        line(f.x - kc / 4, 125, f.x, 115, 14);
        line(f.x + kc / 4, 125, f.x, 115, 14);
    }
    constexpr float kStripeTops[] = {155, 135, 175};
    const int stripes = grade >= 1 && grade <= 3 ? grade : 0;
    for (int i = 0; i < stripes; ++i) {
        const float top = kStripeTops[i];
        fillRect(f, -40, 40, top, top + 10, 14);
        outlineRect(f, -40, 40, top, top + 10, 0);
    }
}

}  // namespace

void drawMedal(int family, int grade, const CeremonyState& ceremony) {
    const Figure f{ceremony.medalX, ceremony.spinFactor};
    switch (family) {
        case 1:
            drawWings(f, grade);
            break;
        case 2:
            drawNavalCross(f, grade, ceremony.spinAngle);
            break;
        case 3:
            drawMarineCross(f, grade);
            break;
        case 4:
            drawOrder(f);
            break;
        case 5:
            drawInsignia(f, grade);
            break;
        default:
            break;  // an unknown family shows only the travelling black box
    }
}

}  // namespace ending
