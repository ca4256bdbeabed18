// marvolantica-icon: the game's icon, drawn at build time by the game's own drawing code: the
// title's warship on the horizon under the sun. Writes the desktop's PNG sizes and, for the
// window, the same picture as a C++ table; with --web, the browser page's icons.
//   marvolantica-icon OUT_DIR WINDOW_ICON_CPP
//   marvolantica-icon --web SITE_DIR        icon-32.png, icon-192.png, icon-512.png
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "hosts/common/atomic_file.h"
#include "hosts/common/png_writer.h"
#include "platform/drawing.h"
#include "platform/host.h"
#include "platform/palette.h"
#include "platform/screen.h"
#include "shell/title_screen.h"

namespace fs = std::filesystem;

namespace {

// The part of the 640x350 page the icon shows: square as the monitor showed it, where a pixel
// is 480/350 as tall as it is wide.
constexpr double kLeft = 205, kTop = 72, kWidth = 260, kHeight = kWidth * 350.0 / 480.0;
constexpr int kWindowIconSize = 64;

platform::PagePixels drawPicture() {
    platform::resetPlatform();
    platform::setGraphicsMode(0, 0);
    platform::fillBox(0, 0, 640, 196, 9);
    platform::fillBox(0, 196, 640, 350, 1);
    platform::drawCircle(242, 110, 16, 14);
    platform::floodFill(242, 110, 14, 14);
    shell::drawTitleShip();
    platform::PagePixels pixels{};
    platform::renderDisplay(pixels);
    return pixels;
}

// `size` x `size` RGB, each pixel the mean of 8x8 samples of the page.
std::vector<std::uint8_t> resample(const platform::PagePixels& page, int size) {
    constexpr int kSamples = 8;
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(size) * size * 3);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            std::array<int, 3> sum{};
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    const int px = static_cast<int>(kLeft + (x + (sx + 0.5) / kSamples) * kWidth / size);
                    const int py = static_cast<int>(kTop + (y + (sy + 0.5) / kSamples) * kHeight / size);
                    const std::uint32_t colour = platform::kPalette[page[py * platform::kScreenWidth + px]];
                    sum[0] += static_cast<int>(colour >> 16 & 0xFF);
                    sum[1] += static_cast<int>(colour >> 8 & 0xFF);
                    sum[2] += static_cast<int>(colour & 0xFF);
                }
            }
            for (int c = 0; c < 3; ++c)
                rgb[(static_cast<std::size_t>(y) * size + x) * 3 + c] =
                    static_cast<std::uint8_t>((sum[c] + kSamples * kSamples / 2) / (kSamples * kSamples));
        }
    }
    return rgb;
}

// Each file is written under a temporary name and renamed into place, so that a build running
// in parallel never compiles (or installs) half a file.
bool writePng(const fs::path& path, int size, const std::vector<std::uint8_t>& rgb) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    hosts::PendingFile file;
    std::string error;
    if (!file.open(path, error) || !hosts::writeRgbPng(file.stream(), size, size, rgb.data(), error) ||
        !file.commit(hosts::PendingFile::Replace::Yes, error)) {
        std::cerr << "marvolantica-icon: cannot write " << path.string() << ": " << error << "\n";
        return false;
    }
    return true;
}

bool writeTable(const fs::path& path, const std::vector<std::uint8_t>& rgb) {
    std::ostringstream out;
    out << "// Made at build time by marvolantica-icon.\n#include \"hosts/window/window_icon.h\"\n\n"
        << "namespace hosts {\n\nconst unsigned char kWindowIconRgb[" << rgb.size() << "] = {";
    for (std::size_t i = 0; i < rgb.size(); ++i) out << (i % 24 == 0 ? "\n    " : " ") << int(rgb[i]) << ",";
    out << "\n};\n\n}  // namespace hosts\n";
    std::string error;
    if (hosts::writeFileAtomically(path, out.str(), error)) return true;
    std::cerr << "marvolantica-icon: cannot write " << path.string() << ": " << error << "\n";
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: marvolantica-icon OUT_DIR WINDOW_ICON_CPP | --web SITE_DIR\n";
        return 2;
    }
    const platform::PagePixels page = drawPicture();
    if (std::string(argv[1]) == "--web") {
        // The tab's icon, and the sizes an installed web app is shown in.
        for (const int size : {32, 192, 512}) {
            if (!writePng(fs::path(argv[2]) / ("icon-" + std::to_string(size) + ".png"), size,
                          resample(page, size)))
                return 1;
        }
        return 0;
    }
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        if (!writePng(fs::path(argv[1]) / folder / "apps" / "marvolantica.png", size, resample(page, size)))
            return 1;
    }
    return writeTable(argv[2], resample(page, kWindowIconSize)) ? 0 : 1;
}
