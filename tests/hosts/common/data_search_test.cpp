// Where the data files are looked for: the order of the folders, which one is used, and the
// second line of the error when none holds them.
#include "hosts/common/data_search.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/data_files.h"
#include "support/headless_fixture.h"

namespace fs = std::filesystem;

namespace {

// Writes the four files into `folder` (all but the last when `partial`).
void fillData(const fs::path& folder, bool partial = false) {
    // An output stream does not make missing folders, so without this the files would silently not
    // be written. A folder that already exists is left as it is.
    fs::create_directories(folder);
    for (const char* name : platform::kDataFiles) {
        // Leaving out one file makes a folder that looks right but is incomplete, and the search
        // has to pass over it.
        if (partial && std::string(name) == "vehic.zel") continue;
        std::ofstream(folder / name) << "x\r\n";
    }
}

// "@" stands for the case's temporary root.
std::string at(const fs::path& root, const std::string& text) {
    // Only a leading "@" is replaced: with the root /tmp/t, "@/cwd" becomes /tmp/t/cwd. Absolute
    // system paths, "../mine" and the empty string come back unchanged.
    return text.starts_with("@") ? (root.string() + text.substr(1)) : text;
}

TEST(DataSearch, FoldersInOrderAndTheFirstThatHoldsTheFiles) {
    struct Case {
        const char* what;
        std::map<std::string, std::string> env;  // unset when missing
        // Unset means that no --data was given.
        std::optional<std::string> dataOption;
        std::vector<std::string> full, partial;  // folders that hold the four files, or three
        // The whole list in order, including the folders that hold nothing. It stays the same
        // whichever folder is used.
        std::vector<std::string> searched;
        // "" = the current folder; "?" = not judged: the system's own folders are searched, and
        // whether one holds the game depends on the machine (it may have the game installed)
        std::optional<std::string> used;
    };
    // Where the build installs the data beside prefix/bin/marvolantica (below).
    const std::string install =
        (fs::path("@/prefix/bin") / hosts::kInstalledDataFromProgram).lexically_normal().string();
    // Its parent as an XDG data folder names the same folder a second time.
    const std::string installParent = fs::path(install).parent_path().string();
    const std::map<std::string, std::string> xdg = {{"XDG_DATA_HOME", "@/home"},
                                                    {"XDG_DATA_DIRS", "@/sys1:@/sys2"}};
    // The XDG folders get "marvolantica" appended, while the current folder and the install folder
    // are searched as they are.
    const std::vector<std::string> all = {"@/cwd", "@/home/marvolantica", "@/sys1/marvolantica",
                                          "@/sys2/marvolantica", install};
    // The less obvious rows: ":rel::@/sys1/:" splits into empty parts, a relative one and
    // "@/sys1/", and only the last counts, giving "@/sys1/marvolantica". The relative
    // XDG_DATA_HOME there falls back to HOME's .local/share. In the last row the install folder is
    // reached four times, once by XDG_DATA_HOME, twice by XDG_DATA_DIRS (once with a trailing
    // slash) and once from the program, yet it is expected once.
    const Case cases[] = {
        {"the current folder first", xdg, {}, {"@/cwd", "@/home/marvolantica"}, {}, all, ""},
        {"a current folder lacking a file is passed over",
         xdg,
         {},
         {"@/sys2/marvolantica", install},
         {"@/cwd", "@/home/marvolantica"},
         all,
         "@/sys2/marvolantica"},
        {"the user's folder before the system's",
         xdg,
         {},
         {"@/home/marvolantica", "@/sys1/marvolantica"},
         {},
         all,
         "@/home/marvolantica"},
        {"the install's own share folder last", xdg, {}, {install}, {}, all, install},
        {"none", xdg, {}, {}, {"@/sys1/marvolantica"}, all, std::nullopt},
        {"--data replaces the rest",
         xdg,
         "@/mine",
         {"@/mine", "@/home/marvolantica"},
         {},
         {"@/cwd", "@/mine"},
         "@/mine"},
        {"--data without the files: none",
         xdg,
         "@/mine",
         {"@/home/marvolantica"},
         {},
         {"@/cwd", "@/mine"},
         std::nullopt},
        {"a relative --data is taken from the current folder",
         xdg,
         "../mine",
         {"@/mine"},
         {},
         {"@/cwd", "@/mine"},
         "@/mine"},
        {"--data loses to the current folder",
         xdg,
         "@/mine",
         {"@/cwd", "@/mine"},
         {},
         {"@/cwd", "@/mine"},
         ""},
        {"defaults: ~/.local/share, /usr/local/share, /usr/share",
         {{"HOME", "@/user"}},
         {},
         {},
         {},
         {"@/cwd", "@/user/.local/share/marvolantica", "/usr/local/share/marvolantica",
          "/usr/share/marvolantica", install},
         "?"},
        {"empty and relative values are ignored",
         {{"HOME", "@/user"}, {"XDG_DATA_HOME", "share"}, {"XDG_DATA_DIRS", ":rel::@/sys1/:"}},
         {},
         {"@/user/.local/share/marvolantica"},
         {},
         {"@/cwd", "@/user/.local/share/marvolantica", "@/sys1/marvolantica", install},
         "@/user/.local/share/marvolantica"},
        {"an empty XDG_DATA_DIRS is the default, no HOME no user folder",
         {{"XDG_DATA_DIRS", ""}},
         {},
         {},
         {},
         {"@/cwd", "/usr/local/share/marvolantica", "/usr/share/marvolantica", install},
         "?"},
        {"a folder named twice is searched once",
         {{"XDG_DATA_HOME", installParent}, {"XDG_DATA_DIRS", installParent + ":" + installParent + "/"}},
         {},
         {},
         {},
         {"@/cwd", install},
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new root for each case, so that files written for one cannot satisfy the search of the
        // next.
        testsupport::TempDirectory temp;
        const fs::path& root = temp.path();
        for (const std::string& f : c.full) fillData(at(root, f));
        for (const std::string& f : c.partial) fillData(at(root, f), true);
        // Cases that put no files in the current folder still get an empty one.
        fs::create_directories(root / "cwd");
        hosts::DataSearchPlace place;
        place.currentFolder = (root / "cwd").string();
        // "../mine" passes through at() unchanged, so the search itself must resolve it against
        // currentFolder: cwd/../mine becomes mine under the root.
        if (c.dataOption) place.dataOption = at(root, *c.dataOption);  // relative ones stay relative
        std::map<std::string, std::string> env;
        for (const auto& [name, value] : c.env) {
            std::string expanded;
            // Every "@" is expanded here, not just a leading one as in at(), because XDG_DATA_DIRS
            // holds several folders: "@/sys1:@/sys2" needs the root twice.
            for (std::size_t i = 0; i < value.size(); ++i)
                expanded += value[i] == '@' ? root.string() : std::string(1, value[i]);
            env[name] = expanded;
        }
        // The search sees this map instead of the real environment, so the HOME of whoever runs
        // the test has no effect. A missing name gives nullopt and a name set to "" gives an empty
        // string, which lets the table tell the two apart. The map is captured by reference and
        // must outlive the call to searchData.
        place.env = [&env](const char* name) -> std::optional<std::string> {
            const auto found = env.find(name);
            if (found == env.end()) return std::nullopt;
            return found->second;
        };
        // No file is made at this path; it only gives the place from which the install's data
        // folder is worked out.
        place.executable = (root / "prefix/bin/marvolantica").string();

        const hosts::DataSearch search = hosts::searchData(place);
        std::vector<std::string> expected;
        for (const std::string& f : c.searched) expected.push_back(at(root, f));
        EXPECT_EQ(search.searched, expected);
        if (c.used == "?") {
            // None of the case's own folders holds the files: only a system folder may.
            EXPECT_FALSE(search.folder && search.folder->starts_with(root.string())) << *search.folder;
            continue;
        }
        // Stops the test when only one side has a folder, so the dereference below is reached only
        // with both set.
        ASSERT_EQ(search.folder.has_value(), c.used.has_value());
        if (c.used) {
            // When the current folder wins, the result is the empty string and not the path of
            // cwd.
            EXPECT_EQ(*search.folder, c.used->empty() ? "" : at(root, *c.used));
        }
    }
}

// A check that the name merely exists would accept cwd here, since a directory stands where the
// fourth file should be. The search must go on to the --data folder, which holds four real files.
TEST(DataSearch, AFolderWhoseFileIsNoFileIsPassedOver) {
    testsupport::TempDirectory temp;
    fillData(temp.path() / "cwd", true);
    fs::create_directory(temp.path() / "cwd/vehic.zel");
    fillData(temp.path() / "mine");
    hosts::DataSearchPlace place;
    place.currentFolder = (temp.path() / "cwd").string();
    place.dataOption = (temp.path() / "mine").string();
    // With no variable set there is no user folder.
    place.env = [](const char*) { return std::optional<std::string>(); };
    EXPECT_EQ(hosts::searchData(place).folder, (temp.path() / "mine").string());
}

TEST(DataSearch, TheErrorSaysWhere) {
    const platform::RuntimeError notFound("File not found", {"modos.zel", 0});
    const platform::RuntimeError broken("Malformed number", {"modos.zel", 3});
    hosts::DataSearch none;
    none.searched = {"/juego", "/usr/share/marvolantica"};
    hosts::DataSearch found = none;
    found.folder = "/usr/share/marvolantica";
    EXPECT_EQ(hosts::errorReport(broken, none), "Malformed number (modos.zel, line 3)");
    // The game's own report stays as it always was; the line the port adds is in the game's language.
    hosts::DataSearch english = none;
    english.language = platform::Language::English;
    EXPECT_EQ(
        hosts::errorReport(notFound, none),
        "File not found (modos.zel)\nSe buscaron los archivos de datos en: /juego, /usr/share/marvolantica");
    EXPECT_EQ(hosts::errorReport(notFound, english),
              "File not found (modos.zel)\nSearched for the data files in: /juego, /usr/share/marvolantica");
    // Found elsewhere than the current folder, a data file is named with its folder (and bytes
    // that are not printable in it are escaped).
    EXPECT_EQ(hosts::errorReport(notFound, found), "File not found (/usr/share/marvolantica/modos.zel)");
    EXPECT_EQ(hosts::errorReport(broken, found),
              "Malformed number (/usr/share/marvolantica/modos.zel, line 3)");
    found.folder = "/home/\x1b[31m/marvolantica";
    EXPECT_EQ(hosts::errorReport(broken, found),
              "Malformed number (/home/\\x1b[31m/marvolantica/modos.zel, line 3)");
    found.folder = "";
    EXPECT_EQ(hosts::errorReport(broken, found), "Malformed number (modos.zel, line 3)");
}

}  // namespace
