// Where the data is looked for on Windows: the folder of the program, where the zip puts it, then
// the current folder; with --data, the current folder then DIR, as everywhere.
#include <windows.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "hosts/common/data_search.h"
#include "platform/paths.h"

namespace fs = std::filesystem;

namespace hosts {

// The zip keeps the data beside the programs.
const char* const kInstalledDataFromProgram = ".";

namespace {

std::string normal(const fs::path& path) {
    // Normalizing also turns slashes into backslashes, so "C:/Games/../Data/" becomes "C:\Data\"
    // and then, once trimmed, "C:\Data".
    std::string folder = platform::utf8FromPath(path.lexically_normal());
    // "C:\Games\" and "C:\Games" are one folder; a drive's root keeps its backslash.
    while (folder.size() > 3 && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
    return folder;
}

void addFolder(std::vector<std::string>& folders, const std::string& folder) {
    // The comparison ignores case and the user's locale, so "C:\Games" and "c:\games" are one
    // folder, listed under whichever spelling came first. The names go back to wide strings
    // because the call takes UTF-16.
    for (const std::string& f : folders)
        if (CompareStringOrdinal(platform::pathFromUtf8(f).c_str(), -1,
                                 platform::pathFromUtf8(folder).c_str(), -1, TRUE) == CSTR_EQUAL)
            return;
    folders.push_back(folder);
}

}  // namespace

std::string currentFolderSearched(const DataSearchPlace& place) {
    return normal(platform::pathFromUtf8(place.currentFolder));
}

std::string dataSearchSummary() {
    return "The data files (" + dataFileNames() +
           ") are read from the first of these folders that holds all of them: the folder of the program, "
           "then the current folder; with --data, the current folder, then DIR.";
}

std::vector<std::string> dataSearchFolders(const DataSearchPlace& place) {
    std::vector<std::string> folders;
    const std::string current = currentFolderSearched(place);
    if (place.dataOption) {
        addFolder(folders, current);
        // An absolute DIR replaces the current folder in the join; a relative one is resolved
        // against it.
        addFolder(folders, normal(platform::pathFromUtf8(place.currentFolder) /
                                  platform::pathFromUtf8(*place.dataOption)));
        return folders;
    }
    // When the program is started from its own folder, the current folder added next is a repeat,
    // and the list has a single entry.
    if (!place.executable.empty())
        addFolder(folders, normal(platform::pathFromUtf8(place.executable).parent_path()));
    addFolder(folders, current);
    return folders;
}

DataSearchPlace thisProcess(const std::optional<std::string>& dataOption) {
    DataSearchPlace place;
    std::error_code ec;
    const fs::path current = fs::current_path(ec);
    place.currentFolder = ec ? std::string(".") : platform::utf8FromPath(current);
    place.dataOption = dataOption;
    place.env = [](const char* name) -> std::optional<std::string> {
        const std::wstring wide = platform::pathFromUtf8(name).wstring();
        // With no buffer the call returns the size needed, terminator included, and 0 for a
        // variable that is not set. The second call returns the length without the terminator: for
        // "abc" the two give 4 and 3, so the resize cuts the extra character off.
        const DWORD size = GetEnvironmentVariableW(wide.c_str(), nullptr, 0);
        if (size == 0) return std::nullopt;
        std::wstring value(size, L'\0');
        value.resize(GetEnvironmentVariableW(wide.c_str(), value.data(), size));
        return platform::utf8FromPath(fs::path(value));
    };
    std::wstring executable(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, executable.data(), static_cast<DWORD>(executable.size()));
        // With an empty name, dataSearchFolders skips the program's folder and searches the
        // current one alone.
        if (length == 0) {
            executable.clear();
            break;
        }
        // A path that does not fit is cut and the buffer's full size returned, so only a shorter
        // length proves the name whole. Otherwise the buffer doubles, from 260 to 520 and so on,
        // and the call is made again.
        if (length < executable.size()) {
            executable.resize(length);
            break;
        }
        executable.resize(executable.size() * 2);
    }
    place.executable = platform::utf8FromPath(fs::path(executable));
    return place;
}

}  // namespace hosts
