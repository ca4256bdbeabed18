/*
 * Builds an ordered list of folders, takes the first that holds every data file and tells the
 * platform to read from there. The process's own facts are gathered into a DataSearchPlace first,
 * so the list and the search depend only on that value and the disk. The current folder must stay
 * first in the list, because the search knows it by index 0 and reports it as an empty string. The
 * DataSearch that results is kept by the caller and handed back when an error is reported, to name
 * the folder used or those searched.
 */
#include "hosts/common/data_search.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <system_error>

#include "hosts/common/printable.h"
#include "platform/data_files.h"
#include "platform/files.h"

namespace fs = std::filesystem;

namespace hosts {

const char* const kInstalledDataFromProgram = MARVOLANTICA_DATA_FROM_BINARY;

namespace {

// An XDG variable that is set, not empty and absolute; relative ones are to be ignored.
std::optional<std::string> absoluteEnv(const DataSearchPlace& place, const char* name) {
    const auto value = place.env(name);
    // Unset, empty and relative values all come out as nullopt, so callers can go on to their
    // fallback with one test.
    if (!value || value->empty() || !fs::path(*value).is_absolute()) return std::nullopt;
    return value;
}

// The path is tidied as text only: the disk is not read and links are not followed, so the folder
// need not exist.
std::string gameFolderIn(const fs::path& base) { return (base / "marvolantica").lexically_normal().string(); }

// Keeps the place of the first mention: a folder that comes up again later is dropped, not moved.
// The length test keeps the root folder "/" from being stripped to nothing.
void addFolder(std::vector<std::string>& folders, std::string folder) {
    // The same folder written two ways ("/usr/share/" and "/usr/share") is looked at once.
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    for (const std::string& f : folders)
        if (f == folder) return;
    folders.push_back(std::move(folder));
}

// One missing file rules the whole folder out, so a set is never mixed from two folders. With the
// error code passed in, a folder that is missing or cannot be read counts as lacking the files
// instead of throwing.
bool holdsDataFiles(const fs::path& folder) {
    std::error_code ec;
    for (const char* name : platform::kDataFiles)
        if (!fs::is_regular_file(folder / name, ec)) return false;
    return true;
}

}  // namespace

std::string dataFileNames() {
    std::string names;
    for (std::size_t i = 0; i < platform::kDataFiles.size(); ++i)
        names += std::string(i == 0                                 ? ""
                             : i + 1 == platform::kDataFiles.size() ? " and "
                                                                    : ", ") +
                 platform::kDataFiles[i];
    return names;
}

// This text repeats the order that dataSearchFolders builds, so the two have to change together.
std::string dataSearchSummary() {
    return "The data files (" + dataFileNames() +
           ") are read from the first of these folders that holds all of them: the current folder, DIR of "
           "--data, or else $XDG_DATA_HOME/marvolantica, each folder of $XDG_DATA_DIRS + /marvolantica, and "
           "the installed " +
           std::string(kInstalledDataFromProgram) + " beside the program.";
}

std::vector<std::string> dataSearchFolders(const DataSearchPlace& place) {
    std::vector<std::string> folders;
    addFolder(folders, fs::path(place.currentFolder).lexically_normal().string());
    if (place.dataOption) {
        // Joining with an absolute DIR gives DIR alone, while a relative one lands under the
        // current folder: "mods" in /home/u gives /home/u/mods. An empty DIR gives the current
        // folder again, which addFolder drops.
        addFolder(folders, (fs::path(place.currentFolder) / *place.dataOption).lexically_normal().string());
        return folders;
    }
    // HOME is consulted only when XDG_DATA_HOME is unset, empty or relative, never in addition to
    // it.
    if (const auto home = absoluteEnv(place, "XDG_DATA_HOME")) {
        addFolder(folders, gameFolderIn(*home));
    } else if (const auto userHome = absoluteEnv(place, "HOME")) {
        addFolder(folders, gameFolderIn(fs::path(*userHome) / ".local/share"));
    }
    std::string dirs = "/usr/local/share:/usr/share";
    if (const auto value = place.env("XDG_DATA_DIRS"); value && !value->empty()) dirs = *value;
    // Splits at the colons. For "/a:/b" the pieces start at 0 and 3; after the last one, start
    // becomes 6, past the length of 5, and the loop ends. Empty and relative pieces are skipped.
    for (std::size_t start = 0; start <= dirs.size();) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        const std::string dir = dirs.substr(start, end - start);
        if (!dir.empty() && fs::path(dir).is_absolute()) addFolder(folders, gameFolderIn(dir));
        start = end + 1;
    }
    if (!place.executable.empty()) {
        // With the program at /usr/bin/game and "../share/marvolantica" built in, this gives
        // /usr/share/marvolantica, which the default XDG_DATA_DIRS has already added, so it is not
        // looked at twice.
        const fs::path share = fs::path(place.executable).parent_path() / kInstalledDataFromProgram;
        addFolder(folders, share.lexically_normal().string());
    }
    return folders;
}

DataSearch searchData(const DataSearchPlace& place) {
    DataSearch search;
    search.searched = dataSearchFolders(place);
    for (std::size_t i = 0; i < search.searched.size(); ++i) {
        if (holdsDataFiles(search.searched[i])) {
            // The empty string means found in the current folder; an unset folder means found
            // nowhere. errorReport relies on the difference.
            search.folder = i == 0 ? std::string() : search.searched[i];
            break;
        }
    }
    return search;
}

DataSearchPlace thisProcess(const std::optional<std::string>& dataOption) {
    DataSearchPlace place;
    std::error_code ec;
    place.currentFolder = fs::current_path(ec).string();
    // With "." in its place, the search still has a first entry and goes on to the other folders.
    if (ec) place.currentFolder = ".";
    place.dataOption = dataOption;
    place.env = [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        if (!value) return std::nullopt;
        return std::string(value);
    };
    const fs::path executable = fs::read_symlink("/proc/self/exe", ec);
    // Where the link cannot be read the path stays empty, and dataSearchFolders then leaves the
    // installed folder out.
    if (!ec) place.executable = executable.string();
    return place;
}

DataSearch useDataFolder(const std::optional<std::string>& dataOption) {
    DataSearch search = searchData(thisProcess(dataOption));
    // Found in the current folder and found nowhere both reach the platform as "".
    platform::setDataFolder(search.folder.value_or(""));
    return search;
}

std::string errorReport(const platform::RuntimeError& error, const DataSearch& search) {
    const platform::TextOrigin& origin = error.origin();
    // A data file is named with its folder, so that a broken copy in one of several folders is
    // found; in the current folder its name alone says where, as the game always said it.
    bool isDataFile = false;
    for (const char* name : platform::kDataFiles) isDataFile = isDataFile || origin.file == name;
    std::string report = printable(error.report());
    if (isDataFile && search.folder && !search.folder->empty()) {
        // The error is made anew with the folder put before the file name and the same line
        // number, so the report keeps its usual form.
        const platform::TextOrigin where{(fs::path(*search.folder) / origin.file).string(), origin.line};
        report = printable(platform::RuntimeError(error.message(), where).report());
    }
    // The list of folders is added only when the search found nothing and the message is exactly
    // this text; if the platform's wording changes, this comparison must follow.
    if (search.folder || error.message() != "File not found") return report;
    std::ostringstream out;
    out << report << "\nSearched for the data files in: ";
    for (std::size_t i = 0; i < search.searched.size(); ++i)
        out << (i > 0 ? ", " : "") << printable(search.searched[i]);
    return out.str();
}

}  // namespace hosts
