// The window executable's ways to end before any window opens: bad options, no display, a
// recording that cannot be written. Never a crash, always a clear message and a status.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "hosts/window/no_display.h"
#include "hosts/window/options.h"
#include "support/headless_fixture.h"

namespace {

// Runs the window program with no display to open a window on.
int runWindow(const std::string& arguments, std::string& errors) {
    const int status = testsupport::shellStatus(
        "env -u DISPLAY -u WAYLAND_DISPLAY " +
        testsupport::hermeticCommand("marvolantica", arguments, "SDL_VIDEODRIVER=x11") +
        " 2>window-errors.txt");
    errors = testsupport::readFile("window-errors.txt");
    return status;
}

TEST(WindowExecutable, EndsWithAStatusAndAMessageBeforeAnyWindow) {
    if (!std::filesystem::exists(testsupport::binaryPath("marvolantica"))) {
        GTEST_SKIP() << "built without the window host";
    }
    testsupport::TempDirectory dir;
    testsupport::ScopedWorkingDirectory cwd(dir.path());
    std::string errors;
    for (const char* bad : {"--fps 0", "--fps 500", "--scale", "--scale two", "--window", "modos.zel"}) {
        EXPECT_EQ(runWindow(bad, errors), 2) << bad;
        EXPECT_NE(errors.find("usage: marvolantica"), std::string::npos) << bad << ": " << errors;
    }
    EXPECT_EQ(runWindow("--fps 30", errors), 1);
    EXPECT_NE(errors.find("marvolantica: cannot start SDL video"), std::string::npos) << errors;
    // Left to choose, SDL would settle for a driver that shows nothing and the game would run
    // unseen; the program says what to do instead and ends. (Where SDL could reach a screen
    // without a display server, it would open one: not tried there.)
    if (!std::filesystem::exists("/dev/dri")) {
        const int status = testsupport::shellStatus(
            "env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR " +
            testsupport::hermeticCommand("marvolantica", "", "SDL_VIDEODRIVER=") + " 2>window-errors.txt");
        errors = testsupport::readFile("window-errors.txt");
        EXPECT_EQ(status, 1) << errors;
        // Our message alone: no complaint of a driver that had nothing to reach comes first.
        EXPECT_EQ(errors.rfind("marvolantica: no display to open the window on", 0), 0u) << errors;
        EXPECT_NE(errors.find("marvolantica-headless"), std::string::npos) << errors;
    }
    // Where the recording cannot go is found at the start: a folder that is not there, a folder
    // or a named pipe given as the file.
    EXPECT_EQ(runWindow("--record /nonexistent/folder/session.txt", errors), 2);
    EXPECT_NE(
        errors.find("cannot write the recording /nonexistent/folder/session.txt: No such file or directory"),
        std::string::npos)
        << errors;
    std::filesystem::create_directory("folder");
    ASSERT_EQ(mkfifo("pipe", 0644), 0);
    EXPECT_EQ(runWindow("--record-overwrite folder", errors), 2);
    EXPECT_NE(errors.find("cannot write the recording folder: is a folder, not a regular file"),
              std::string::npos)
        << errors;
    EXPECT_EQ(runWindow("--record-overwrite pipe", errors), 2);
    EXPECT_NE(errors.find("cannot write the recording pipe: is a named pipe, not a regular file"),
              std::string::npos)
        << errors;
    EXPECT_EQ(std::filesystem::status("pipe").type(), std::filesystem::file_type::fifo);
    // A name that would drive the terminal is shown escaped.
    std::filesystem::create_directory("odd\x1b[2J");
    EXPECT_EQ(runWindow("--record-overwrite \"$(printf 'odd\\033[2J')\"", errors), 2);
    EXPECT_NE(errors.find("the recording odd\\x1b[2J: is a folder"), std::string::npos) << errors;
    // Past every check, the recording waits for the window, which cannot open here; nothing is left.
    EXPECT_EQ(runWindow("--record new.txt", errors), 1);
    EXPECT_FALSE(std::filesystem::exists("new.txt"));
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator("."))
        names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"folder", "odd\x1b[2J", "pipe", "window-errors.txt"}));
}

// SDL's drivers that show nothing are refused unless asked for by name, as the tests ask for
// the dummy one.
TEST(WindowExecutable, ADriverThatShowsNothingIsRefusedUnlessAskedFor) {
    struct Case {
        const char* driver;
        const char* requested;
        bool refused;
    };
    const Case cases[] = {
        {"x11", nullptr, false},
        {"wayland", "", false},
        {"offscreen", nullptr, true},
        {"offscreen", "", true},
        {"dummy", nullptr, true},
        {"offscreen", "x11", true},
        {"dummy", "dummy", false},
        {"offscreen", "OFFSCREEN", false},
        {"offscreen", "x11,offscreen", false},
        {"dummy", "x11,wayland", true},
    };
    for (const Case& c : cases) {
        const auto refusal = hosts::noDisplayRefusal(c.driver, c.requested);
        EXPECT_EQ(refusal.has_value(), c.refused)
            << c.driver << " " << (c.requested ? c.requested : "(unset)");
        if (refusal) {
            EXPECT_NE(refusal->find("no display"), std::string::npos) << *refusal;
            EXPECT_NE(refusal->find("DISPLAY"), std::string::npos) << *refusal;
            EXPECT_NE(refusal->find("marvolantica-headless"), std::string::npos) << *refusal;
        }
    }
}

// Where Wayland has no socket to reach, SDL is not let try it (it would print its own complaint
// about XDG_RUNTIME_DIR before our message); a driver list the player gave is theirs.
TEST(WindowExecutable, WaylandIsLeftOutOnlyWhereItCannotBeReached) {
    const std::vector<std::string> compiled = {"x11", "wayland", "KMSDRM", "offscreen", "dummy"};
    EXPECT_EQ(hosts::driversToTry(compiled, nullptr, nullptr, nullptr), "x11,KMSDRM,offscreen,dummy");
    EXPECT_EQ(hosts::driversToTry(compiled, "", "", ""), "x11,KMSDRM,offscreen,dummy");
    EXPECT_EQ(hosts::driversToTry({"Wayland"}, nullptr, nullptr, nullptr), "");
    EXPECT_EQ(hosts::driversToTry(compiled, nullptr, "wayland-0", nullptr), std::nullopt);
    EXPECT_EQ(hosts::driversToTry(compiled, nullptr, nullptr, "/run/user/1000"), std::nullopt);
    EXPECT_EQ(hosts::driversToTry(compiled, "wayland", nullptr, nullptr), std::nullopt);
}

TEST(WindowExecutable, ARecordingNeverReplacesAFileUnlessTold) {
    if (!std::filesystem::exists(testsupport::binaryPath("marvolantica"))) {
        GTEST_SKIP() << "built without the window host";
    }
    testsupport::TempDirectory dir;
    testsupport::ScopedWorkingDirectory cwd(dir.path());
    dir.write("vehic.zel", "the player's data\r\n");
    std::string errors;
    EXPECT_EQ(runWindow("--record vehic.zel", errors), 2);
    EXPECT_NE(errors.find("vehic.zel exists already"), std::string::npos) << errors;
    EXPECT_NE(errors.find("--record-overwrite vehic.zel"), std::string::npos) << errors;
    EXPECT_NE(hosts::windowUsage().find("--record-overwrite FILE"), std::string::npos);
    // Told to overwrite, it gets past that check; the window cannot open here, and a session that
    // never ran replaces nothing and leaves no temporary file.
    EXPECT_EQ(runWindow("--record-overwrite vehic.zel", errors), 1);
    EXPECT_NE(errors.find("cannot start SDL video"), std::string::npos) << errors;
    EXPECT_EQ(testsupport::readFile("vehic.zel"), "the player's data\r\n");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator("."))
        names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"vehic.zel", "window-errors.txt"}));
}

}  // namespace
