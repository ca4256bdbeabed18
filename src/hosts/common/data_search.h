#pragma once
// Where the four data files are read from, the same in every host: the current folder first (so
// a player's edited files there win), then the folder of --data, or else the XDG data folders
// and the install's own share folder. On Windows, without --data, the folder of the program comes
// before the current one (data_search_windows.cpp). The platform is told the folder; it knows no
// environment. Folders are UTF-8 on every system.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "hosts/common/option_table.h"
#include "platform/errors.h"
#include "platform/game_texts.h"

namespace hosts {

// The installed data folder relative to the installed programs' folder, as the build was told to
// install them ("../share/marvolantica", or "../share/games/marvolantica" in Debian's layout).
extern const char* const kInstalledDataFromProgram;

// --data DIR, the same in every host.
inline constexpr OptionDoc kDataOption{
    "--data", "DIR",
    "read the data files from {DIR} when the current folder lacks them, instead of the usual "
    "data folders",
    ""};

// "modos.zel, opciones.zel, escenari.zel and vehic.zel", for texts that name them.
std::string dataFileNames();
// The search in a few sentences, for --help.
std::string dataSearchSummary();

// What the search needs of the process, so that a test can give its own.
struct DataSearchPlace {
    std::string currentFolder;                                   // absolute
    std::optional<std::string> dataOption;                       // --data DIR
    std::function<std::optional<std::string>(const char*)> env;  // nullopt when unset
    std::string executable;                                      // absolute path of the program, or empty
};

// The current folder as the search names it, which the platform opens relative names in.
std::string currentFolderSearched(const DataSearchPlace& place);

// The folders looked at, in order, without repeats.
std::vector<std::string> dataSearchFolders(const DataSearchPlace& place);

struct DataSearch {
    std::vector<std::string> searched;
    // The first folder that holds every data file; "" for the current folder, which the platform
    // then opens relative names in as always. Unset when none does: the game runs as if they were
    // in the current folder and fails at the first battle.
    std::optional<std::string> folder;
    // The game's language, which the report naming the folders searched is written in.
    platform::Language language = platform::Language::Spanish;
};

DataSearch searchData(const DataSearchPlace& place);

// This process: its current folder, its environment, its executable (/proc/self/exe).
DataSearchPlace thisProcess(const std::optional<std::string>& dataOption);

// Searches and tells the platform the folder. Call after platform::resetPlatform.
DataSearch useDataFolder(const std::optional<std::string>& dataOption, platform::Language language);

// The error's report; when the data was not found, a second line names the folders searched.
std::string errorReport(const platform::RuntimeError& error, const DataSearch& search);

}  // namespace hosts
