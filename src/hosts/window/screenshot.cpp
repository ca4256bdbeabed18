#include "hosts/window/screenshot.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "hosts/window/scaling.h"

namespace hosts {

namespace {

bool isFolder(const std::filesystem::path& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_directory(path, ec);
}

// XDG_PICTURES_DIR="$HOME/Pictures" (or an absolute path) from a user-dirs.dirs file.
std::optional<std::filesystem::path> picturesFromUserDirs(const std::filesystem::path& file, const char* home) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        const std::string key = "XDG_PICTURES_DIR=";
        std::size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.compare(start, key.size(), key) != 0) continue;
        std::string value = line.substr(start + key.size());
        while (!value.empty() && (value.back() == '\r' || value.back() == ' ' || value.back() == '\t')) value.pop_back();
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        if (value.rfind("$HOME", 0) == 0) {
            if (home == nullptr) return std::nullopt;
            value = std::string(home) + value.substr(5);
        }
        if (value.empty() || value.front() != '/') return std::nullopt;
        return std::filesystem::path(value);
    }
    return std::nullopt;
}

bool writeRgbPng(std::FILE* file, const std::vector<std::uint8_t>& rgb, int width, int height, std::string& error) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) {
        error = "out of memory";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
        error = "could not write the PNG";
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        png_write_row(png, rgb.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 3);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

std::filesystem::path screenshotFolder(const char* xdgPicturesDir, const char* xdgConfigHome, const char* home) {
    if (xdgPicturesDir != nullptr && isFolder(xdgPicturesDir)) return xdgPicturesDir;
    std::filesystem::path config;
    if (xdgConfigHome != nullptr && *xdgConfigHome == '/') {
        config = xdgConfigHome;
    } else if (home != nullptr && *home != '\0') {
        config = std::filesystem::path(home) / ".config";
    }
    if (!config.empty()) {
        auto pictures = picturesFromUserDirs(config / "user-dirs.dirs", home);
        if (pictures && isFolder(*pictures)) return *pictures;
    }
    return ".";
}

std::vector<std::uint8_t> sharpScaledRgb(const platform::PagePixels& picture, int width, int height) {
    SharpScaler scaler;
    prepareSharpScaler(scaler, width, height);
    std::vector<std::uint32_t> argb(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    scaleSharp(scaler, picture, argb.data(), static_cast<std::size_t>(width));
    std::vector<std::uint8_t> rgb;
    rgb.reserve(argb.size() * 3);
    for (std::uint32_t colour : argb) {
        rgb.push_back(static_cast<std::uint8_t>(colour >> 16));
        rgb.push_back(static_cast<std::uint8_t>(colour >> 8));
        rgb.push_back(static_cast<std::uint8_t>(colour));
    }
    return rgb;
}

std::optional<std::filesystem::path> saveScreenshot(const platform::PagePixels& picture, const std::filesystem::path& folder,
                                                    std::string& error) {
    const auto rgb = sharpScaledRgb(picture, kScreenshotWidth, kScreenshotHeight);
    for (int number = 1; number <= 99999; ++number) {
        char name[32];
        std::snprintf(name, sizeof name, "marvolantica-%03d.png", number);
        const std::filesystem::path path = folder / name;
        // "x": created here or not at all, so an existing screenshot is never overwritten.
        std::FILE* file = std::fopen(path.c_str(), "wbx");
        if (file == nullptr) {
            if (errno == EEXIST) continue;
            error = path.string() + ": " + std::strerror(errno);
            return std::nullopt;
        }
        const bool written = writeRgbPng(file, rgb, kScreenshotWidth, kScreenshotHeight, error);
        if (std::fclose(file) != 0 && written) {
            error = path.string() + ": " + std::strerror(errno);
            return std::nullopt;
        }
        if (!written) {
            std::error_code ec;
            std::filesystem::remove(path, ec);
            error = path.string() + ": " + error;
            return std::nullopt;
        }
        return path;
    }
    error = "no free screenshot number in " + folder.string();
    return std::nullopt;
}

}  // namespace hosts
