#pragma once
// PNG pictures for the hosts and the tools: the display as an indexed picture in the game's
// 16 colours, or a scaled picture in RGB.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

namespace hosts {

// Row y of an indexed picture: `width` palette indices (0-15).
using IndexedRows = std::function<const std::uint8_t*(int y)>;

// Encodes into an open file; false with `error` set when it fails. The caller closes it.
bool writeIndexedPng(std::FILE* file, int width, int height, const IndexedRows& rows, std::string& error);
// `rgb` holds height rows of width pixels, three bytes each.
bool writeRgbPng(std::FILE* file, int width, int height, const std::uint8_t* rgb, std::string& error);

// The encoder under the three: 8 bits a sample, `palette` true for the game's 16 colours (rows of
// palette indices), false for RGB. With libpng in png_writer_libpng.cpp; in the browser build,
// which has no libpng, with uncompressed blocks (hosts/browser/png_writer_stored.cpp).
bool encodePng(std::FILE* file, int width, int height, bool palette, const IndexedRows& rows,
               std::string& error);

// Creates (or replaces) `path` with an indexed picture; false with `error` naming the file, and
// then the old file is untouched.
bool writeIndexedPngFile(const std::filesystem::path& path, int width, int height, const IndexedRows& rows,
                         std::string& error);

}  // namespace hosts
