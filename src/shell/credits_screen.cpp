#include "shell/credits_screen.h"

#include <cmath>

#include "platform/drawing.h"
#include "platform/keyboard.h"
#include "platform/screen.h"

namespace shell {

namespace {

// Degrees to radians, in the game's single precision.
constexpr float kDegToRad = 0.017453294f;  // nearest to 3.141593 / 180
constexpr std::array<float, 8> kOffsets = {0, 57, 75, 80, 90, 100, 105, 123};

constexpr int kCentreX = 320;
constexpr int kHoldFrames = 75;  // held while the count is at most this: 76 frames in all
constexpr int kLeaveX = 680;

void printAt(int row, int column, int colour, std::string_view text) {
    platform::setColour(colour);
    platform::locate(row, column);
    platform::printText(text);
}

}  // namespace

void advanceCreditsShip(CreditsShip& ship) {
    if (ship.pause > kHoldFrames || ship.x != kCentreX) ship.x += 4;
    if (ship.x == kCentreX) ++ship.pause;
    ship.angle += 5;
    // The wrap comes before drawing, so no frame shows the ship at 680.
    if (ship.x == kLeaveX) {
        ship.x = 0;
        ship.pause = 0;
    }
}

std::array<float, 8> creditsCosines(float angle) {
    std::array<float, 8> c{};
    for (std::size_t i = 0; i < c.size(); ++i) c[i] = std::cos((angle + kOffsets[i]) * kDegToRad);
    return c;
}

void drawCreditsShip(float x, float y, const std::array<float, 8>& c) {
    using platform::drawBox;
    using platform::drawLine;
    using platform::fillBox;
    // Every point sits at a radius and angle around the ship's upright axis, seen from the side.
    const float c0 = c[0], c57 = c[1], c75 = c[2], c80 = c[3], c90 = c[4], c100 = c[5], c105 = c[6],
                c123 = c[7];
    // Hull: bow point and the corners of the hull block.
    drawLine(x - 105 * c90, y - 15, x - 80 * c100, y, 7);
    drawLine(x - 105 * c90, y - 15, x - 80 * c80, y, 7);
    drawLine(x - 105 * c90, y - 15, x - 80 * c80, y - 15, 7);
    drawLine(x - 105 * c90, y - 15, x - 80 * c100, y - 15, 7);
    drawBox(x - 80 * c100, y, x - 80 * c80, y - 15, 7);
    drawLine(x - 80 * c100, y - 10, x + 80 * c80, y - 10, 7);
    drawLine(x - 80 * c80, y - 10, x + 80 * c100, y - 10, 7);
    drawLine(x - 80 * c100, y, x + 80 * c80, y, 7);
    drawLine(x - 80 * c80, y, x + 80 * c100, y, 7);
    // Fore mast, its stays and flag.
    drawLine(x - 48 * c90, y - 25, x - 48 * c90, y - 60, 6);
    drawLine(x - 50 * c105, y - 25, x - 48 * c90, y - 55, 6);
    drawLine(x - 50 * c75, y - 25, x - 48 * c90, y - 55, 6);
    fillBox(x - 34 * c90, y - 55, x - 48 * c90, y - 60, 9);
    // Superstructure.
    drawBox(x - 50 * c75, y - 10, x - 50 * c105, y - 25, 7);
    drawBox(x - 30 * c90, y - 25, x - 20 * c90, y - 45, 15);
    drawLine(x - 14 * c0, y - 25, x - 50 * c75, y - 25, 7);
    drawLine(x + 14 * c0, y - 25, x - 50 * c105, y - 25, 7);
    drawBox(x - 14 * c0, y - 10, x + 14 * c0, y - 25, 7);
    drawLine(x - 14 * c0, y - 18, x + 14 * c0, y - 18, 7);
    drawLine(x + 14 * c0, y - 18, x + 25 * c57, y - 18, 7);
    drawLine(x - 14 * c0, y - 18, x + 25 * c123, y - 18, 7);
    drawLine(x + 25 * c123, y - 18, x + 25 * c123, y - 10, 7);
    drawLine(x + 25 * c57, y - 18, x + 25 * c57, y - 10, 7);
    drawLine(x + 25 * c123, y - 18, x + 25 * c57, y - 18, 7);
    // Aft mast, its stays and flag.
    drawLine(x + 21 * c90, y - 18, x + 21 * c90, y - 45, 6);
    drawLine(x + 25 * c57, y - 18, x + 21 * c90, y - 40, 6);
    drawLine(x + 25 * c123, y - 18, x + 21 * c90, y - 40, 6);
    fillBox(x + 21 * c90, y - 45, x + 34 * c90, y - 40, 9);
    // Stern block.
    drawBox(x + 80 * c100, y - 10, x + 80 * c80, y, 7);
}

void runCreditsScreen(platform::Language language) {
    platform::setGraphicsMode(1, 0);
    // The texts stand below the strip the frames clear, so they are written once.
    const platform::GameTexts& texts = platform::gameTexts(language);
    for (const CreditsLine& line : kCreditsLines)
        printAt(line.row, line.column, line.colour, texts.*line.text);

    const float y = kCreditsWaterline;
    CreditsShip ship;
    for (;;) {
        platform::fillBox(0, 0, 640, y + 1, 0);
        platform::drawLine(0, y, 640, y, 9);
        advanceCreditsShip(ship);
        drawCreditsShip(static_cast<float>(ship.x), y, creditsCosines(ship.angle));
        // Drawn on the hidden page and copied whole, so no half-drawn ship is ever seen.
        platform::copyPage(1, 0);
        if (!platform::readKey().empty()) return;
    }
}

}  // namespace shell
