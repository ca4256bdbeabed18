#pragma once
// Graphics command strings: the drawing language of every scenery and vessel shape.
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "platform/errors.h"

namespace platform {

// The characters from `begin` up to the next segment's begin came from `origin`;
// an error inside them names that file and line.
struct ShapeSegment {
    std::size_t begin = 0;
    TextOrigin origin;
};

// Carries out the commands from the last point referenced. Scale, turn and pen colour carry from
// one call to the next; setGraphicsMode resets scale and turn. A bad command ends the program
// with "Illegal function call", naming the segment's origin when there is one.
void drawShape(std::string_view commands, std::span<const ShapeSegment> segments = {});

// drawShape for a text drawn again and again the same: when the commands, the segments' places
// and the pen are those of the last call and every row of the active page that the last drawing
// touched or its fills looked at holds what it held then, the drawing cannot come out otherwise,
// and the rows it left are put back instead (with the pen, last point and drawing work it left).
// The scenery, the same every frame while the view holds still. With a work limit it only draws.
void drawShapeKept(std::string_view commands, std::span<const ShapeSegment> segments = {});

// Resets the pen's scale, turn and carried fractions (done when the graphics mode is entered).
void resetShapePen();

// While not 0, drawing one segment of a shape text (a text without segments: the whole of it)
// stops with "Too costly to draw", naming the segment's origin, once its drawing work
// (platform::drawingWork) passes `limit`. 0, the start-up state, is no limit: the battle draws
// what it was given, the loader and the workbench measure with one.
void setShapeWorkLimit(std::uint64_t limit);
std::uint64_t shapeWorkLimit();

// Runs `draw`, then puts the screens, the pen and the last point back as they were, whatever it
// drew or threw: to measure a drawing without showing it.
void drawUnseen(const std::function<void()>& draw);

// Shape texts drawn again and again are decoded once and kept. This lets go of them all, and of
// the drawing drawShapeKept kept, as a battle does with its shape tables when it ends.
void forgetDecodedShapes();

}  // namespace platform
