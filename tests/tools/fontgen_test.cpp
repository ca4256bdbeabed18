// The glyph converter run on small fonts made here: a PSF2 font whose glyph n has every row n.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "support/headless_fixture.h"

namespace {

// Writes the least significant byte first, whatever the host's byte order, as the PSF2 header
// needs: 256 goes out as 00 01 00 00.
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Goes by way of code page 437, so `c` must be a character that page has; the UTF-8 bytes are
// appended without a length or an end mark, and the caller adds the 0xFF that closes the entry.
void putUtf8(std::vector<std::uint8_t>& out, char32_t c) {
    const std::string text =
        platform::cp437ToUtf8(std::string(1, static_cast<char>(platform::unicodeToCp437(c))));
    out.insert(out.end(), text.begin(), text.end());
}

// A PSF2 font of 256 glyphs 8 wide, each mapped to the code page 437 character of its number,
// except `leftOut`.
std::vector<std::uint8_t> psf2Font(std::uint32_t width, int leftOut) {
    std::vector<std::uint8_t> font = {0x72, 0xB5, 0x4A, 0x86};
    put32(font, 0);    // version
    put32(font, 32);   // header size
    put32(font, 1);    // has a Unicode table
    put32(font, 256);  // glyphs
    put32(font, 14);   // bytes per glyph
    put32(font, 14);   // height
    // Only the header follows `width`. The rows below stay one byte each and the glyph size stays
    // 14, so a width of 9 changes nothing but this field, which is enough for the converter to
    // refuse the font.
    put32(font, width);
    for (int glyph = 0; glyph < 256; ++glyph)
        for (int row = 0; row < 14; ++row) font.push_back(static_cast<std::uint8_t>(glyph));
    // The Unicode table has one entry a glyph, in glyph order, and an entry is known only by its
    // place. The left-out glyph therefore still gets its 0xFF: without it every later glyph would
    // take its neighbour's character.
    for (int glyph = 0; glyph < 256; ++glyph) {
        if (glyph != leftOut) putUtf8(font, platform::cp437ToUnicode(static_cast<std::uint8_t>(glyph)));
        font.push_back(0xFF);
    }
    return font;
}

// Returns void because a fatal ASSERT needs that. The ASSERT leaves only this function, so
// `convert` still goes on to run the converter after a failed open.
void writeGzip(const std::filesystem::path& path, const std::vector<std::uint8_t>& data) {
    gzFile out = gzopen(path.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    gzwrite(out, data.data(), static_cast<unsigned>(data.size()));
    gzclose(out);
}

struct ConversionRun {
    int status = -1;
    std::string output, errors;
};

// May be called several times on one directory: the font and errors.txt are written afresh by each
// run. Nothing here removes out.cpp in between, so look at `output` only after a run with status
// 0.
ConversionRun convert(const testsupport::TempDirectory& dir, const std::vector<std::uint8_t>& font) {
    writeGzip(dir.path() / "font.psf.gz", font);
    ConversionRun run;
    run.status = testsupport::shellStatus(
        testsupport::hermeticCommand("tools/marvolantica-fontgen",
                                     testsupport::shellQuoted(dir.path() / "font.psf.gz") + " " +
                                         testsupport::shellQuoted(dir.path() / "out.cpp")) +
        " 2>" + testsupport::shellQuoted(dir.path() / "errors.txt"));
    run.output = testsupport::readFile(dir.path() / "out.cpp");
    run.errors = testsupport::readFile(dir.path() / "errors.txt");
    return run;
}

TEST(FontConverter, TakesEachCodesGlyphThroughTheUnicodeTable) {
    testsupport::TempDirectory dir;
    const ConversionRun run = convert(dir, psf2Font(8, -1));
    ASSERT_EQ(run.status, 0) << run.errors;
    // Each row byte is the glyph's own number, so the output shows which glyph was taken: code 65
    // must give fourteen times 0x41, code 24 gives 0x18, and Ñ, code 165, gives 0xA5.
    EXPECT_NE(run.output.find("{{0x41, 0x41, 0x41, 0x41, 0x41, 0x41, 0x41, 0x41, 0x41, 0x41, 0x41, 0x41, "
                              "0x41, 0x41}},  // 65\n"),
              std::string::npos);
    EXPECT_NE(run.output.find("{{0x18, 0x18, 0x18"), std::string::npos) << "the arrow of code 24";
    EXPECT_NE(run.output.find("{{0xA5, 0xA5"), std::string::npos) << "Ñ";
}

TEST(FontConverter, FailsClearlyOnAMissingCharacterOrAWrongSize) {
    testsupport::TempDirectory dir;
    ConversionRun run = convert(dir, psf2Font(8, 'A'));
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.errors.find("no glyph for code page 437 characters 65 (U+0041)"), std::string::npos)
        << run.errors;
    // The characters the game never prints may be missing; the blank ones may be too.
    run = convert(dir, psf2Font(8, 236));
    EXPECT_EQ(run.status, 0) << run.errors;
    run = convert(dir, psf2Font(9, -1));
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.errors.find("not 8x14"), std::string::npos) << run.errors;
    // The bytes are still packed as valid gzip, so it is the unpacked content that is refused, for
    // lack of the PSF mark at its start.
    run = convert(dir, {1, 2, 3, 4, 5});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.errors.find("not a PSF font"), std::string::npos) << run.errors;
}

}  // namespace
