// Where the Windows programs look for their data: the folder of the program, then the current
// one; with --data the current folder, then DIR; a folder written two ways is looked at once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "hosts/common/data_search.h"
#include "platform/data_files.h"
#include "platform/paths.h"
#include "support/headless_fixture.h"

namespace {

// Describes how a program was started and checks which folders the data search derives from that,
// and in what order. Each case goes through place(), whose environment lookup finds nothing, so
// the results rest on the current folder, the program's path and the data option alone. One test
// compares folder lists for paths given as text; the other makes real folders and checks which one
// is chosen.
hosts::DataSearchPlace place(const std::string& current, const std::string& executable,
                             std::optional<std::string> dataOption = std::nullopt) {
    hosts::DataSearchPlace p;
    p.currentFolder = current;
    p.executable = executable;
    p.dataOption = std::move(dataOption);
    p.env = [](const char*) -> std::optional<std::string> { return std::nullopt; };
    return p;
}

// The spelling of the result counts too. Of two spellings of one folder the program's stays, as it
// comes first, and a relative option is resolved against the current folder: ..\Datos ñ from
// D:\Partidas gives D:\Datos ñ.
TEST(WindowsDataSearch, FoldersInOrder) {
    struct Case {
        const char* what;
        hosts::DataSearchPlace place;
        std::vector<std::string> searched;
    };
    const Case cases[] = {
        {"the program's folder, then the current one",
         place("D:\\Partidas", "C:\\Juegos\\Marvolantica\\marvolantica.exe"),
         {"C:\\Juegos\\Marvolantica", "D:\\Partidas"}},
        {"started in its own folder, which is looked at once, in any letter case",
         place("c:\\juegos\\marvolantica\\", "C:\\Juegos\\Marvolantica\\marvolantica.exe"),
         {"C:\\Juegos\\Marvolantica"}},
        {"--data: the current folder, then DIR, as everywhere",
         place("D:\\Partidas", "C:\\Juegos\\marvolantica.exe", "..\\Datos ñ"),
         {"D:\\Partidas", "D:\\Datos ñ"}},
        {"a drive's root keeps its backslash", place("E:\\", "E:\\marvolantica.exe"), {"E:\\"}},
    };
    for (const Case& c : cases) EXPECT_EQ(hosts::dataSearchFolders(c.place), c.searched) << c.what;
}

TEST(WindowsDataSearch, TheFirstFolderHoldingTheFilesIsUsed) {
    testsupport::TempDirectory root;
    const std::filesystem::path program = root.path() / platform::pathFromUtf8("Juegos ñ");
    const std::filesystem::path current = root.path() / "current";
    std::filesystem::create_directories(program);
    std::filesystem::create_directories(current);
    // A single letter in each file will do: the search goes by the files being there, not by what
    // they hold.
    for (const char* name : platform::kDataFiles) std::ofstream(program / name) << "x\r\n";
    const auto exe = platform::utf8FromPath(program / "marvolantica.exe");
    const hosts::DataSearch found = hosts::searchData(place(platform::utf8FromPath(current), exe));
    ASSERT_TRUE(found.folder.has_value());
    EXPECT_EQ(*found.folder, platform::utf8FromPath(program.lexically_normal()));
    // In the current folder, the platform opens the names as they are.
    const hosts::DataSearch here =
        hosts::searchData(place(platform::utf8FromPath(program), platform::utf8FromPath(current / "x.exe")));
    // The empty text is a folder that was found, so it is compared as an optional: a search that
    // found nothing would fail here.
    EXPECT_EQ(here.folder, std::optional<std::string>(""));
}

}  // namespace
