// Where the data is looked for on Linux and in the browser: the XDG data folders, then the
// install's own share folder beside the program.
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "hosts/common/data_search.h"

namespace fs = std::filesystem;

namespace hosts {

const char* const kInstalledDataFromProgram = MARVOLANTICA_DATA_FROM_BINARY;

namespace {

// An XDG variable that is set, not empty and absolute; relative ones are to be ignored.
std::optional<std::string> absoluteEnv(const DataSearchPlace& place, const char* name) {
    const auto value = place.env(name);
    // Unset, empty and relative values all give nullopt, so the caller needs one test before
    // falling back to its next choice.
    if (!value || value->empty() || !fs::path(*value).is_absolute()) return std::nullopt;
    return value;
}

// lexically_normal works on the text alone, so the folder need not exist yet.
std::string gameFolderIn(const fs::path& base) { return (base / "marvolantica").lexically_normal().string(); }

void addFolder(std::vector<std::string>& folders, std::string folder) {
    // The same folder written two ways ("/usr/share/" and "/usr/share") is looked at once.
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    // A repeat keeps its first, higher place in the order. The size test in the loop above lets
    // "/" survive the trimming.
    for (const std::string& f : folders)
        if (f == folder) return;
    folders.push_back(std::move(folder));
}

}  // namespace

std::string currentFolderSearched(const DataSearchPlace& place) {
    std::vector<std::string> folders;
    // Going through addFolder gives the same trimmed spelling that the search list holds, which
    // searchData depends on when it compares the two as text.
    addFolder(folders, fs::path(place.currentFolder).lexically_normal().string());
    return folders.front();
}

std::string dataSearchSummary() {
    return "The data files (" + dataFileNames() +
           ") are read from the first of these folders that holds all of them: the current folder, DIR of "
           "--data, or else $XDG_DATA_HOME/marvolantica, each folder of $XDG_DATA_DIRS + /marvolantica, and "
           "the installed " +
           std::string(kInstalledDataFromProgram) + " beside the program.";
}

std::vector<std::string> dataSearchFolders(const DataSearchPlace& place) {
    std::vector<std::string> folders{currentFolderSearched(place)};
    if (place.dataOption) {
        // Joining with an absolute DIR yields DIR itself, while a relative one starts from the
        // current folder: "/games/run" with "../data" gives "/games/data". The return below keeps
        // the environment and the installed folder out of the search.
        addFolder(folders, (fs::path(place.currentFolder) / *place.dataOption).lexically_normal().string());
        return folders;
    }
    if (const auto home = absoluteEnv(place, "XDG_DATA_HOME")) {
        addFolder(folders, gameFolderIn(*home));
    } else if (const auto userHome = absoluteEnv(place, "HOME")) {
        addFolder(folders, gameFolderIn(fs::path(*userHome) / ".local/share"));
    }
    std::string dirs = "/usr/local/share:/usr/share";
    // A value that is set replaces both default folders; it is not added to them.
    if (const auto value = place.env("XDG_DATA_DIRS"); value && !value->empty()) dirs = *value;
    // Splits at the colons. "/a::/b" gives "/a", an empty piece that is skipped, and "/b"; then
    // start becomes 7, past the length of 6, and the loop ends.
    for (std::size_t start = 0; start <= dirs.size();) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        const std::string dir = dirs.substr(start, end - start);
        if (!dir.empty() && fs::path(dir).is_absolute()) addFolder(folders, gameFolderIn(dir));
        start = end + 1;
    }
    if (!place.executable.empty()) {
        // A program in /usr/bin with "../share/marvolantica" gives /usr/share/marvolantica, which
        // addFolder drops when the XDG folders already listed it.
        const fs::path share = fs::path(place.executable).parent_path() / kInstalledDataFromProgram;
        addFolder(folders, share.lexically_normal().string());
    }
    return folders;
}

DataSearchPlace thisProcess(const std::optional<std::string>& dataOption) {
    DataSearchPlace place;
    std::error_code ec;
    place.currentFolder = fs::current_path(ec).string();
    // The search can still go on with a relative name when the system cannot tell the current
    // folder.
    if (ec) place.currentFolder = ".";
    place.dataOption = dataOption;
    place.env = [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        if (!value) return std::nullopt;
        return std::string(value);
    };
    const fs::path executable = fs::read_symlink("/proc/self/exe", ec);
    // Where the link cannot be read, executable stays empty and dataSearchFolders leaves out the
    // installed folder.
    if (!ec) place.executable = executable.string();
    return place;
}

}  // namespace hosts
