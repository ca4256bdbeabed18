#pragma once
// PrintScreen in the window: the picture on display saved as a 4:3 PNG, numbered, in the
// player's pictures folder.
// No SDL here: this is the window host's pure logic, kept in the portable library so it is tested.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/screen.h"

namespace hosts {

constexpr int kScreenshotWidth = 1280;
constexpr int kScreenshotHeight = 960;

// Where screenshots go: the pictures folder of the settings (absolute, or from ~/), else
// $XDG_PICTURES_DIR, else XDG_PICTURES_DIR of user-dirs.dirs in $XDG_CONFIG_HOME (default
// ~/.config), else the settings folder ($XDG_CONFIG_HOME/marvolantica, made when missing); never
// the current directory, which is the data folder. A folder that does not exist counts as none;
// a pictures setting that names none adds a `note` saying so. Empty when there is no home at all.
// Null arguments stand for unset variables.
std::filesystem::path screenshotFolder(const std::string& picturesSetting, const char* xdgPicturesDir,
                                       const char* xdgConfigHome, const char* home, std::string& note);

// The picture scaled the way the window shows it: whole pixels first, then the last fraction
// blended linearly, so rows keep equal heights. 8-bit RGB, row by row.
std::vector<std::uint8_t> sharpScaledRgb(const platform::PagePixels& picture, int width, int height);

// Saves `picture` as marvolantica-NNN.png in `folder` with the lowest free number (never
// overwriting a file). The path written, or nullopt with `error` set.
std::optional<std::filesystem::path> saveScreenshot(const platform::PagePixels& picture,
                                                    const std::filesystem::path& folder, std::string& error);

}  // namespace hosts
