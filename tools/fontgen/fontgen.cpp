// Build tool: converts an 8x14 PSF console font with a Unicode table into the table of the
// 256 code page 437 glyphs the game prints with.
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/cp437.h"

namespace {

constexpr int kWidth = 8;
constexpr int kHeight = 14;

// Characters the game never prints, which the console font does not draw: these stay blank.
// Anything else missing fails the build.
bool mayStayBlank(int code) {
    switch (code) {
        case 0:
        case ' ':
        case 16:
        case 17:  // ► ◄
        case 158:
        case 169:  // ₧ ⌐
        case 236:
        case 239:  // ∞ ∩
        case 240:
        case 252:  // ≡ ⁿ
            return true;
        default:
            return false;
    }
}

std::vector<std::uint8_t> readGzip(const char* path) {
    std::vector<std::uint8_t> data;
    gzFile in = gzopen(path, "rb");
    if (!in) return data;
    std::uint8_t chunk[16384];
    int n = 0;
    while ((n = gzread(in, chunk, sizeof chunk)) > 0) data.insert(data.end(), chunk, chunk + n);
    gzclose(in);
    return data;
}

std::uint32_t le32(const std::vector<std::uint8_t>& d, std::size_t at) {
    return d[at] | (d[at + 1] << 8) | (d[at + 2] << 16) | (static_cast<std::uint32_t>(d[at + 3]) << 24);
}

struct Font {
    std::vector<std::uint8_t> glyphs;  // glyphCount * bytesPerGlyph
    std::size_t bytesPerGlyph = 0;
    std::size_t glyphCount = 0;
    std::map<char32_t, std::size_t> glyphOf;  // single code points only
};

bool fail(const std::string& message) {
    std::fprintf(stderr, "marvolantica-fontgen: %s\n", message.c_str());
    return false;
}

bool parsePsf1(const std::vector<std::uint8_t>& d, Font& font) {
    const std::uint8_t mode = d[2];
    font.bytesPerGlyph = d[3];
    font.glyphCount = (mode & 1) ? 512 : 256;
    if (font.bytesPerGlyph != kHeight) return fail("the font is not 8x14");
    const std::size_t glyphBytes = font.glyphCount * font.bytesPerGlyph;
    if (d.size() < 4 + glyphBytes) return fail("the font is truncated");
    font.glyphs.assign(d.begin() + 4, d.begin() + 4 + static_cast<std::ptrdiff_t>(glyphBytes));
    if (!(mode & 6)) return fail("the font has no Unicode table");
    std::size_t at = 4 + glyphBytes;
    for (std::size_t glyph = 0; glyph < font.glyphCount; ++glyph) {
        bool inSequence = false;
        for (;;) {
            if (at + 2 > d.size()) return fail("the Unicode table is truncated");
            const std::uint16_t v = static_cast<std::uint16_t>(d[at] | (d[at + 1] << 8));
            at += 2;
            if (v == 0xFFFF) break;
            if (v == 0xFFFE)
                inSequence = true;
            else if (!inSequence)
                font.glyphOf.emplace(v, glyph);
        }
    }
    return true;
}

bool parsePsf2(const std::vector<std::uint8_t>& d, Font& font) {
    if (d.size() < 32) return fail("the font is truncated");
    const std::uint32_t headerSize = le32(d, 8), flags = le32(d, 12);
    font.glyphCount = le32(d, 16);
    font.bytesPerGlyph = le32(d, 20);
    const std::uint32_t height = le32(d, 24), width = le32(d, 28);
    if (height != kHeight || width != kWidth || font.bytesPerGlyph != kHeight)
        return fail("the font is not 8x14");
    const std::size_t glyphBytes = font.glyphCount * font.bytesPerGlyph;
    if (d.size() < headerSize + glyphBytes) return fail("the font is truncated");
    font.glyphs.assign(d.begin() + headerSize,
                       d.begin() + static_cast<std::ptrdiff_t>(headerSize + glyphBytes));
    if (!(flags & 1)) return fail("the font has no Unicode table");
    std::size_t at = headerSize + glyphBytes;
    for (std::size_t glyph = 0; glyph < font.glyphCount; ++glyph) {
        bool inSequence = false;
        while (at < d.size() && d[at] != 0xFF) {
            if (d[at] == 0xFE) {
                inSequence = true;
                ++at;
                continue;
            }
            // One UTF-8 character.
            const std::uint8_t b = d[at];
            int more = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : 3;
            char32_t c = more == 0 ? b : more == 1 ? (b & 0x1F) : more == 2 ? (b & 0x0F) : (b & 0x07);
            ++at;
            for (; more > 0 && at < d.size(); --more, ++at) c = (c << 6) | (d[at] & 0x3F);
            if (!inSequence) font.glyphOf.emplace(c, glyph);
        }
        ++at;  // the 0xFF that ends this glyph's entry
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: marvolantica-fontgen FONT.psf.gz OUTPUT.cpp\n");
        return 2;
    }
    const std::vector<std::uint8_t> data = readGzip(argv[1]);
    if (data.empty()) return fail(std::string("cannot read ") + argv[1]), 1;
    Font font;
    bool ok = false;
    if (data.size() >= 4 && data[0] == 0x36 && data[1] == 0x04)
        ok = parsePsf1(data, font);
    else if (data.size() >= 4 && data[0] == 0x72 && data[1] == 0xB5 && data[2] == 0x4A && data[3] == 0x86)
        ok = parsePsf2(data, font);
    else
        fail(std::string(argv[1]) + " is not a PSF font");
    if (!ok) return 1;

    std::string out =
        "// Generated by marvolantica-fontgen from the console font; do not edit.\n"
        "#include \"platform/glyphs.h\"\n\nnamespace platform {\n\n"
        "const std::array<Glyph, 256> kGlyphs = {{\n";
    std::string missing;
    for (int code = 0; code < 256; ++code) {
        const char32_t unicode = platform::cp437ToUnicode(static_cast<std::uint8_t>(code));
        const auto found = font.glyphOf.find(unicode);
        std::vector<std::uint8_t> rows(kHeight, 0);
        if (found != font.glyphOf.end()) {
            const std::size_t at = found->second * font.bytesPerGlyph;
            rows.assign(font.glyphs.begin() + static_cast<std::ptrdiff_t>(at),
                        font.glyphs.begin() + static_cast<std::ptrdiff_t>(at + kHeight));
        } else if (!mayStayBlank(code)) {
            char name[32];
            std::snprintf(name, sizeof name, " %d (U+%04X)", code, static_cast<unsigned>(unicode));
            missing += name;
        }
        out += "    {{";
        for (int r = 0; r < kHeight; ++r) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "0x%02X%s", rows[static_cast<std::size_t>(r)],
                          r + 1 < kHeight ? ", " : "");
            out += hex;
        }
        out += "}},  // " + std::to_string(code) + "\n";
    }
    out += "}};\n\n}  // namespace platform\n";
    if (!missing.empty()) {
        fail(std::string(argv[1]) + " has no glyph for code page 437 characters" + missing);
        return 1;
    }
    // Written beside its name and renamed into place: a compile never reads half a table.
    const std::string temporary = std::string(argv[2]) + ".new";
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    file << out;
    file.close();
    std::error_code ec;
    if (file) std::filesystem::rename(temporary, argv[2], ec);
    if (!file || ec) {
        std::filesystem::remove(temporary, ec);
        return fail(std::string("cannot write ") + argv[2]), 1;
    }
    return 0;
}
