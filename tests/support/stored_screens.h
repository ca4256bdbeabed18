#pragma once
// Stored expected screens: indexed PNG pictures and text dumps compared with what a run made.
// A mismatch is reported as the first differing pixel (or character), never as a checksum, and
// the actual picture and a diff picture are kept under the build folder for a look.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

// A picture of palette indices, one byte a pixel, rows top to bottom.
struct IndexedPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
    std::vector<std::uint32_t> palette;  // 0xRRGGBB per index
};

// Reads an 8-bit palette PNG; throws std::runtime_error naming the file if it is not one.
IndexedPicture readIndexedPng(const std::filesystem::path& path);
// Writes an 8-bit palette PNG; throws std::runtime_error naming the file on failure.
void writeIndexedPng(const std::filesystem::path& path, const IndexedPicture& picture);

// Where a failing comparison leaves its pictures: <build>/golden-failures/<group>/.
std::filesystem::path failureFolder(const std::string& group);

// Compares one picture with the stored one. Empty when they match; otherwise a message naming
// `label`, the first differing pixel and both colour indices, after writing `actual` and a diff
// picture (differing pixels bright over a dimmed expected) into `failures`.
std::string comparePicture(const std::string& label, const IndexedPicture& expected,
                           const IndexedPicture& actual, const std::filesystem::path& failures,
                           const std::string& fileName);

// Compares every file of `expected` with the file of the same name in `actual`: pictures by
// their pixels, text dumps by line and column, anything else byte for byte. A file missing on
// either side is a mismatch that names it. Empty when all match; otherwise one line a problem.
std::string compareFolders(const std::string& label, const std::filesystem::path& expected,
                           const std::filesystem::path& actual, const std::filesystem::path& failures);

}  // namespace testsupport
