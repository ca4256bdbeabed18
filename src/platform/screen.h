#pragma once
// The two screens: 80x25 text with 16 colours, and 640x350 graphics with 16 colours and two pages.
// All drawing state lives here, in memory; hosts only present it.
#include <array>
#include <cstdint>
#include <string_view>

namespace platform {

constexpr int kTextRows = 25;
constexpr int kTextColumns = 80;
constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 350;
constexpr int kCellWidth = 8;
constexpr int kCellHeight = 14;
constexpr float kDefaultAspect = 187.0f / 256.0f;  // vertical over horizontal of one pixel

enum class ScreenMode { Text, Graphics };

struct TextCell {
    std::uint8_t character = ' ';  // code page 437
    std::uint8_t foreground = 7;
    std::uint8_t background = 0;
};
using TextCells = std::array<TextCell, kTextRows * kTextColumns>;
using PagePixels = std::array<std::uint8_t, kScreenWidth * kScreenHeight>;  // palette index per pixel

struct GraphicsPage {
    PagePixels pixels{};
    TextCells text{};  // characters printed on this page since the mode was set; carried by copyPage
};

// Rows `top` to `bottom` of a page or of the picture on display; none while top > bottom.
struct RowsDrawn {
    int top = kScreenHeight, bottom = -1;
    bool none() const { return top > bottom; }
    bool all() const { return top == 0 && bottom == kScreenHeight - 1; }
    void add(int first, int last) {
        if (first < top) top = first;
        if (last > bottom) bottom = last;
    }
    void add(const RowsDrawn& other) {
        if (!other.none()) add(other.top, other.bottom);
    }
    bool operator==(const RowsDrawn&) const = default;
};
constexpr RowsDrawn kEveryRow{0, kScreenHeight - 1};

// Everything the screen services keep. Read by hosts and tests; changed only through the calls below.
struct Display {
    ScreenMode mode = ScreenMode::Text;
    TextCells textScreen{};
    std::array<GraphicsPage, 2> pages{};
    int activePage = 0;
    int visiblePage = 0;
    int cursorRow = 1, cursorColumn = 1;  // 1-based
    int textForeground = 7, textBackground = 0;
    int currentColour = 15;        // graphics foreground, used where a drawing colour is -1
    int penColour = 15;            // colour of the last line, box, circle or fill; shapes start with it
    int lastX = 0, lastY = 0;      // last point referenced by a drawing operation
    std::uint64_t generation = 0;  // grows whenever what is on display may have changed
    // Which rows the drawing calls touched, so that nothing has to compare pages to find out:
    // on each page since the host last took them (takeRowsChanged), on the text screen (as
    // pixel rows), and on either page since the two were last the same (what copyPage copies).
    std::array<RowsDrawn, 2> pageRowsDrawn{};
    RowsDrawn textRowsDrawn{};
    RowsDrawn rowsUnlike{};
    // The screen and page takeRowsChanged reported on last; -1 before the first call.
    int rowsTakenFrom = -1;
};

const Display& display();
// Clears every screen to the power-on state (text mode, blank, default colours).
void resetDisplay();

void setTextMode();
// Drawing goes to activePage, visiblePage is shown. Setting the mode from text clears both pages;
// changing pages within graphics mode clears nothing and keeps the colours.
void setGraphicsMode(int activePage, int visiblePage);
void setGraphicsMode(int activePage);  // the visible page becomes the same
void copyPage(int from, int to);

// Text mode: colours of following text. Graphics mode: sets currentColour, not penColour.
void setColour(int foreground);
void setColour(int foreground, int background);
void locate(int row, int column);
// Prints UTF-8 text (converted to code page 437; control codes 24-27 print as arrows) at the
// cursor in the current colours. With lineEnd the cursor then goes to column 1 of the next row,
// once only for a text ending in column 80.
void printText(std::string_view utf8Text, bool lineEnd = false);
void clearScreen();

// The picture on display as 640x350 palette indices (the visible page, or the text screen drawn
// with its glyphs), and the text cells on display (see Display::pages[].text).
void renderDisplay(PagePixels& out);
// The same for rows `rows` only (text: the character rows holding them); `out` keeps the rest.
void renderRows(PagePixels& out, RowsDrawn rows);
const TextCells& textOnDisplay();

// The rows of the picture on display (renderDisplay's) that may have changed since the last call,
// and forgets them: a host presents, scales and sends only those. Every row on the first call
// and after a change of screen mode or of the page shown.
RowsDrawn takeRowsChanged();
// The same without forgetting them.
RowsDrawn rowsChanged();

}  // namespace platform
