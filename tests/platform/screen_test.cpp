/*
 * Checks the screen's text and graphics modes: printing, scrolling, colours, page switching and
 * copying. The tests drive it through free functions that share one state, read back through
 * display(): the cursor, the colours, the active and visible pages, and the pixels and text cells
 * of each page. Printing and drawing go to the active page, while textRow and cellOnDisplay look
 * at the one on show, so text printed on a hidden page must be copied before they can see it. Rows
 * and columns count from 1, but cells and pixels are stored from 0.
 */
#include "platform/screen.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/drawing.h"
#include "platform/errors.h"
#include "platform/glyphs.h"
#include "support/headless_fixture.h"

namespace {

using platform::display;
using testsupport::pixel;
using testsupport::textRow;

using ScreenTest = testsupport::HeadlessTest;

// Cells lie row by row, 80 to a row: (1, 1) is index 0 and (25, 80) is 24 * 80 + 79 = 1999.
// Nothing checks the range, so the caller must stay within the screen.
const platform::TextCell& cellOnDisplay(int row, int column) {
    return platform::textOnDisplay()[static_cast<std::size_t>((row - 1) * 80 + column - 1)];
}

// True when the 8x14 cell at (row, column) of `pixels` shows `code` in `fg` on `bg`.
bool cellShows(const platform::PagePixels& pixels, int row, int column, int code, int fg, int bg) {
    const platform::Glyph& glyph = platform::kGlyphs[static_cast<std::size_t>(code)];
    for (int r = 0; r < 14; ++r)
        for (int c = 0; c < 8; ++c) {
            // The leftmost pixel of a glyph row is its top bit: c = 0 tests 0x80 and c = 7 tests
            // 0x01.
            const int want = (glyph[static_cast<std::size_t>(r)] & (0x80 >> c)) ? fg : bg;
            // Cell (2, 3) starts at x = 16, y = 14; 80 columns of 8 and 25 rows of 14 fill the
            // 640x350 page exactly.
            const int x = (column - 1) * 8 + c, y = (row - 1) * 14 + r;
            if (pixels[static_cast<std::size_t>(y * 640 + x)] != want) return false;
        }
    return true;
}

TEST_F(ScreenTest, GlyphsOfTheCharactersTheGamePrintsAreNotBlank) {
    // The loop variable is unsigned so that codes above 127 can index the glyph table; as a signed
    // char, 0xad would become -83.
    for (unsigned char code : std::string("AZaz09!"
                                          "\xad\xa8\xa0\x82\xa1\xa2\xa3\xa4\xa5\x81\xb0\xb1\xb2\xc4\xb3\xda"
                                          "\xbf\xc0\xd9\xcd\xba\xc9\xbb\xc8\xbc\xdb\x18\x19\x1a\x1b")) {
        int bits = 0;
        for (auto row : platform::kGlyphs[code]) bits += row;
        EXPECT_GT(bits, 0) << "code " << int(code);
    }
}

TEST_F(ScreenTest, TextOnTheGraphicsScreenFillsItsCellsAndIsRecorded) {
    platform::setGraphicsMode(1, 0);
    // Filling the page with 4 first makes the cell background visible: the glyphs must paint their
    // own 0 over it. The 3 passed to setColour as background does not show in graphics mode,
    // neither in the pixels nor in the recorded cells.
    platform::fillBox(0, 0, 639, 349, 4);
    platform::setColour(14, 3);
    platform::locate(2, 3);
    // UTF-8 in, code page 437 on the screen; 24-27 print as the arrows.
    platform::printText("¡A\x18\x19\x1a\x1b");
    const platform::PagePixels& page = display().pages[1].pixels;
    const int codes[] = {173, 'A', 24, 25, 26, 27};
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(cellShows(page, 2, 3 + i, codes[i], 14, 0)) << i;
        const platform::TextCell& cell = display().pages[1].text[static_cast<std::size_t>(80 + 2 + i)];
        EXPECT_EQ(cell.character, codes[i]);
        EXPECT_EQ(cell.foreground, 14);
        EXPECT_EQ(cell.background, 0);
    }
    EXPECT_EQ(pixel(1, 0, 0), 4) << "the rest of the page is untouched";
    EXPECT_EQ(display().cursorRow, 2);
    // The cursor moves by characters, not bytes: the text is 7 bytes of UTF-8 but 6 characters, so
    // it goes from column 3 to 9.
    EXPECT_EQ(display().cursorColumn, 9);
    EXPECT_EQ(display().currentColour, 14);

    // Page 0 is on display: nothing printed there.
    EXPECT_EQ(textRow(2), std::string(80, ' '));
    // Other drawing leaves the recorded text; copying carries it with the pixels.
    platform::fillBox(0, 0, 639, 349, 2);
    platform::copyPage(1, 0);
    EXPECT_TRUE(textRow(2).starts_with("  ¡A↑↓→← ")) << textRow(2);
    EXPECT_EQ(pixel(0, 0, 0), 2);
    EXPECT_EQ(cellOnDisplay(2, 4).foreground, 14);
    EXPECT_EQ(cellOnDisplay(1, 1).foreground, 0) << "cells never printed on are blank and colour 0";
}

TEST_F(ScreenTest, ModeAndPageChanges) {
    platform::setGraphicsMode(0, 0);
    platform::fillBox(0, 0, 10, 10, 9);
    platform::setColour(5);
    platform::locate(3, 3);
    platform::printText("x");
    // Within graphics mode: nothing cleared, colours kept.
    platform::setGraphicsMode(1, 0);
    EXPECT_EQ(pixel(0, 5, 5), 9);
    EXPECT_EQ(display().currentColour, 5);
    EXPECT_EQ(display().activePage, 1);
    EXPECT_EQ(display().visiblePage, 0);
    platform::setGraphicsMode(0);
    EXPECT_EQ(display().visiblePage, 0);
    // From text mode: both pages cleared, text cells too.
    platform::setTextMode();
    platform::setGraphicsMode(1, 1);
    EXPECT_EQ(pixel(0, 5, 5), 0);
    // This index is cell (3, 3), where the "x" was printed. Page 0 is checked although page 1 is
    // the active one now, so clearing only the active page would fail here.
    EXPECT_EQ(display().pages[0].text[2 * 80 + 2].character, ' ');
}

TEST_F(ScreenTest, TextScreenRendersCellsWithTheirColours) {
    platform::setColour(9, 1);
    // Clearing fills every cell with the current background, which is why cell (1, 1), never
    // printed on, is expected with background 1 below.
    platform::clearScreen();
    platform::locate(25, 80);
    platform::printText("Z");
    platform::PagePixels picture{};
    platform::renderDisplay(picture);
    EXPECT_TRUE(cellShows(picture, 1, 1, ' ', 9, 1));
    EXPECT_TRUE(cellShows(picture, 25, 80, 'Z', 9, 1));
    EXPECT_EQ(cellOnDisplay(25, 80).character, 'Z');
    EXPECT_EQ(cellOnDisplay(1, 1).background, 1);
    // Only what follows the last cell scrolls the screen.
    platform::printText("!");
    EXPECT_EQ(cellOnDisplay(24, 80).character, 'Z');
    EXPECT_EQ(cellOnDisplay(25, 1).character, '!');
}

TEST_F(ScreenTest, LineEndHappensOnceForATextEndingInColumn80) {
    const std::string full(80, '=');
    platform::locate(1, 1);
    // The second argument asks for a line end after the text. Filling column 80 and ending the
    // line must together move down one row only: 23 texts from row 1 leave the cursor on row 24,
    // where a double step would leave blank rows and scroll.
    for (int i = 0; i < 23; ++i) platform::printText(full, true);
    EXPECT_EQ(display().cursorRow, 24);
    EXPECT_EQ(display().cursorColumn, 1);
    EXPECT_EQ(textRow(23), full);
    EXPECT_EQ(textRow(24), std::string(80, ' '));

    platform::locate(5, 78);
    platform::printText("abcde", true);  // wraps after "abc", then one line end
    EXPECT_EQ(textRow(5).substr(77), "abc");
    // The "=" is left over from the rows filled above: neither wrapping nor the line end blanks
    // the rest of a row.
    EXPECT_EQ(textRow(6).substr(0, 3), "de=");
    EXPECT_EQ(display().cursorRow, 7);
    EXPECT_EQ(display().cursorColumn, 1);

    platform::locate(8, 10);
    platform::printText("", true);
    EXPECT_EQ(display().cursorRow, 9);
}

TEST_F(ScreenTest, PrintingPastRow25ScrollsUp) {
    platform::setGraphicsMode(0, 0);
    platform::locate(1, 1);
    platform::printText("top", true);
    platform::locate(25, 1);
    // The text goes on row 25 and its line end scrolls by one: "top" leaves the screen, "bottom"
    // moves to row 24, and the cursor stays on a blank row 25.
    platform::printText("bottom", true);
    EXPECT_EQ(textRow(1).substr(0, 3), "   ");
    EXPECT_EQ(textRow(24).substr(0, 6), "bottom");
    EXPECT_EQ(textRow(25), std::string(80, ' '));
    EXPECT_EQ(display().cursorRow, 25);
    EXPECT_TRUE(cellShows(display().pages[0].pixels, 24, 1, 'b', 15, 0)) << "pixels scroll with the text";
}

TEST_F(ScreenTest, OutOfRangeArgumentsAreIllegal) {
    using Call = void (*)();
    // The lambdas capture nothing, so they convert to plain function pointers. The values lie just
    // outside a range, such as rows 0 and 26 around 1 to 25, or colours -1 and 16 around 0 to 15.
    const Call calls[] = {
        [] { platform::locate(0, 1); },           [] { platform::locate(26, 1); },
        [] { platform::locate(1, 0); },           [] { platform::locate(1, 81); },
        [] { platform::setColour(16); },          [] { platform::setColour(-1); },
        [] { platform::setColour(7, 16); },       [] { platform::setGraphicsMode(2); },
        [] { platform::setGraphicsMode(0, -1); }, [] { platform::copyPage(0, 2); },
    };
    for (std::size_t i = 0; i < std::size(calls); ++i) {
        try {
            calls[i]();
            ADD_FAILURE() << "call " << i << " was accepted";
        } catch (const platform::RuntimeError& e) {
            EXPECT_EQ(e.message(), "Illegal function call") << i;
        }
    }
}

TEST_F(ScreenTest, GenerationGrowsWithEveryChangeOnDisplay) {
    std::uint64_t seen = display().generation;
    // Each call compares with the count seen by the previous call and then moves that mark, so a
    // check covers only the step just before it.
    auto grew = [&] {
        const bool g = display().generation > seen;
        seen = display().generation;
        return g;
    };
    platform::printText("a");
    EXPECT_TRUE(grew());
    platform::setGraphicsMode(1, 0);
    EXPECT_TRUE(grew());
    // Page 1 is active and page 0 is on show, yet the count must grow: it may rise for drawing on
    // a hidden page too.
    platform::drawLine(0, 0, 5, 5, 1);
    EXPECT_TRUE(grew());
    platform::copyPage(1, 0);
    EXPECT_TRUE(grew());
    platform::clearScreen();
    EXPECT_TRUE(grew());
}

TEST_F(ScreenTest, CopyOntoTheVisiblePageIsAFrameShown) {
    platform::setGraphicsMode(1, 0);
    const double before = host().now();
    platform::copyPage(1, 0);
    EXPECT_NEAR(host().now() - before, 1.0 / 24, 1e-9);
    platform::copyPage(0, 1);  // not the page on display
    // Still measured from the first reading, so the total staying at 1/24 second means that the
    // second copy took no time.
    EXPECT_NEAR(host().now() - before, 1.0 / 24, 1e-9);
}

}  // namespace
