/*
 * Asks the Windows shell for the player's folders and builds the game's paths under them. An empty
 * path stands for a folder the shell could not give, and each caller tests for it before appending
 * names, as otherwise the result would be a relative path.
 */
#include <windows.h>
// (after windows.h)
#include <knownfolders.h>
#include <shlobj.h>

#include <system_error>

#include "hosts/window/user_folders.h"
#include "platform/paths.h"

namespace hosts {

namespace {

std::filesystem::path knownFolder(REFKNOWNFOLDERID id) {
    PWSTR path = nullptr;
    std::filesystem::path folder;
    if (SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_CREATE, nullptr, &path))) folder = path;
    // Needed whether the call succeeded or not; freeing null does nothing.
    CoTaskMemFree(path);
    return folder;
}

bool isFolder(const std::filesystem::path& path) {
    // With the error code, a path that cannot be examined counts as no folder instead of throwing.
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}

}  // namespace

std::filesystem::path userSettingsFile() {
    const std::filesystem::path roaming = knownFolder(FOLDERID_RoamingAppData);
    return roaming.empty() ? roaming : roaming / "marvolantica" / "marvolantica.ini";
}

std::filesystem::path userPicturesFolder(const std::string& picturesSetting, std::string& note) {
    if (!picturesSetting.empty()) {
        const std::filesystem::path chosen = platform::pathFromUtf8(picturesSetting);
        // A relative setting such as "shots" is refused even if it exists, since it would depend
        // on the current folder.
        if (chosen.is_absolute() && isFolder(chosen)) return chosen;
        // Not a failure: the search goes on below, so the caller can get both a note and a usable
        // folder.
        note = "the pictures folder of the settings, " + picturesSetting + ", is no folder";
    }
    const std::filesystem::path pictures = knownFolder(FOLDERID_Pictures);
    if (!pictures.empty() && isFolder(pictures)) return pictures;
    // Never the current (data) folder: the settings' own folder, as on Linux.
    const std::filesystem::path settings = userSettingsFile();
    if (settings.empty()) return {};
    std::error_code ec;
    std::filesystem::create_directories(settings.parent_path(), ec);
    return settings.parent_path();
}

// Local, not roaming: a session is of this machine, and may be long.
std::filesystem::path userKeptSessionFile() {
    const std::filesystem::path local = knownFolder(FOLDERID_LocalAppData);
    return local.empty() ? local : local / "marvolantica" / "session.txt";
}

}  // namespace hosts
