#pragma once
// The credits: a turning warship sails along the horizon above the credits texts until a key.
#include <array>
#include <string_view>

#include "platform/game_texts.h"

namespace shell {

// Where the credits ship is: centre x, turn angle in degrees (never wrapped), frames held at the centre.
struct CreditsShip {
    int x = 0;
    float angle = 0;
    int pause = 0;
};

constexpr float kCreditsWaterline = 150;

// Where the credits texts stand (row, column); each may run to the last column.
struct CreditsLine {
    int row, column, colour;
    std::string_view platform::GameTexts::*text;
};
constexpr CreditsLine kCreditsLines[] = {
    {13, 34, 12, &platform::GameTexts::creditsTitle},
    {15, 30, 11, &platform::GameTexts::creditsRole},
    {16, 30, 15, &platform::GameTexts::creditsAuthor},
    {18, 30, 9, &platform::GameTexts::creditsMaker},
};

// Draws the texts and runs the frames on page 1, showing page 0; returns after a key press,
// which is discarded. Leaves the graphics screen set.
void runCreditsScreen(platform::Language language);

// One frame's motion: on by 4 pixels (held 76 frames at the centre), turn by 5 degrees, and back
// to the left edge after leaving the screen on the right.
void advanceCreditsShip(CreditsShip& ship);
// cos((angle + offset) degrees) for the offsets 0, 57, 75, 80, 90, 100, 105, 123.
std::array<float, 8> creditsCosines(float angle);
// The ship, turned as the cosines say, centred on x with its waterline on row y.
void drawCreditsShip(float x, float y, const std::array<float, 8>& c);

}  // namespace shell
