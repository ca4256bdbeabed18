#pragma once
// Shared between the screen and the drawing primitives of the platform; not for game code.
#include "platform/screen.h"

namespace platform {

// The display's state, kept by screen.cpp; here so that the drawing reaches it without a call.
extern Display displayState;

inline PagePixels& activePagePixels() {
    return displayState.pages[static_cast<std::size_t>(displayState.activePage)].pixels;
}
inline Display& mutableDisplay() { return displayState; }

// While a shape's drawing is kept (shape_strings.cpp): the box of pixels it touched or its fills
// looked at, the rows it touched, and each touched row as it was before the drawing first touched it.
struct DrawingRecord {
    bool on = false;
    int top = kScreenHeight, bottom = -1, left = kScreenWidth, right = -1;
    RowsDrawn written;
    bool looked = false;  // a fill looked at a pixel
    std::array<bool, kScreenHeight> saved{};
    PagePixels before{};
};
extern DrawingRecord drawingRecord;
void recordDrawn(int first, int last, int left, int right);
void recordRead(int first, int last, int left, int right);

// The drawing is about to touch rows first to last (within the page, first <= last), columns
// left to right (within the page), of the active page.
inline void noteDrawn(int first, int last, int left = 0, int right = kScreenWidth - 1) {
    Display& d = displayState;
    d.pageRowsDrawn[static_cast<std::size_t>(d.activePage)].add(first, last);
    d.rowsUnlike.add(first, last);
    if (drawingRecord.on) recordDrawn(first, last, left, right);
}
// A fill looked at that box of the active page.
inline void noteRead(int first, int last, int left, int right) {
    if (drawingRecord.on) recordRead(first, last, left, right);
}

// Drawing work done by putting back what a kept drawing drew (see drawingWork).
void addDrawingWork(std::uint64_t pixels);
void setDrawingWork(std::uint64_t pixels);

// drawLine for whole-pixel end points in the pen colour: the shape pen's lines.
void drawPixelLine(int x1, int y1, int x2, int y2);

}  // namespace platform
