#pragma once
// Sharp scaling of the 640x350 picture to any size: enlarged by whole pixels without smoothing,
// then only the remaining fraction blended linearly, so every row keeps the same height and
// nothing is blurred. The window uses it where there is no GPU to do the same, and for screenshots;
// the page leaves its enlargement to the browser. No SDL here, so it is tested headless.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/screen.h"

namespace hosts {

// One output pixel along an axis: two source pixels and the weight (0-256) of the second.
struct ScaleTap {
    int first = 0, second = 0;
    int weight = 0;
};

// The taps of an axis of `source` pixels shown as `output` pixels, as linear filtering samples the
// whole-pixel enlargement (pixel centres, edges clamped).
std::vector<ScaleTap> sharpTaps(int source, int output);

struct SharpScaler {
    int width = 0, height = 0;
    std::vector<ScaleTap> columns, rows;
    // For each source column c (0-640): the first output column whose taps read c or a column
    // after it, and the first that reads only columns from c on.
    std::vector<int> firstReading, firstPast;
    std::vector<std::uint32_t> upper, lower;  // scaleSharpChanges' scaled source rows, kept between presents
};
// Makes `scaler` ready for an output of width x height (does nothing if it already is).
void prepareSharpScaler(SharpScaler& scaler, int width, int height);
// Writes the picture, palette colours as 0xFFRRGGBB, into `out` (rows `pitch` pixels apart).
// With `changedRows` (one flag per picture row), only the output rows made from a changed row
// are written: `out` already holds the rest from the picture before. Returns the output rows
// written as half-open bands [first, last).
struct RowBand {
    int first = 0, last = 0;
    bool operator==(const RowBand&) const = default;
};
std::vector<RowBand> scaleSharp(const SharpScaler& scaler, const platform::PagePixels& picture,
                                std::uint32_t* out, std::size_t pitch,
                                const std::vector<bool>* changedRows = nullptr);

// The same picture as scaleSharp, made for the window at each present: with `before` (the picture
// `out` holds now), only the blocks of 32 columns of rows that differ from it are written, each
// source row is scaled across once (into the scaler's buffers) and its repeats below are copies.
// With `rows` (the rows the picture may differ from `before` in, as the platform recorded them),
// no other row is looked at. Returns the output rows written.
std::vector<RowBand> scaleSharpChanges(SharpScaler& scaler, const platform::PagePixels& picture,
                                       const platform::PagePixels* before, std::uint32_t* out,
                                       std::size_t pitch, const platform::RowsDrawn* rows = nullptr);

}  // namespace hosts
