/*
 * Chooses the folder the game's data files are read from, and words the report when a read fails.
 * dataSearchFolders gives the candidates in order of preference, searchData takes the first one
 * that holds the whole set, and useDataFolder passes that choice to the platform. The same
 * DataSearch then goes to errorReport, which needs both the chosen folder and the list of those
 * tried.
 */
#include "hosts/common/data_search.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <system_error>

#include "hosts/common/printable.h"
#include "platform/data_files.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace fs = std::filesystem;

namespace hosts {

namespace {

bool holdsDataFiles(const std::string& folder) {
    std::error_code ec;
    for (const char* name : platform::kDataFiles)
        if (!fs::is_regular_file(platform::pathFromUtf8(folder) / name, ec)) return false;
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

DataSearch searchData(const DataSearchPlace& place) {
    DataSearch search;
    search.searched = dataSearchFolders(place);
    for (std::size_t i = 0; i < search.searched.size(); ++i) {
        if (holdsDataFiles(search.searched[i])) {
            // An empty string stands for the current folder, and errorReport relies on it to leave
            // file names bare there.
            search.folder =
                search.searched[i] == currentFolderSearched(place) ? std::string() : search.searched[i];
            break;
        }
    }
    return search;
}

DataSearch useDataFolder(const std::optional<std::string>& dataOption, platform::Language language) {
    DataSearch search = searchData(thisProcess(dataOption));
    search.language = language;
    // The platform gets "" both for the current folder and for no folder at all; only
    // search.folder, left unset, still tells the two apart.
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
        // With the folder "/usr/share/marvolantica", an error in "modos.zel" is reported at
        // "/usr/share/marvolantica/modos.zel", with its line number kept.
        const platform::TextOrigin where{platform::utf8FromPath(platform::pathFromUtf8(*search.folder) /
                                                                platform::pathFromUtf8(origin.file)),
                                         origin.line};
        report = printable(platform::RuntimeError(error.message(), where).report());
    }
    // The test is on the message's exact text, so rewording it where it is raised would drop the
    // list of folders from the report.
    if (search.folder || error.message() != "File not found") return report;
    std::ostringstream out;
    out << report << "\n" << platform::gameTexts(search.language).searchedFolders;
    for (std::size_t i = 0; i < search.searched.size(); ++i)
        out << (i > 0 ? ", " : "") << printable(search.searched[i]);
    return out.str();
}

}  // namespace hosts
