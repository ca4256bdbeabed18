#pragma once
// The 8x14 glyphs of the 256 code page 437 characters (generated from the console font at build time).
#include <array>
#include <cstdint>

namespace platform {

// Row r of a glyph: bit 7 is the leftmost pixel.
using Glyph = std::array<std::uint8_t, 14>;
extern const std::array<Glyph, 256> kGlyphs;

}  // namespace platform
