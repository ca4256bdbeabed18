#pragma once
// The player's own folders on this system, where the window keeps what it writes: the settings
// file and the pictures of PrintScreen. On Linux the XDG folders (settings.h, screenshot.h); on
// Windows %APPDATA%\marvolantica\marvolantica.ini and the Pictures folder (user_folders_windows.cpp).
#include <filesystem>
#include <string>

namespace hosts {

// Empty when the system names no such folder (no HOME).
std::filesystem::path userSettingsFile();
// Where PrintScreen saves: the pictures setting when it names a folder (else a `note` says so),
// else the user's pictures folder; empty when there is none.
std::filesystem::path userPicturesFolder(const std::string& picturesSetting, std::string& note);

}  // namespace hosts
