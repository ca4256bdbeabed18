/*
 * Saves the picture or the text on display, as a PNG of palette indices or as lines of characters
 * and colour digits. Both writers read from the platform layer, then choose standard output or a
 * file by the same test. A failed write becomes a ScriptError, to which the headless host adds the
 * script's line number.
 */
#include "hosts/headless/display_dumps.h"

#include <cstdio>
#include <memory>

#include "hosts/common/atomic_file.h"
#include "hosts/common/png_writer.h"
#include "hosts/headless/script.h"
#include "platform/cp437.h"
#include "platform/paths.h"
#include "platform/screen.h"

namespace hosts {

namespace {

// "-" is standard output, and so is a name for what standard output already is (/dev/stdout, the
// file it was sent to): that is written to, never replaced by a file of its own.
bool toStandardOutput(const std::string& path) {
    return path == "-" || isStandardOutput(platform::pathFromUtf8(path));
}

}  // namespace

void writeScreenshot(const std::string& pngPath) {
    auto pixels = std::make_unique<platform::PagePixels>();
    platform::renderDisplay(*pixels);
    // Row y starts at y * 640, so row 2 starts at pixel 1280. The pointers lead into `pixels`,
    // which must live until the PNG is written.
    const auto rows = [&pixels](int y) {
        return pixels->data() + static_cast<std::size_t>(y) * platform::kScreenWidth;
    };
    std::string error;
    if (toStandardOutput(pngPath)) {
        if (!writeIndexedPng(stdout, platform::kScreenWidth, platform::kScreenHeight, rows, error)) {
            // The error flag of stdout stays set until cleared, and a later check would blame this
            // failure on another write.
            std::clearerr(stdout);
            throw ScriptError{"cannot write standard output: " + printable(error)};
        }
        // The PNG has already gone to stdout, so this adds no bytes, but its failure still fails
        // the shot.
        if (!writeStandardOutput({}, error)) throw ScriptError{"cannot write " + printable(error)};
        return;
    }
    if (!writeIndexedPngFile(platform::pathFromUtf8(pngPath), platform::kScreenWidth, platform::kScreenHeight,
                             rows, error)) {
        throw ScriptError{"cannot write " + printable(error)};
    }
}

void writeTextDump(const std::string& txtPath) {
    const platform::TextCells& cells = platform::textOnDisplay();
    std::string dump;
    for (int row = 0; row < platform::kTextRows; ++row) {
        std::string line;
        for (int column = 0; column < platform::kTextColumns; ++column) {
            const std::uint8_t c =
                cells[static_cast<std::size_t>(row * platform::kTextColumns + column)].character;
            // An empty cell holds 0, which becomes a space, so each line keeps its 80 columns and
            // holds no NUL.
            line += static_cast<char>(c == 0 ? ' ' : c);
        }
        dump += platform::cp437ToUtf8(line) + "\n";
    }
    constexpr char kHex[] = "0123456789ABCDEF";
    for (int layer = 0; layer < 2; ++layer)
        for (int row = 0; row < platform::kTextRows; ++row) {
            for (int column = 0; column < platform::kTextColumns; ++column) {
                const platform::TextCell& cell =
                    cells[static_cast<std::size_t>(row * platform::kTextColumns + column)];
                // The mask keeps the index within the 16 digits: colour 14 gives E.
                dump += kHex[(layer == 0 ? cell.foreground : cell.background) & 15];
            }
            dump += '\n';
        }
    std::string error;
    const bool written = toStandardOutput(txtPath)
                             ? writeStandardOutput(dump, error)
                             : writeFileAtomically(platform::pathFromUtf8(txtPath), dump, error);
    if (!written) throw ScriptError{"cannot write " + printable(error)};
}

}  // namespace hosts
