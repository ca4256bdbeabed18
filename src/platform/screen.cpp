/*
 * Holds the one in-memory display state and carries out mode changes, text printing, scrolling,
 * page copies and the rendering of the picture. Writing goes to the text screen or the active
 * graphics page, while rendering reads the text screen or the visible page, so a picture can be
 * built unseen and then shown by copyPage. Writers also record the pixel rows they touch, and
 * takeRowsChanged hands those to a host so that it redraws only them. The cursor and wrapPending
 * belong together: whatever places the cursor afresh must also clear the pending wrap.
 */
#include "platform/screen.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/cp437.h"
#include "platform/display_internal.h"
#include "platform/errors.h"
#include "platform/glyphs.h"
#include "platform/host.h"
#include "platform/shape_strings.h"

namespace platform {

namespace {

// A cell of a graphics page where nothing was printed: blank and colour 0 (what a text dump shows).
constexpr TextCell kBlankGraphicsCell{' ', 0, 0};

// The text screen keeps TextCell's own defaults (colour 7 on 0), but page cells must be refilled
// because an unprinted graphics cell counts as colour 0.
Display powerOnDisplay() {
    Display d;
    for (GraphicsPage& page : d.pages) page.text.fill(kBlankGraphicsCell);
    return d;
}

}  // namespace

Display displayState = powerOnDisplay();
DrawingRecord drawingRecord;

namespace {

Display& g = displayState;
// A character went into column 80: the cursor moves on to the next row only when more follows,
// so that the last cell of row 25 can be written without scrolling the screen.
bool wrapPending = false;

void changed() { ++g.generation; }

// Callers run these checks before writing to the state, so a refused argument leaves the display
// as it was.
void checkColour(int colour) {
    if (colour < 0 || colour > 15) illegalFunctionCall();
}

void checkPage(int page) {
    if (page < 0 || page > 1) illegalFunctionCall();
}

void clearPage(GraphicsPage& page) {
    page.pixels.fill(0);
    page.text.fill(kBlankGraphicsCell);
}

// The text screen's character rows first to last (1-based) changed.
void noteTextRows(int first, int last) {
    // Character rows are 1-based and pixel rows 0-based: row 2 alone gives pixel rows 14 to 27.
    g.textRowsDrawn.add((first - 1) * kCellHeight, last * kCellHeight - 1);
}

TextCells& activeCells() {
    return g.mode == ScreenMode::Text ? g.textScreen : g.pages[static_cast<std::size_t>(g.activePage)].text;
}

// Blank cells take the current colours, so clearing after a change of background paints the whole
// screen in it.
void blankTextScreen() {
    noteTextRows(1, kTextRows);
    g.textScreen.fill(TextCell{' ', static_cast<std::uint8_t>(g.textForeground),
                               static_cast<std::uint8_t>(g.textBackground)});
}

// Row and column are 1-based and not checked here; callers must keep them within 25 and 80. Row 2,
// column 3 starts at x 16, y 14, which is index 14 * 640 + 16 = 8976.
void drawGlyph(PagePixels& pixels, int row, int column, std::uint8_t character, std::uint8_t foreground,
               std::uint8_t background) {
    const Glyph& glyph = kGlyphs[character];
    const int x0 = (column - 1) * kCellWidth;
    const int y0 = (row - 1) * kCellHeight;
    for (int r = 0; r < kCellHeight; ++r) {
        std::uint8_t* line = &pixels[static_cast<std::size_t>((y0 + r) * kScreenWidth + x0)];
        const std::uint8_t bits = glyph[static_cast<std::size_t>(r)];
        // The highest bit of a glyph byte is the leftmost pixel. Clear bits are painted too, so
        // whatever was in the cell is replaced.
        for (int c = 0; c < kCellWidth; ++c) line[c] = (bits & (0x80 >> c)) ? foreground : background;
    }
}

// Moves everything on the screen being written one text row up; the new bottom row is blank.
void scrollUp() {
    TextCells& cells = activeCells();
    // Source and target overlap, hence memmove: rows 2 to 25 (1920 cells) land on rows 1 to 24.
    std::memmove(&cells[0], &cells[kTextColumns], sizeof(TextCell) * kTextColumns * (kTextRows - 1));
    TextCell blank = kBlankGraphicsCell;
    if (g.mode == ScreenMode::Text)
        blank = TextCell{' ', static_cast<std::uint8_t>(g.textForeground),
                         static_cast<std::uint8_t>(g.textBackground)};
    std::fill(cells.end() - kTextColumns, cells.end(), blank);
    if (g.mode == ScreenMode::Text) noteTextRows(1, kTextRows);
    if (g.mode == ScreenMode::Graphics) {
        noteRowsDrawn(0, kScreenHeight - 1);
        PagePixels& pixels = g.pages[static_cast<std::size_t>(g.activePage)].pixels;
        // One text row is 640 * 14 = 8960 bytes, and 25 of them fill the 350 pixel rows exactly,
        // so no strip is left over below.
        const std::size_t rowBytes = static_cast<std::size_t>(kScreenWidth) * kCellHeight;
        std::memmove(&pixels[0], &pixels[rowBytes], pixels.size() - rowBytes);
        std::fill(pixels.end() - static_cast<std::ptrdiff_t>(rowBytes), pixels.end(), std::uint8_t{0});
    }
}

// On row 25 the cursor stays where it is and the contents move up instead.
void newLine() {
    wrapPending = false;
    g.cursorColumn = 1;
    if (g.cursorRow == kTextRows)
        scrollUp();
    else
        ++g.cursorRow;
}

// Writes the cell at the cursor without moving it; printText advances. In graphics mode the
// character is kept beside its pixels so that the page's text can still be read back.
void putCharacter(std::uint8_t character) {
    TextCell cell;
    cell.character = character;
    if (g.mode == ScreenMode::Text) {
        cell.foreground = static_cast<std::uint8_t>(g.textForeground);
        cell.background = static_cast<std::uint8_t>(g.textBackground);
        noteTextRows(g.cursorRow, g.cursorRow);
    } else {
        // On the graphics screen a character paints its whole cell: glyph on colour 0.
        cell.foreground = static_cast<std::uint8_t>(g.currentColour);
        cell.background = 0;
        noteRowsDrawn((g.cursorRow - 1) * kCellHeight, g.cursorRow * kCellHeight - 1);
        drawGlyph(g.pages[static_cast<std::size_t>(g.activePage)].pixels, g.cursorRow, g.cursorColumn,
                  character, cell.foreground, 0);
    }
    activeCells()[static_cast<std::size_t>((g.cursorRow - 1) * kTextColumns + (g.cursorColumn - 1))] = cell;
}

}  // namespace

const Display& display() { return g; }

void resetDisplay() {
    // The counter survives the reset and still grows, so a reader comparing generations notices
    // the change. The fresh rowsTakenFrom of -1 makes the next takeRowsChanged report every row.
    const std::uint64_t generation = g.generation;
    g = powerOnDisplay();
    wrapPending = false;
    g.generation = generation + 1;
}

void setTextMode() {
    // Already in text mode, nothing is cleared and the cursor and colours stay. On a real switch
    // the colours must be set before blankTextScreen, which fills with them.
    if (g.mode != ScreenMode::Text) {
        g.mode = ScreenMode::Text;
        g.textForeground = 7;
        g.textBackground = 0;
        blankTextScreen();
        g.cursorRow = 1;
        g.cursorColumn = 1;
        wrapPending = false;
    }
    changed();
}

void setGraphicsMode(int activePage, int visiblePage) {
    checkPage(activePage);
    checkPage(visiblePage);
    if (g.mode != ScreenMode::Graphics) {
        g.mode = ScreenMode::Graphics;
        for (GraphicsPage& page : g.pages) clearPage(page);
        g.rowsUnlike = RowsDrawn{};  // both pages blank
        g.currentColour = 15;
        g.penColour = 15;
        // The drawing position starts at the centre, (320, 175).
        g.lastX = kScreenWidth / 2;
        g.lastY = kScreenHeight / 2;
        g.cursorRow = 1;
        g.cursorColumn = 1;
        wrapPending = false;
        // Entering the mode makes the shape pen's scale and turn neutral; a page change within
        // it keeps them, as it keeps the colours.
        resetShapePen();
    }
    g.activePage = activePage;
    g.visiblePage = visiblePage;
    changed();
}

void setGraphicsMode(int activePage) { setGraphicsMode(activePage, activePage); }

// Pixels are copied only for the rows in rowsUnlike: rows 100 to 119 mean 12800 bytes from offset
// 64000. This holds only if every change to a page's pixels is recorded there.
void copyPage(int from, int to) {
    checkPage(from);
    checkPage(to);
    if (from != to) {
        // Only the rows drawn on either page since they were last the same can differ.
        GraphicsPage& target = g.pages[static_cast<std::size_t>(to)];
        const GraphicsPage& source = g.pages[static_cast<std::size_t>(from)];
        const RowsDrawn rows = g.rowsUnlike;
        if (!rows.none()) {
            const std::size_t at = static_cast<std::size_t>(rows.top) * kScreenWidth;
            std::memcpy(target.pixels.data() + at, source.pixels.data() + at,
                        static_cast<std::size_t>(rows.bottom - rows.top + 1) * kScreenWidth);
            // The target's rows now look different, so a host showing that page must redraw them.
            g.pageRowsDrawn[static_cast<std::size_t>(to)].add(rows);
        }
        target.text = source.text;
        g.rowsUnlike = RowsDrawn{};
    }
    changed();
    // A copy onto the visible page completes a frame, even when both page numbers are equal; one
    // onto the hidden page does not.
    if (g.mode == ScreenMode::Graphics && to == g.visiblePage) host().frameFinished();
}

void setColour(int foreground) {
    checkColour(foreground);
    if (g.mode == ScreenMode::Text)
        g.textForeground = foreground;
    else
        g.currentColour = foreground;
}

void setColour(int foreground, int background) {
    checkColour(foreground);
    checkColour(background);
    if (g.mode == ScreenMode::Text) {
        g.textForeground = foreground;
        g.textBackground = background;
    } else {
        // The graphics screen prints on colour 0 whatever the background asked for.
        g.currentColour = foreground;
    }
}

void locate(int row, int column) {
    if (row < 1 || row > kTextRows || column < 1 || column > kTextColumns) illegalFunctionCall();
    g.cursorRow = row;
    g.cursorColumn = column;
    // Without this, a character printed after locate(5, 1) would first wrap and land on row 6.
    wrapPending = false;
}

void printText(std::string_view utf8Text, bool lineEnd) {
    const std::string text = utf8ToCp437(utf8Text);
    for (char ch : text) {
        // The wrap is settled just before the next character. With 81 characters from row 3,
        // column 1, the first 80 fill the row and the last goes to row 4, leaving the cursor in
        // column 2.
        if (wrapPending) newLine();
        // Goes through unsigned so that codes from 128 up do not become negative where char is
        // signed.
        putCharacter(static_cast<std::uint8_t>(ch));
        if (g.cursorColumn == kTextColumns)
            wrapPending = true;
        else
            ++g.cursorColumn;
    }
    // A text that filled the row to column 80 moves to the next row once, not twice.
    if (lineEnd) newLine();
    changed();
}

void clearScreen() {
    if (g.mode == ScreenMode::Text)
        blankTextScreen();
    else {
        // Clears the page being drawn on, which need not be the one shown.
        clearPage(g.pages[static_cast<std::size_t>(g.activePage)]);
        noteRowsDrawn(0, kScreenHeight - 1);
    }
    g.cursorRow = 1;
    g.cursorColumn = 1;
    wrapPending = false;
    changed();
}

void renderDisplay(PagePixels& out) { renderRows(out, kEveryRow); }

// `out` is a whole picture, and rows keep their own place in it. Text mode widens the range to
// full character rows: pixel rows 20 to 30 touch character rows 2 and 3, so 14 to 41 are redrawn.
void renderRows(PagePixels& out, RowsDrawn rows) {
    rows.top = std::max(rows.top, 0);
    rows.bottom = std::min(rows.bottom, kScreenHeight - 1);
    // An empty record (top 350, bottom -1) is still empty after clamping and ends here.
    if (rows.none()) return;
    if (g.mode == ScreenMode::Graphics) {
        const std::size_t at = static_cast<std::size_t>(rows.top) * kScreenWidth;
        std::memcpy(out.data() + at, g.pages[static_cast<std::size_t>(g.visiblePage)].pixels.data() + at,
                    static_cast<std::size_t>(rows.bottom - rows.top + 1) * kScreenWidth);
        return;
    }
    // Whole character rows: a glyph is drawn as a unit.
    for (int row = rows.top / kCellHeight + 1; row <= rows.bottom / kCellHeight + 1; ++row)
        for (int column = 1; column <= kTextColumns; ++column) {
            const TextCell& cell =
                g.textScreen[static_cast<std::size_t>((row - 1) * kTextColumns + column - 1)];
            drawGlyph(out, row, column, cell.character, cell.foreground, cell.background);
        }
}

namespace {

// Must differ from the page numbers 0 and 1 and from the initial -1.
constexpr int kTextScreen = 2;  // rowsTakenFrom for the text screen

int shownFrom() { return g.mode == ScreenMode::Text ? kTextScreen : g.visiblePage; }

// Returns a reference so that takeRowsChanged can empty the record in place.
RowsDrawn& rowsOnDisplay() {
    const int from = shownFrom();
    return from == kTextScreen ? g.textRowsDrawn : g.pageRowsDrawn[static_cast<std::size_t>(from)];
}

}  // namespace

// A record describes changes to one screen or page only; if the host last took rows from another,
// its picture is unrelated and every row is due.
RowsDrawn rowsChanged() { return g.rowsTakenFrom == shownFrom() ? rowsOnDisplay() : kEveryRow; }

RowsDrawn takeRowsChanged() {
    // Must come first: it depends on both the record and rowsTakenFrom, which the next two lines
    // overwrite.
    const RowsDrawn changed = rowsChanged();
    rowsOnDisplay() = RowsDrawn{};
    g.rowsTakenFrom = shownFrom();
    return changed;
}

// Reads the visible page, whereas printing goes to the active one, so text printed on a hidden
// page does not appear here until that page is shown or copied.
const TextCells& textOnDisplay() {
    return g.mode == ScreenMode::Text ? g.textScreen : g.pages[static_cast<std::size_t>(g.visiblePage)].text;
}

}  // namespace platform
