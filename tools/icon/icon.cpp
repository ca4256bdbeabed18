// marvolantica-icon: the game's icon, drawn at build time by the game's own drawing code: the
// title's warship on the horizon under the sun. Writes the desktop's PNG sizes and, for the
// window, the same picture as a C++ table; with --web, the browser page's icons.
//   marvolantica-icon OUT_DIR WINDOW_ICON_CPP
//   marvolantica-icon --web SITE_DIR        icon-32.png, icon-192.png, icon-512.png
//   marvolantica-icon --ico FILE.ico        the Windows programs' icon, 16 to 256 pixels
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "hosts/common/atomic_file.h"
#include "hosts/common/png_writer.h"
#include "platform/drawing.h"
#include "platform/host.h"
#include "platform/palette.h"
#include "platform/paths.h"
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

// A Windows icon file: its sizes as PNG images (which Windows takes since Vista), each drawn
// to a file beside it first and read back.
bool writeIco(const fs::path& path, const platform::PagePixels& page) {
    const std::vector<int> sizes = {16, 32, 48, 64, 128, 256};
    std::vector<std::string> images;
    for (const int size : sizes) {
        fs::path part = path;
        part += "." + std::to_string(size) + ".png";
        if (!writePng(part, size, resample(page, size))) return false;
        std::ifstream in(part, std::ios::binary);
        images.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        in.close();
        std::error_code ec;
        fs::remove(part, ec);
    }
    std::string ico;
    const auto put16 = [&ico](std::size_t v) {
        for (int i = 0; i < 2; ++i) ico += static_cast<char>(v >> (8 * i) & 0xFF);
    };
    const auto put32 = [&ico](std::size_t v) {
        for (int i = 0; i < 4; ++i) ico += static_cast<char>(v >> (8 * i) & 0xFF);
    };
    put16(0);  // reserved
    put16(1);  // an icon
    put16(sizes.size());
    std::size_t offset = 6 + 16 * sizes.size();
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const auto side = static_cast<std::size_t>(sizes[i] == 256 ? 0 : sizes[i]);  // 0 is 256
        ico += static_cast<char>(side);
        ico += static_cast<char>(side);
        ico += '\0';  // no palette
        ico += '\0';
        put16(1);   // planes
        put16(32);  // bits a pixel
        put32(images[i].size());
        put32(offset);
        offset += images[i].size();
    }
    for (const std::string& image : images) ico += image;
    std::string error;
    if (hosts::writeFileAtomically(path, ico, error)) return true;
    std::cerr << "marvolantica-icon: cannot write " << platform::utf8FromPath(path) << ": " << error << "\n";
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: marvolantica-icon OUT_DIR WINDOW_ICON_CPP | --web SITE_DIR | --ico FILE.ico\n";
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
    if (std::string(argv[1]) == "--ico") return writeIco(platform::pathFromUtf8(argv[2]), page) ? 0 : 1;
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        if (!writePng(fs::path(argv[1]) / folder / "apps" / "marvolantica.png", size, resample(page, size)))
            return 1;
    }
    return writeTable(argv[2], resample(page, kWindowIconSize)) ? 0 : 1;
}
