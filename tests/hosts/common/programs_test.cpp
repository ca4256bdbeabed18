// The programs' command line (--help, --version, --data) and their data search, run as a
// player would run them, each in folders of its own.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "hosts/common/data_search.h"
#include "platform/data_files.h"
#include "support/headless_fixture.h"

namespace fs = std::filesystem;

namespace {

// Starts the built programs through the shell and checks their exit status and the exact text they
// print. Each test first moves into a temporary folder, because runProgram leaves its two output
// files in the current folder and the scripts and pictures are named relative to it. The expected
// statuses are 0 for success, 1 for a run that failed, such as on missing data, and 2 for a
// refused command line.
struct ProgramResult {
    int status = -1;
    std::string out, err;
};

// Runs a program of the build in the current folder, `env` (VAR=value ...) added to its own.
ProgramResult runProgram(const std::string& name, const std::string& arguments, const std::string& env = "") {
    ProgramResult run;
    // The line is read by a shell, so arguments may hold quotes and substitutions, and paths with
    // odd characters need quoting by the caller. Input comes from /dev/null, so a program that
    // reads it gets end of file instead of waiting on a terminal. Each run overwrites the output
    // of the one before.
    run.status = testsupport::shellStatus(testsupport::hermeticCommand(name, arguments, env) +
                                          " </dev/null >program-out.txt 2>program-err.txt");
    run.out = testsupport::readFile("program-out.txt");
    run.err = testsupport::readFile("program-err.txt");
    return run;
}

// The window program is listed only if its binary exists, so the tests also work in a build
// without it; the other two are required.
std::vector<std::string> programs() {
    std::vector<std::string> names = {"marvolantica-headless", "marvolantica-shapes"};
    if (fs::exists(testsupport::binaryPath("marvolantica"))) names.push_back("marvolantica");
    return names;
}

TEST(Programs, HelpVersionAndUsage) {
    testsupport::TempDirectory dir;
    testsupport::ScopedWorkingDirectory cwd(dir.path());
    // Three numbers, then perhaps a suffix in parentheses, then one newline. regex_match takes the
    // whole output, so an extra line fails.
    const std::regex version(R"(marvolantica \d+\.\d+\.\d+( \(.+\))?\n)");
    for (const std::string& name : programs()) {
        SCOPED_TRACE(name);
        ProgramResult run = runProgram(name, "--help");
        EXPECT_EQ(run.status, 0);
        EXPECT_TRUE(run.out.starts_with("usage: " + name + " ")) << run.out;
        for (const char* option : {"--help", "--version"})
            EXPECT_NE(run.out.find(option), std::string::npos) << option;
        // Compares two truths: the help must mention --data DIR for every program except
        // marvolantica-shapes, and must not mention it there.
        EXPECT_EQ(run.out.find("--data DIR") != std::string::npos, name != "marvolantica-shapes");
        EXPECT_EQ(run.err, "");

        run = runProgram(name, "--version");
        EXPECT_EQ(run.status, 0);
        EXPECT_TRUE(std::regex_match(run.out, version)) << run.out;
        // The macro is a string literal joined to the one before it at compile time. Only the
        // start is compared, as a suffix may follow the number.
        EXPECT_TRUE(run.out.starts_with("marvolantica " MARVOLANTICA_VERSION)) << run.out;
        EXPECT_EQ(run.err, "");

        // A refusal names the argument (and the value) as given, then shows the usage.
        const struct {
            // Shell text, not a finished argument: '' arrives as an empty value, and the printf
            // substitution produces a real escape byte, which the message must spell out as the
            // visible characters \x1b.
            const char* arguments;
            const char* says;
        } refused[] = {
            {"--bogus", "unknown option --bogus"},
            {"-h", "unknown option -h"},
            {"--data", "--data needs its value DIR"},
            {"--data ''", "--data \"\" is refused; --data DIR: read the data files from DIR"},
            {"--help=yes", "--help=yes: --help takes no value"},
            {"\"$(printf -- '--\\033[2J')\"", "unknown option --\\x1b[2J"},
        };
        for (const auto& bad : refused) {
            // The workbench takes --data of no command.
            if (name == "marvolantica-shapes" && std::string(bad.arguments).starts_with("--data")) continue;
            run = runProgram(name, bad.arguments);
            EXPECT_EQ(run.status, 2) << bad.arguments;
            EXPECT_EQ(run.out, "") << bad.arguments;
            EXPECT_TRUE(run.err.starts_with(name + ": " + bad.says)) << bad.arguments << ": " << run.err;
            // The leading newline makes sure the usage starts a line of its own, after the
            // refusal.
            EXPECT_NE(run.err.find("\nusage: " + name + " "), std::string::npos)
                << bad.arguments << ": " << run.err;
        }
    }
    // What only one program takes.
    const struct {
        // Each row expects the first complaint only. The script x need not exist, since the bad
        // option is refused before it matters, and "--lang en" alone gets as far as the missing
        // --script.
        const char* program;
        const char* arguments;
        const char* says;
    } own[] = {
        {"marvolantica-headless", "--script x --lang fr", "--lang fr is refused; --lang LANG: the language"},
        {"marvolantica-headless", "--script x --lang=en", "--lang=en: the value goes apart: --lang en"},
        {"marvolantica-headless", "--lang en", "--script FILE is needed"},
        {"marvolantica-headless", "--script x --clock -1", "--clock -1 is refused; --clock S: seconds"},
        {"marvolantica-shapes", "", "a command is needed: check or sheet"},
        {"marvolantica-shapes", "draw", "unknown command \"draw\": check or sheet"},
        {"marvolantica-shapes", "sheet", "sheet needs --out FILE.png"},
        {"marvolantica-shapes", "sheet --out a.png --out b.png", "--out is given twice"},
        {"marvolantica-shapes", "check --stretch", "--stretch is an option of sheet only"},
        {"marvolantica-shapes", "check a b", "unexpected argument \"b\""},
        {"marvolantica-shapes", "check --out=a.png", "--out is an option of sheet only"},
        {"marvolantica", "--scale 9", "--scale 9 is refused; --scale N: a window of 640N x 480N pixels"},
        {"marvolantica", "--fps 0", "--fps 0 is refused; --fps N: frames per second, 1-240"},
        {"marvolantica", "--lang EN --lang fr", "--lang fr is refused"},
        {"marvolantica", "--lang=en", "--lang=en: the value goes apart: --lang en"},
        {"marvolantica", "modos.zel", "unexpected argument \"modos.zel\""},
    };
    const std::vector<std::string> built = programs();
    for (const auto& c : own) {
        // Rows for a program that was not built are passed over.
        if (std::find(built.begin(), built.end(), c.program) == built.end()) continue;
        const ProgramResult run = runProgram(c.program, c.arguments);
        EXPECT_EQ(run.status, 2) << c.program << " " << c.arguments;
        EXPECT_TRUE(run.err.starts_with(std::string(c.program) + ": " + c.says))
            << c.program << " " << c.arguments << ": " << run.err;
    }
}

// Menu to battle, ten frames, and the picture.
const char* const kBattle = "key x\nwait 2\nkey a\nwait 10\nshot battle.png\nquit\n";

TEST(Programs, TheHeadlessGameFindsItsDataOutsideTheCurrentFolder) {
    testsupport::TempDirectory dir;
    testsupport::ScopedWorkingDirectory cwd(dir.path());
    dir.write("battle.txt", kBattle);
    const fs::path data = testsupport::sourcePath("data");
    const fs::path user = dir.path() / "user";
    fs::create_directories(user);
    // XDG folders are shared by many programs, so the data is looked for in a marvolantica folder
    // inside them; the link provides one without copying the files.
    fs::create_directory_symlink(data, user / "marvolantica");
    const struct {
        const char* what;
        // At most one of the two is filled in a row, so each way of finding the data is tried
        // alone. The XDG_DATA_DIRS row begins with a folder that does not exist, which the search
        // must pass over.
        std::string arguments, env;
    } cases[] = {
        {"--data", "--data " + testsupport::shellQuoted(data), ""},
        {"XDG_DATA_HOME", "", "XDG_DATA_HOME=" + testsupport::shellQuoted(user)},
        {"XDG_DATA_DIRS", "", "XDG_DATA_DIRS=/nonexistent:" + testsupport::shellQuoted(user)},
    };
    for (const auto& c : cases) {
        // Otherwise the picture of the case before would satisfy the check below.
        fs::remove("battle.png");
        const ProgramResult run =
            runProgram("marvolantica-headless", "--script battle.txt " + c.arguments, c.env);
        EXPECT_EQ(run.status, 0) << c.what << ": " << run.err;
        EXPECT_EQ(run.err, "") << c.what;
        EXPECT_TRUE(fs::exists("battle.png")) << c.what;
    }
}

// A broken file in a data folder other than the current one is named with its folder: with
// several copies about, the player knows which to mend.
TEST(Programs, ADataErrorNamesTheFileWithItsFolder) {
    testsupport::TempDirectory dir;
    testsupport::ScopedWorkingDirectory cwd(dir.path());
    dir.write("battle.txt", kBattle);
    const fs::path mine = dir.path() / "user-data" / "marvolantica";
    fs::create_directories(mine);
    // Real copies, not links, because one of them is overwritten next; the complete set leaves
    // modos.zel as the only fault.
    for (const char* name : platform::kDataFiles)
        fs::copy_file(testsupport::sourcePath("data") / name, mine / name);
    std::ofstream(mine / "modos.zel", std::ios::binary | std::ios::trunc) << "Nada\r\n";
    const ProgramResult run = runProgram("marvolantica-headless", "--script battle.txt",
                                         "XDG_DATA_HOME=" + (dir.path() / "user-data").string());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "Input past end of file (" + (mine / "modos.zel").string() + ", line 2)\n");
}

TEST(Programs, WithoutDataTheErrorNamesTheFoldersSearched) {
    testsupport::TempDirectory dir;
    testsupport::ScopedWorkingDirectory cwd(dir.path());
    dir.write("battle.txt", kBattle);
    // Worked out from the program's real location, with links resolved. lexically_normal tidies
    // the joined path as text only, so the installed folder need not exist.
    const fs::path installed =
        (fs::canonical(testsupport::binaryPath("marvolantica-headless")).parent_path() /
         hosts::kInstalledDataFromProgram)
            .lexically_normal();
    // Canonical, because the temporary folder may be reached through a link while the report gives
    // the resolved path.
    const std::string here = fs::canonical(dir.path()).string();
    // The data folders by names the report can be checked against.
    ProgramResult run =
        runProgram("marvolantica-headless", "--script battle.txt",
                   "XDG_DATA_HOME=/nonexistent/user-data XDG_DATA_DIRS=/nonexistent/system-data");
    EXPECT_EQ(run.status, 1);
    // The order is part of the check: current folder, user data, system data, installed data.
    EXPECT_EQ(run.err, "File not found (modos.zel)\nSe buscaron los archivos de datos en: " + here +
                           ", /nonexistent/user-data/marvolantica, /nonexistent/system-data/marvolantica, " +
                           installed.string() + "\n");
    run = runProgram("marvolantica-headless", "--script battle.txt --data /nonexistent/mine");
    EXPECT_EQ(run.status, 1);
    // With --data the XDG and installed folders drop out of the list, but the current folder still
    // comes first. The given folder is used as it stands, with no marvolantica added.
    EXPECT_EQ(run.err, "File not found (modos.zel)\nSe buscaron los archivos de datos en: " + here +
                           ", /nonexistent/mine\n");
    // In the game's language: the Spanish game's report names them in Spanish, the English one in English.
    run = runProgram("marvolantica-headless", "--script battle.txt --data /nonexistent/mine --lang en");
    EXPECT_EQ(run.err, "File not found (modos.zel)\nSearched for the data files in: " + here +
                           ", /nonexistent/mine\n");
    // Covers all three runs, as the picture is not removed between them.
    EXPECT_FALSE(fs::exists("battle.png")) << "the battle never started";
}

}  // namespace
