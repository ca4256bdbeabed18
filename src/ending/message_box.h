#pragma once
// The message box each outcome screen opens with, and the wait for ESC that follows it.
#include <array>

namespace ending {

struct BoxLine {
    int row = 0;
    int column = 0;
    const char* text = "";
};

struct MessageBox {
    float x1, y1, x2, y2;  // outline corners, colour 12
    std::array<BoxLine, 3> lines;
    int lineCount;
};

// The blanks in front of "Presiona <ESC>" centre it under the line above; they are printed too.
constexpr MessageBox kMissionCompleteBox = {
    198,
    185,
    425,
    135,
    {{{11, 31, "¡Misión Completada!"}, {12, 28, "Has recibido una medalla"}, {13, 33, "Presiona <ESC>"}}},
    3};
constexpr MessageBox kCapturedBox = {
    198, 170, 425, 135, {{{11, 26, "¡Tu barco ha sido capturado!"}, {12, 27, "       Presiona <ESC>"}}}, 2};
constexpr MessageBox kSunkBox = {
    200, 170, 425, 135, {{{11, 28, "¡Tu barco ha sido hundido!"}, {12, 27, "      Presiona <ESC>"}}}, 2};

// Draws on the active page; the text prints in currentColour as the battle left it.
void drawMessageBox(const MessageBox& box);

// Reads keys until ESC; every other key is taken and dropped.
void waitForEscape();

}  // namespace ending
