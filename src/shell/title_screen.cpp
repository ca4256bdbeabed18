/*
 * Paints a still picture of sky, sea, sun, ship and two words, then scatters short coloured bars
 * over the sea until a key arrives. The picture is built back to front, since later shapes paint
 * over earlier ones, and it is never redrawn. The letters are tables of pieces relative to a
 * corner, which one routine turns into filled boxes and another into lines. The only state carried
 * between bars is the last colour, held by the loop and passed through the colour rule.
 */
#include "shell/title_screen.h"

#include <cmath>
#include <span>

#include "platform/drawing.h"
#include "platform/keyboard.h"
#include "platform/random.h"
#include "platform/screen.h"

namespace shell {

namespace {

void drawSkySeaAndSun() {
    platform::fillBox(0, 0, 640, 196, 9);
    platform::fillBox(0, 196, 640, 350, 1);
    platform::drawCircle(100, 80, 25, 14);
    // The seed is the circle's centre, and the fill stops at the outline just drawn in the same
    // colour 14, so the circle must come first.
    platform::floodFill(100, 80, 14, 14);
}

}  // namespace

void drawTitleShip() {
    using platform::drawLine;
    using platform::fillBox;
    fillBox(250, 195, 450, 185, 8);
    drawLine(250, 180, 250, 195, 8);
    drawLine(220, 180, 250, 180, 8);
    drawLine(220, 180, 250, 195, 8);
    // The three lines above close a triangle in colour 8 that holds the fill. At column 235 its
    // slanted side is at row 187.5, so the seed at row 185 lies inside.
    platform::floodFill(235, 185, 8, 8);
    fillBox(280, 160, 340, 184, 7);
    fillBox(390, 170, 340, 184, 7);
    drawLine(250, 184, 450, 184, 0);
    // Blackens the triangle's top edge, so it must follow the fill, which needs that edge in
    // colour 8.
    drawLine(220, 180, 250, 180, 0);
    drawLine(280, 160, 340, 160, 0);
    drawLine(340, 160, 340, 184, 0);
    fillBox(300, 159, 315, 135, 15);
    fillBox(278, 155, 279, 183, 6);
    drawLine(279, 155, 279, 118, 6);
    fillBox(295, 124, 280, 118, 1);
    fillBox(390, 165, 391, 183, 6);
    drawLine(390, 165, 390, 160, 6);
    fillBox(406, 166, 391, 160, 1);
    fillBox(255, 183, 270, 178, 7);
    drawLine(263, 177, 270, 170, 0);
    drawLine(263, 177, 255, 170, 0);
    fillBox(430, 183, 445, 178, 7);
    drawLine(437, 177, 430, 170, 0);
    drawLine(437, 177, 445, 170, 0);
    drawLine(340, 160, 345, 155, 0);
    drawLine(340, 160, 335, 155, 0);
}

namespace {

// A piece of a letter, relative to the letter's top left corner.
struct Piece {
    int x1, y1, x2, y2;
};

// First title line: block letters of 5-pixel bars, 30 wide with 10 between, tops on row 50,
// each 5 pixels shorter than the one before, as if the word ran off into the distance.
constexpr Piece kBigM[] = {{0, 0, 4, 50},   {26, 0, 30, 50},  {5, 2, 9, 13},   {21, 2, 25, 13},
                           {9, 10, 13, 21}, {17, 10, 21, 21}, {12, 18, 18, 28}};
constexpr Piece kBigA[] = {{5, 0, 25, 4}, {0, 5, 4, 45}, {26, 5, 30, 45}, {5, 22, 25, 26}};
constexpr Piece kBigR[] = {{0, 0, 4, 40},    {5, 0, 25, 4},    {26, 5, 30, 16}, {5, 17, 25, 21},
                           {14, 22, 19, 27}, {19, 27, 25, 33}, {25, 33, 30, 40}};
constexpr Piece kBigV[] = {
    {0, 0, 4, 20}, {26, 0, 30, 20}, {5, 18, 10, 28}, {20, 18, 25, 28}, {10, 26, 20, 35}};
constexpr Piece kBigO[] = {{5, 0, 25, 4}, {5, 26, 25, 30}, {0, 5, 4, 25}, {26, 5, 30, 25}};

// Second title line: 1-pixel strokes, letters 20 wide and 30 tall with 5 between, from (320,90).
constexpr Piece kSmallL[] = {{0, 0, 0, 30}, {0, 30, 20, 30}};
constexpr Piece kSmallA[] = {{0, 30, 10, 0}, {10, 0, 20, 30}, {4, 18, 16, 18}};
constexpr Piece kSmallN[] = {{0, 30, 0, 0}, {0, 0, 20, 30}, {20, 30, 20, 0}};
constexpr Piece kSmallT[] = {{0, 0, 20, 0}, {10, 0, 10, 30}};
constexpr Piece kSmallI[] = {{10, 0, 10, 30}, {5, 0, 15, 0}, {5, 30, 15, 30}};
constexpr Piece kSmallC[] = {{20, 0, 4, 0}, {4, 0, 0, 4}, {0, 4, 0, 26}, {0, 26, 4, 30}, {4, 30, 20, 30}};

void drawBigLetter(std::span<const Piece> pieces, int left) {
    for (const Piece& p : pieces)
        platform::fillBox(static_cast<float>(left + p.x1), static_cast<float>(50 + p.y1),
                          static_cast<float>(left + p.x2), static_cast<float>(50 + p.y2), 15);
}

void drawSmallLetter(std::span<const Piece> pieces, int left) {
    for (const Piece& p : pieces)
        platform::drawLine(static_cast<float>(left + p.x1), static_cast<float>(90 + p.y1),
                           static_cast<float>(left + p.x2), static_cast<float>(90 + p.y2), 15);
}

void drawTitleWord() {
    const std::span<const Piece> big[] = {kBigM, kBigA, kBigR, kBigV, kBigO};
    // Left edges run 150, 190, 230, 270, 310, so the last letter ends at column 340.
    for (int i = 0; i < 5; ++i) drawBigLetter(big[i], 150 + 40 * i);
    const std::span<const Piece> small[] = {kSmallL, kSmallA, kSmallN, kSmallT, kSmallI, kSmallC, kSmallA};
    for (int i = 0; i < 7; ++i) drawSmallLetter(small[i], 320 + 25 * i);
}

}  // namespace

// Later rules override earlier ones: x = 42 gives 14 at y = 200 but 1 at y = 240. With x = 35 and
// y = 240 no rule applies and the previous colour returns.
int glintColour(int x, int y, int previousColour) {
    int colour = previousColour;
    if (x % 2 == 0) colour = 9;
    if (x % 3 == 0) colour = 1;
    if (y < 230 && x % 7 == 0) colour = 14;
    return colour;
}

void runTitleScreen() {
    // Draws on the page being shown, so each bar appears at once without a page copy.
    platform::setGraphicsMode(0, 0);
    drawSkySeaAndSun();
    drawTitleShip();
    drawTitleWord();

    // Original behaviour: the first bars are black until a colour rule applies, and a bar
    // that no rule covers keeps the colour of the one before it.
    int colour = 0;
    for (;;) {
        const int x = static_cast<int>(std::floor(640.0f * platform::randomUnit()));
        // Rows start at 196, where the sea begins; a unit value of 0.5 gives row 273.
        const int y = static_cast<int>(std::floor(154.0f * platform::randomUnit())) + 196;
        colour = glintColour(x, y, colour);
        platform::fillBox(static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + 40),
                          static_cast<float>(y), colour);
        // Tested after drawing, so at least one bar appears; the key that ends the loop is
        // consumed here.
        if (!platform::readKey().empty()) return;
    }
}

}  // namespace shell
