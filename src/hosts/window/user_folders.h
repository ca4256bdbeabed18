#pragma once
// The player's own folders on this system, where the window keeps what it writes: the settings
// file, the pictures of PrintScreen and the session kept for --continue. On Linux the XDG
// folders (settings.h, screenshot.h, session_keeper.h); on Windows
// %APPDATA%\marvolantica\marvolantica.ini, the Pictures folder and %LOCALAPPDATA%\marvolantica
// (user_folders_windows.cpp).
#include <filesystem>
#include <string>

namespace hosts {

// Empty when the system names no such folder (no HOME).
std::filesystem::path userSettingsFile();
// Where PrintScreen saves: the pictures setting when it names a folder (else a `note` says so),
// else the user's pictures folder; empty when there is none.
std::filesystem::path userPicturesFolder(const std::string& picturesSetting, std::string& note);
// The file the session played is kept in; empty when there is no such folder.
std::filesystem::path userKeptSessionFile();

}  // namespace hosts
