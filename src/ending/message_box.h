#pragma once
// The message box each outcome screen opens with, and the wait for ESC that follows it.
#include <array>
#include <span>
#include <string_view>

namespace ending {

// Where a line of a box starts; its words come from the game's texts.
struct BoxLine {
    int row = 0;
    int column = 0;
};

struct MessageBox {
    float x1, y1, x2, y2;  // outline corners, colour 12
    std::array<BoxLine, 3> lines;
    int lineCount;
};

constexpr MessageBox kMissionCompleteBox = {198, 185, 425, 135, {{{11, 31}, {12, 28}, {13, 33}}}, 3};
constexpr MessageBox kCapturedBox = {198, 170, 425, 135, {{{11, 26}, {12, 27}}}, 2};
constexpr MessageBox kSunkBox = {200, 170, 425, 135, {{{11, 28}, {12, 27}}}, 2};

// Draws on the active page, texts[i] on line i; the text prints in currentColour as the battle left it.
void drawMessageBox(const MessageBox& box, std::span<const std::string_view> texts);

// Reads keys until ESC; every other key is taken and dropped.
void waitForEscape();

}  // namespace ending
