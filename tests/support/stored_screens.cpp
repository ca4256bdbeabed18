/*
 * Compares stored screens with those a run has just produced and returns a report, where an empty
 * string means that nothing differs. compareFolders matches the two folders by file name, then
 * sends each shared PNG through readIndexedPng to comparePicture and each other shared file to
 * compareText. On a difference, both keep the actual output in the failures folder, and
 * comparePicture adds a diff picture when the sizes agree.
 */
#include "support/stored_screens.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <numeric>
#include <set>
#include <sstream>
#include <stdexcept>

#include "platform/paths.h"
#include "support/headless_fixture.h"

namespace testsupport {

namespace {

// A line feed at the very end adds no empty line, so "a" with and without one splits into the same
// single line. compareText has a message of its own for that case.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

// The UTF-8 characters of a line, one string each, so that a column counts characters.
std::vector<std::string> characters(const std::string& line) {
    std::vector<std::string> result;
    for (std::size_t i = 0; i < line.size();) {
        std::size_t length = 1;
        // The first byte of a UTF-8 character tells its length: 0xE2, which starts the box-drawing
        // characters, is at least 0xE0 and gives 3. Anything below 0xC0 counts as one byte, so the
        // loop always moves on.
        const auto lead = static_cast<unsigned char>(line[i]);
        if (lead >= 0xF0)
            length = 4;
        else if (lead >= 0xE0)
            length = 3;
        else if (lead >= 0xC0)
            length = 2;
        result.push_back(line.substr(i, length));
        i += length;
    }
    return result;
}

std::string hexColour(std::uint32_t rgb) {
    // Eight bytes hold the hash sign, six digits and the closing null; the mask below keeps the
    // number to six digits.
    char text[8];
    std::snprintf(text, sizeof text, "#%06x", rgb & 0xFFFFFFu);
    return text;
}

// A text dump holds 25 rows of characters, then 25 of foreground and 25 of background digits.
std::string dumpPart(std::size_t line) {
    if (line <= 25) return "character row " + std::to_string(line);
    if (line <= 50) return "foreground of row " + std::to_string(line - 25);
    if (line <= 75) return "background of row " + std::to_string(line - 50);
    return "past the dump";
}

std::string compareText(const std::string& label, const std::string& name, const std::string& expected,
                        const std::string& actual, const std::filesystem::path& failures) {
    if (expected == actual) return {};
    std::filesystem::create_directories(failures);
    // The stream is a temporary, so the file is closed before the message that names it is built.
    std::ofstream(failures / name, std::ios::binary) << actual;
    const std::vector<std::string> want = splitLines(expected), got = splitLines(actual);
    std::ostringstream message;
    message << label << ": " << name << " differs (actual kept as " << (failures / name).string() << "): ";
    for (std::size_t line = 0; line < std::max(want.size(), got.size()); ++line) {
        if (line >= want.size() || line >= got.size()) {
            message << "line " << line + 1 << " is " << (line >= got.size() ? "missing" : "extra");
            return message.str();
        }
        if (want[line] == got[line]) continue;
        const std::vector<std::string> a = characters(want[line]), b = characters(got[line]);
        // Stops at the first difference or at the end of the shorter line; in the second case the
        // message shows "end of line" for that side.
        std::size_t column = 0;
        while (column < a.size() && column < b.size() && a[column] == b[column]) ++column;
        message << "line " << line + 1 << " (" << dumpPart(line + 1) << "), column " << column + 1
                << ": expected '" << (column < a.size() ? a[column] : "end of line") << "', actual '"
                << (column < b.size() ? b[column] : "end of line") << "'";
        return message.str();
    }
    // Reached when the texts differ but all their split lines agree, which leaves only the line
    // feed at the end.
    message << "the line ends differ";
    return message.str();
}

}  // namespace

IndexedPicture readIndexedPng(const std::filesystem::path& path) {
    std::FILE* in = platform::openFile(path, "rb");
    if (!in) throw std::runtime_error("cannot read " + path.string());
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Both objects are declared before setjmp, so a jump back to it does not skip their
    // destructors.
    IndexedPicture picture;
    std::vector<png_bytep> rows;
    // libpng reports an error by jumping back to setjmp, which then returns non-zero, so this
    // block cleans up after failures in the calls below as well as after a failed setup.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(in);
        throw std::runtime_error(path.string() + " is not a readable PNG");
    }
    png_init_io(png, in);
    png_read_info(png, info);
    // The code below relies on one byte per pixel holding one palette index, which is true of this
    // format only.
    if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE || png_get_bit_depth(png, info) != 8) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(in);
        throw std::runtime_error(path.string() + " is not an 8-bit indexed PNG");
    }
    picture.width = static_cast<int>(png_get_image_width(png, info));
    picture.height = static_cast<int>(png_get_image_height(png, info));
    png_colorp colours = nullptr;
    int count = 0;
    png_get_PLTE(png, info, &colours, &count);
    // Packs each entry as 0xRRGGBB: red 255, green 128 and blue 0 become 0xFF8000.
    for (int i = 0; i < count; ++i)
        picture.palette.push_back(static_cast<std::uint32_t>(colours[i].red) << 16 |
                                  static_cast<std::uint32_t>(colours[i].green) << 8 | colours[i].blue);
    picture.pixels.resize(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height));
    // The row pointers lead into the one pixel buffer, so it must have its final size before they
    // are taken; a later resize could move it.
    for (int y = 0; y < picture.height; ++y)
        rows.push_back(picture.pixels.data() +
                       static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width));
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(in);
    return picture;
}

void writeIndexedPng(const std::filesystem::path& path, const IndexedPicture& picture) {
    std::FILE* out = platform::openFile(path, "wb");
    if (!out) throw std::runtime_error("cannot write " + path.string());
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(out);
        throw std::runtime_error("cannot write " + path.string());
    }
    png_init_io(png, out);
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width), static_cast<png_uint_32>(picture.height),
                 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> colours;
    for (std::uint32_t rgb : picture.palette)
        colours.push_back(
            {static_cast<png_byte>(rgb >> 16), static_cast<png_byte>(rgb >> 8), static_cast<png_byte>(rgb)});
    // The palette has to be set before png_write_info, which writes the chunks that come ahead of
    // the image data.
    png_set_PLTE(png, info, colours.data(), static_cast<int>(colours.size()));
    png_write_info(png, info);
    for (int y = 0; y < picture.height; ++y)
        png_write_row(png, picture.pixels.data() +
                               static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered bytes may reach the disk only on closing, so a full disk can show up here first.
    if (std::fclose(out) != 0) throw std::runtime_error("cannot write " + path.string());
}

// Only builds the path; compareText and comparePicture create the folder when they find a
// difference.
std::filesystem::path failureFolder(const std::string& group) {
    return std::filesystem::path(MARVOLANTICA_BINARY_DIR) / "golden-failures" / group;
}

// Pictures count as equal when their sizes and palette indices agree; the palettes serve only the
// message and the diff picture.
std::string comparePicture(const std::string& label, const IndexedPicture& expected,
                           const IndexedPicture& actual, const std::filesystem::path& failures,
                           const std::string& fileName) {
    std::ostringstream message;
    message << label << ": " << fileName;
    if (expected.width != actual.width || expected.height != actual.height) {
        message << " is " << actual.width << "x" << actual.height << ", expected " << expected.width << "x"
                << expected.height;
    } else if (expected.pixels == actual.pixels) {
        return {};
    } else {
        // The search needs no bound, because the pixels are known to differ somewhere.
        std::size_t first = 0;
        while (expected.pixels[first] == actual.pixels[first]) ++first;
        // Adds 1 for each pair that differs: 1 2 3 against 1 5 3 gives 0 + 1 + 0 = 1.
        const auto count =
            std::inner_product(expected.pixels.begin(), expected.pixels.end(), actual.pixels.begin(),
                               std::size_t{0}, std::plus<>(), std::not_equal_to<>());
        // Turns the index back into a position: at width 640, index 1930 is x 10, y 3.
        const int x = static_cast<int>(first % static_cast<std::size_t>(expected.width));
        const int y = static_cast<int>(first / static_cast<std::size_t>(expected.width));
        const int want = expected.pixels[first], got = actual.pixels[first];
        // An index beyond the palette is printed without a colour.
        auto named = [&](const IndexedPicture& p, int index) {
            return std::to_string(index) + (static_cast<std::size_t>(index) < p.palette.size()
                                                ? " (" + hexColour(p.palette[index]) + ")"
                                                : "");
        };
        message << ": first differing pixel (" << x << ", " << y << "): expected colour "
                << named(expected, want) << ", actual colour " << named(actual, got) << "; " << count
                << " pixels differ";
    }
    std::filesystem::create_directories(failures);
    const std::filesystem::path stem = std::filesystem::path(fileName).stem();
    writeIndexedPng(failures / fileName, actual);
    // The diff pairs pixels by index, which means nothing when the sizes differ.
    if (expected.width == actual.width && expected.height == actual.height) {
        // Indices 0-15 are the expected colours at a quarter strength; 16 marks a difference.
        IndexedPicture diff = expected;
        diff.palette.resize(17);
        for (std::size_t i = 0; i < 16; ++i) {
            const std::uint32_t rgb = i < expected.palette.size() ? expected.palette[i] : 0;
            // The shift moves the low two bits of one channel into the top of the next, and the
            // mask clears them: 0xFF8000 becomes 0x3FE000, then 0x3F2000.
            diff.palette[i] = ((rgb >> 2) & 0x3F3F3Fu);
        }
        diff.palette[16] = 0xFF00FFu;
        // An equal pixel with an index above 15 is set to 0, since 16 would show it as a
        // difference and higher indices have no entry in the diff palette.
        for (std::size_t i = 0; i < diff.pixels.size(); ++i) {
            if (expected.pixels[i] != actual.pixels[i])
                diff.pixels[i] = 16;
            else if (diff.pixels[i] > 15)
                diff.pixels[i] = 0;
        }
        writeIndexedPng(failures / (stem.string() + "-diff.png"), diff);
    }
    message << " (actual and diff pictures in " << failures.string() << ")";
    return message.str();
}

std::string compareFolders(const std::string& label, const std::filesystem::path& expected,
                           const std::filesystem::path& actual, const std::filesystem::path& failures) {
    // A folder that does not exist gives an empty set, so all the expected files are then reported
    // as not written. The set also sorts the names, which keeps the report in a fixed order
    // whatever order the directory is listed in.
    auto names = [](const std::filesystem::path& folder) {
        std::set<std::string> result;
        if (std::filesystem::is_directory(folder))
            for (const auto& entry : std::filesystem::directory_iterator(folder))
                result.insert(entry.path().filename().string());
        return result;
    };
    const std::set<std::string> want = names(expected), got = names(actual);
    std::ostringstream problems;
    for (const std::string& name : want)
        if (!got.count(name)) problems << label << ": " << name << " was expected but not written\n";
    for (const std::string& name : got)
        if (!want.count(name)) problems << label << ": " << name << " was written but is not expected\n";
    for (const std::string& name : want) {
        if (!got.count(name)) continue;
        std::string problem;
        const std::string extension = std::filesystem::path(name).extension().string();
        // A file that cannot be read or decoded becomes a line in the report, and the remaining
        // files are still compared.
        try {
            if (extension == ".png") {
                problem = comparePicture(label, readIndexedPng(expected / name),
                                         readIndexedPng(actual / name), failures, name);
            } else {
                problem =
                    compareText(label, name, readFile(expected / name), readFile(actual / name), failures);
            }
        } catch (const std::exception& e) {
            problem = label + ": " + e.what();
        }
        if (!problem.empty()) problems << problem << "\n";
    }
    return problems.str();
}

}  // namespace testsupport
