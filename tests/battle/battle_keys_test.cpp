// The key-text tests at the end of a frame: table order, exact case, pause and help screens.
#include <gtest/gtest.h>

#include <string>

#include "battle/battle_keys.h"
#include "battle/hidden_keys.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "support/ending_fixture.h"

namespace {

using battle::FrameOutcome;
using endingtest::EndingTest;

// Builds the two-character text of an extended key: a NUL, then the code. The braces list the
// characters one by one, because a string made from a plain literal would end at the leading NUL
// and come out empty.
std::string extended(char code) { return std::string{'\0', code}; }

// The battle's keys, which the game's own name for the step calls handleMenuKeys.
class BattleKeysTest : public EndingTest {};

// Runs every case through one shared state. Only the two hidden keys may change the objects or the
// progress, and only ESC may end the battle.
TEST_F(BattleKeysTest, KeysThatNeedNoScreen) {
    struct Case {
        const char* name;
        std::string key;
        FrameOutcome outcome;
        float objectShape;  // every fixed object afterwards
        float progress;
    };
    const Case cases[] = {
        {"ESC gives up", "\x1b", FrameOutcome::Captured, 3, 50},
        {"hidden shape key", extended(battle::kHiddenShapeKey), FrameOutcome::Continue, 8, 50},
        {"hidden progress key", extended(battle::kHiddenProgressKey), FrameOutcome::Continue, 3, 199},
        {"no key", "", FrameOutcome::Continue, 3, 50},
        {"space fires elsewhere", " ", FrameOutcome::Continue, 3, 50},
        // Whole texts only: the bare code letters of the hidden keys are ordinary keys.
        {"letter C", std::string(1, battle::kHiddenShapeKey), FrameOutcome::Continue, 3, 50},
        {"letter D", std::string(1, battle::kHiddenProgressKey), FrameOutcome::Continue, 3, 50},
        {"F2", extended(60), FrameOutcome::Continue, 3, 50},
        {"ESC twice in one text", "\x1b\x1b", FrameOutcome::Continue, 3, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Start values are restored for each case, since the hidden keys leave 8 in the shapes and
        // 199 in the progress, which would spoil the cases after them.
        for (int j = 1; j <= 4; ++j) state.object[j].shape = 3;
        state.missionProgress = 50;
        state.keyText = c.key;
        // A value no case uses, so the check below proves that lastKey is written even when the
        // key text is empty.
        state.lastKey = "stale";
        EXPECT_EQ(battle::handleMenuKeys(state), c.outcome);
        EXPECT_EQ(state.lastKey, c.key);
        for (int j = 1; j <= 4; ++j) EXPECT_EQ(state.object[j].shape, c.objectShape) << "object " << j;
        EXPECT_EQ(state.missionProgress, c.progress);
        // Whatever the key did, drawing must still go to page 1 while page 0 is on display.
        EXPECT_EQ(platform::display().activePage, 1);
        EXPECT_EQ(platform::display().visiblePage, 0);
    }
}

TEST_F(BattleKeysTest, HiddenShapeKeyNeedsAnEighthVehicle) {
    // Gives the objects shapes 0, 1, 2 and 3, so an unwanted change to any one of them shows.
    for (int j = 1; j <= 4; ++j) state.object[j].shape = static_cast<float>(j - 1);  // object 1 has none
    state.keyText = extended(battle::kHiddenShapeKey);

    // The shape list is indexed from 1 and holds one entry more than the count: with 7 vehicles
    // the last valid index is 7, so shape 8 must not be given out.
    state.vehicleCount = 7;
    state.vehicleShapes.assign(8, "");
    battle::handleMenuKeys(state);
    for (int j = 1; j <= 4; ++j)
        EXPECT_EQ(state.object[j].shape, static_cast<float>(j - 1)) << "object " << j;

    // With 8 vehicles index 8 exists, and the same key text, still in the state, now sets all four
    // objects, including object 1, which had shape 0.
    state.vehicleCount = 8;
    state.vehicleShapes.assign(9, "");
    battle::handleMenuKeys(state);
    for (int j = 1; j <= 4; ++j) EXPECT_EQ(state.object[j].shape, 8) << "object " << j;
}

TEST_F(BattleKeysTest, BothCasesOfPPauseAndTheKeyThatEndsThePauseIsTaken) {
    for (const char* key : {"p", "P"}) {
        SCOPED_TRACE(key);
        // Drops whatever the first pass left in the keyboard, so the second pass reads only its
        // own script.
        platform::resetKeyboard();
        // The script's p is the key that ends the pause; the one that starts it goes straight into
        // keyText. The closing wait keeps the script from running out, which would end the
        // program.
        useScript("key p\nkey x\nwait 100\n");
        state.keyText = key;
        EXPECT_EQ(battle::handleMenuKeys(state), FrameOutcome::Continue);
        // The "p" that ended the pause is gone; the next frame reads the key after it.
        EXPECT_EQ(platform::readKey(), "x");
        // The offset counts from 0, so the word starts in column 38. Taking it as a byte offset
        // works because the text before it on the row has one byte per character.
        EXPECT_EQ(testsupport::textRow(11).substr(37, 5), "Pausa");
        EXPECT_EQ(platform::display().activePage, 1);
        EXPECT_EQ(platform::display().visiblePage, 0);
    }
}

TEST_F(BattleKeysTest, PauseDrawsItsBoxOnThePageOnDisplayInTheCurrentColour) {
    paintBattlePicture(2);
    useScript("key F1\nwait 100\n");  // an extended key ends the pause too
    state.keyText = "p";
    battle::handleMenuKeys(state);

    EXPECT_EQ(testsupport::pixel(0, 290, 160), 12);
    EXPECT_EQ(testsupport::pixel(0, 350, 135), 12);
    EXPECT_EQ(testsupport::pixel(0, 320, 135), 12);
    EXPECT_EQ(testsupport::pixel(1, 290, 160), 2) << "the frame being drawn stays untouched";
    // The cell array is row by row from 0: row 11, column 38 is at 10 * kTextColumns + 37.
    const auto& cell = platform::textOnDisplay()[10 * platform::kTextColumns + 37];
    EXPECT_EQ(cell.character, 'P');
    EXPECT_EQ(cell.foreground, 7);
    // The box is drawn in 12, yet the current colour is still 7 afterwards, the colour the word
    // was written in.
    EXPECT_EQ(platform::display().currentColour, 7);
}

TEST_F(BattleKeysTest, HelpScreenTextsAndColours) {
    paintBattlePicture(2);
    useScript("key F1\nkey x\nwait 100\n");  // F1 closes the help screen; it does not open it again
    state.keyText = extended(59);
    EXPECT_EQ(battle::handleMenuKeys(state), FrameOutcome::Continue);
    EXPECT_EQ(platform::readKey(), "x");

    // Row and column count from 1; the colour is that of the line's first character.
    struct Line {
        int row;
        int column;
        int colour;
        std::string text;
    };
    std::string rule;
    // Appended piece by piece because the box character takes several bytes in UTF-8, and
    // std::string's repeat constructor repeats a single char only. With its two corners the rule
    // covers columns 12 to 63, where row 19 expects the right border.
    for (int i = 0; i < 50; ++i) rule += "─";
    const Line lines[] = {
        {5, 12, 12, "┌" + rule + "┐"},
        {6, 12, 12, "│"},
        {6, 17, 11, "Instrucciones"},
        {7, 12, 12, "│" + std::string(50, ' ') + "│"},
        {8, 15, 15, "↑ = Mueve la mira hacia arriba"},
        {9, 15, 15, "↓ = Mueve la mira hacia abajo "},
        {10, 15, 15, "→ = Mueve la mira a la derecha"},
        {11, 15, 15, "← = Mueve la mira a la izquierda"},
        {12, 15, 15, "<ESPACIO> = Dispara"},
        {13, 15, 15, "Z = Rota la cámara hacia la izquierda"},
        {14, 15, 15, "C = Rota la cámara hacia la derecha"},
        {15, 15, 15, "<ESC> = Sale"},
        {16, 15, 15, "F1 = Muestra ésta pantalla de ayuda"},
        {17, 12, 12, "│" + std::string(50, ' ') + "│"},
        {18, 17, 9, "presione cualquier tecla para salir"},
        {19, 63, 12, "│"},
        {20, 12, 12, "└" + rule + "┘"},
    };
    const auto& cells = platform::textOnDisplay();
    for (const Line& line : lines) {
        SCOPED_TRACE(line.text);
        const std::string row = testsupport::textRow(line.row);
        // textRow is UTF-8: find the column by counting characters.
        std::size_t byte = 0;
        // Steps over one whole character per column by skipping UTF-8 continuation bytes
        // (10xxxxxx). On row 6, eleven blanks and a three-byte border put column 17 at byte 18,
        // not 16.
        for (int col = 1; col < line.column; ++col) {
            do ++byte;
            while (byte < row.size() && (static_cast<unsigned char>(row[byte]) & 0xC0) == 0x80);
        }
        EXPECT_EQ(row.substr(byte, line.text.size()), line.text);
        const auto& cell = cells[(line.row - 1) * platform::kTextColumns + (line.column - 1)];
        EXPECT_EQ(cell.foreground, line.colour);
    }
    // Blanks inside the frame hide the battle picture; outside it stays.
    EXPECT_EQ(testsupport::pixel(0, 100, 200), 0);
    EXPECT_EQ(testsupport::pixel(0, 80, 100), 2);
    EXPECT_EQ(testsupport::pixel(0, 510, 100), 2);
    // 9 is the colour of the prompt on row 18, not the 12 of the border rows below it, so code
    // that draws after the help screen must set its own colour.
    EXPECT_EQ(platform::display().currentColour, 9);
    EXPECT_EQ(platform::display().activePage, 1);
    EXPECT_EQ(platform::display().visiblePage, 0);
}

}  // namespace
