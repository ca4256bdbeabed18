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

// While a shape's drawing is kept (shape_strings.cpp), the rows it touched and the rows its
// fills looked at.
struct DrawingRecord {
    bool on = false;
    RowsDrawn written, read;
};
extern DrawingRecord drawingRecord;

// The drawing touched rows first to last (within the page, first <= last) of the active page.
inline void noteRowsDrawn(int first, int last) {
    Display& d = displayState;
    d.pageRowsDrawn[static_cast<std::size_t>(d.activePage)].add(first, last);
    d.rowsUnlike.add(first, last);
    if (drawingRecord.on) drawingRecord.written.add(first, last);
}
// A fill looked at rows first to last of the active page.
inline void noteRowsRead(int first, int last) {
    if (drawingRecord.on) drawingRecord.read.add(first, last);
}

// Drawing work done by putting back what a kept drawing drew (see drawingWork).
void addDrawingWork(std::uint64_t pixels);

// drawLine for whole-pixel end points in the pen colour: the shape pen's lines.
void drawPixelLine(int x1, int y1, int x2, int y2);

}  // namespace platform
