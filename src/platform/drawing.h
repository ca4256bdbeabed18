#pragma once
// Lines, boxes, circles, arcs and flood fill on the active graphics page.
// Coordinates are rounded to the nearest integer, halves to even; everything is clipped, and
// coordinates far off the screen cost no more than the visible part.
// A colour of -1 means currentColour; each operation sets penColour to the colour it draws in
// and makes its last point (line/box: second point; circle: centre; fill: seed) the last point referenced.
#include <cstdint>

namespace platform {

// Pixels the drawing calls have stepped over since start-up: each one set, looked at by a fill or
// sampled on an outline, clipped ones included. The cost of drawing, counted rather than timed,
// so that tests and tools judge it the same on any machine under any load.
std::uint64_t drawingWork();

void drawLine(float x1, float y1, float x2, float y2, int colour = -1);
void drawBox(float x1, float y1, float x2, float y2, int colour = -1);  // outline, corners in either order
void fillBox(float x1, float y1, float x2, float y2, int colour = -1);
// Full ellipse with the default aspect 187/256.
void drawCircle(float cx, float cy, float radius, int colour = -1);
// Arc counter-clockwise from start to end radians (through 0 when end < start). Aspect is vertical
// over horizontal: up to 1 the radius is the horizontal half-axis, above 1 the vertical one.
void drawCircle(float cx, float cy, float radius, int colour, float start, float end, float aspect);
// Fills outwards from (x, y) up to pixels of borderColour (-1: the fill colour). Iterative.
void floodFill(float x, float y, int fillColour, int borderColour = -1);

// The shape interpreter's pen: it moves the last point referenced and sets the pen colour itself.
void setLastPoint(int x, int y);
void setPenColour(int colour);  // 0-15, else "Illegal function call"
// One pixel of the active page; off the screen it is clipped.
void setPixel(int x, int y, int colour);

}  // namespace platform
