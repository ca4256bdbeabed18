/*
 * Finds a folder for screenshots and writes the picture there as a numbered PNG. The folder search
 * tries its sources in turn and takes the first that exists on disk; only the last resort is
 * created, and an empty path means no source was left. Saving scales the picture into 32-bit
 * colours, strips them to RGB bytes and encodes those once into a pending file, which is then
 * offered one number after another until a name is free. The two halves share no state: the folder
 * is handed to the save as an argument.
 */
#include "hosts/window/screenshot.h"

#include <cstdio>
#include <fstream>

#include "hosts/common/atomic_file.h"
#include "hosts/common/png_writer.h"
#include "hosts/common/scaling.h"
#include "hosts/window/settings.h"
#include "platform/paths.h"

namespace hosts {

namespace {

// The error_code form keeps a missing or unreadable path from throwing; it simply counts as no
// folder.
bool isFolder(const std::filesystem::path& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_directory(path, ec);
}

// XDG_PICTURES_DIR="$HOME/Pictures" (or an absolute path) from a user-dirs.dirs file.
std::optional<std::filesystem::path> picturesFromUserDirs(const std::filesystem::path& file,
                                                          const char* home) {
    // A file that cannot be opened yields no lines, so the search ends in nullopt like a file
    // without the key.
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        const std::string key = "XDG_PICTURES_DIR=";
        std::size_t start = line.find_first_not_of(" \t");
        // The key must be the first thing after any blanks, so a line commented out with # is
        // skipped.
        if (start == std::string::npos || line.compare(start, key.size(), key) != 0) continue;
        std::string value = line.substr(start + key.size());
        // Trailing blanks and the carriage return go first, because the closing quote is only
        // recognised as the last character.
        while (!value.empty() && (value.back() == '\r' || value.back() == ' ' || value.back() == '\t'))
            value.pop_back();
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        // With home /home/player, $HOME/Pictures loses its first five characters and becomes
        // /home/player/Pictures.
        if (value.rfind("$HOME", 0) == 0) {
            if (home == nullptr) return std::nullopt;
            value = std::string(home) + value.substr(5);
        }
        // The first line with the key decides: an unusable value ends the search, and later lines
        // are not read.
        if (value.empty() || value.front() != '/') return std::nullopt;
        return std::filesystem::path(value);
    }
    return std::nullopt;
}

}  // namespace

std::filesystem::path screenshotFolder(const std::string& picturesSetting, const char* xdgPicturesDir,
                                       const char* xdgConfigHome, const char* home, std::string& note) {
    if (!picturesSetting.empty()) {
        std::filesystem::path chosen = picturesSetting;
        // Only a bare ~ or a leading ~/ is expanded. A form such as ~name stays relative and fails
        // the absolute test below, as does the empty path chosen when home is unusable.
        if (picturesSetting == "~" || picturesSetting.rfind("~/", 0) == 0) {
            chosen = home != nullptr && *home == '/'
                         ? std::filesystem::path(std::string(home) + picturesSetting.substr(1))
                         : std::filesystem::path();
        }
        if (chosen.is_absolute() && isFolder(chosen)) return chosen;
        note = "the pictures folder of the settings, " + picturesSetting + ", is no folder";
    }
    if (xdgPicturesDir != nullptr && isFolder(xdgPicturesDir)) return xdgPicturesDir;
    std::filesystem::path config;
    // A relative XDG_CONFIG_HOME is treated as unset.
    if (xdgConfigHome != nullptr && *xdgConfigHome == '/') {
        config = xdgConfigHome;
    } else if (home != nullptr && *home != '\0') {
        config = std::filesystem::path(home) / ".config";
    }
    if (config.empty()) return {};
    auto pictures = picturesFromUserDirs(config / "user-dirs.dirs", home);
    if (pictures && isFolder(*pictures)) return *pictures;
    const std::filesystem::path own = settingsFolder(xdgConfigHome, home);
    std::error_code ec;
    // A failure here is ignored and the path returned all the same.
    std::filesystem::create_directories(own, ec);
    return own;
}

std::vector<std::uint8_t> sharpScaledRgb(const platform::PagePixels& picture, int width, int height) {
    SharpScaler scaler;
    prepareSharpScaler(scaler, width, height);
    // Both sizes must not be negative: the casts would turn them into huge counts. The width is
    // also the pitch below, so rows lie without gaps.
    std::vector<std::uint32_t> argb(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    scaleSharp(scaler, picture, argb.data(), static_cast<std::size_t>(width));
    std::vector<std::uint8_t> rgb;
    rgb.reserve(argb.size() * 3);
    for (std::uint32_t colour : argb) {
        // The casts keep the low byte: 0xFF55AA00 gives 55, AA, 00, and the opaque alpha is
        // dropped.
        rgb.push_back(static_cast<std::uint8_t>(colour >> 16));
        rgb.push_back(static_cast<std::uint8_t>(colour >> 8));
        rgb.push_back(static_cast<std::uint8_t>(colour));
    }
    return rgb;
}

std::optional<std::filesystem::path> saveScreenshot(const platform::PagePixels& picture,
                                                    const std::filesystem::path& folder, std::string& error) {
    const auto rgb = sharpScaledRgb(picture, kScreenshotWidth, kScreenshotHeight);
    // Encoded once under a temporary name, then given the lowest free number; an existing
    // screenshot is never overwritten.
    PendingFile file;
    if (!file.open(folder / "marvolantica.png", error)) return std::nullopt;
    if (!writeRgbPng(file.stream(), kScreenshotWidth, kScreenshotHeight, rgb.data(), error)) {
        error = platform::utf8FromPath(folder) + ": " + error;
        return std::nullopt;
    }
    for (int number = 1; number <= 99999; ++number) {
        char name[32];
        // Padded to three digits but free to grow: 7 gives 007, 1000 stays 1000. The longest name,
        // with 99999, takes 23 bytes with its terminator.
        std::snprintf(name, sizeof name, "marvolantica-%03d.png", number);
        const std::filesystem::path path = folder / name;
        bool exists = false;
        if (file.commit(PendingFile::Replace::No, error, path, &exists)) return path;
        // Only a taken name is worth another number; for other failures the error from commit
        // stands.
        if (!exists) return std::nullopt;
    }
    error = "no free screenshot number in " + platform::utf8FromPath(folder);
    return std::nullopt;
}

}  // namespace hosts
