// The help screen: a framed list of the battle keys.
#include "battle/help_screen.h"

#include <array>
#include <string>

#include "platform/keyboard.h"
#include "platform/screen.h"

namespace battle {

namespace {

struct HelpLine {
    int row;
    int column;
    int colour;
    const char* text;
};

std::string repeated(const char* piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += piece;
    }
    return out;
}

// Codes 24 to 27 print as the arrows of the cursor keys.
constexpr std::array<HelpLine, 10> kHelpLines = {{
    {6, 17, 11, "Instrucciones"},
    {8, 15, 15, "\x18 = Mueve la mira hacia arriba"},
    {9, 15, 15, "\x19 = Mueve la mira hacia abajo "},
    {10, 15, 15, "\x1a = Mueve la mira a la derecha"},
    {11, 15, 15, "\x1b = Mueve la mira a la izquierda"},
    {12, 15, 15, "<ESPACIO> = Dispara"},
    {13, 15, 15, "Z = Rota la cámara hacia la izquierda"},
    {14, 15, 15, "C = Rota la cámara hacia la derecha"},
    {15, 15, 15, "<ESC> = Sale"},
    {16, 15, 15, "F1 = Muestra ésta pantalla de ayuda"},
}};

}  // namespace

void showHelp() {
    platform::setGraphicsMode(0, 0);

    // The frame prints blanks inside, so the battle picture behind it goes black.
    platform::setColour(12);
    platform::locate(5, 12);
    platform::printText("┌" + repeated("─", 50) + "┐", true);
    const std::string side = "│" + std::string(50, ' ') + "│";
    for (int row = 6; row <= 19; ++row) {
        platform::locate(row, 12);
        platform::printText(side, true);
    }
    platform::locate(20, 12);
    platform::printText("└" + repeated("─", 50) + "┘", true);

    int colour = 12;
    for (const HelpLine& line : kHelpLines) {
        if (line.colour != colour) {
            colour = line.colour;
            platform::setColour(colour);
        }
        platform::locate(line.row, line.column);
        platform::printText(line.text, true);
    }
    // Original behaviour: the closing line leaves 9 as the current colour for the next frame.
    platform::setColour(9);
    platform::locate(18, 17);
    platform::printText("presione cualquier tecla para salir", true);

    while (platform::readKey().empty()) {
    }
    platform::setGraphicsMode(1, 0);
}

}  // namespace battle
