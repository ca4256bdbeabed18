// The window executable's ways to end before any window opens: bad options, no display, a
// recording that cannot be written. Never a crash, always a clear message and a status.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "hosts/window/no_display.h"
#include "hosts/window/options.h"
#include "support/headless_fixture.h"
#include "support/virtual_display.h"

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

// Waits (a long while, only as a guard against a hang) until `done` holds, calling `again` once a
// second meanwhile (a key sent to a window that was not taking keys yet is sent again).
template <typename Done>
bool waitFor(Done done, const std::function<void()>& again = {}) {
    for (int i = 0; i < 600; ++i) {
        if (done()) return true;
        if (again && i % 20 == 19) again();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// The X server lost in the middle of a recording: Xlib ends the program, and what was recorded
// is finished as NAME.part, with a message saying so, rather than left under a hidden name.
TEST(WindowExecutable, ADisplayLostMidRecordingKeepsWhatWasRecorded) {
    if (!std::filesystem::exists(testsupport::binaryPath("marvolantica"))) {
        GTEST_SKIP() << "built without the window host";
    }
    if (!testsupport::haveProgram("Xvfb") || !testsupport::haveProgram("xdotool"))
        GTEST_SKIP() << "needs Xvfb and xdotool (scripts/deps.sh test)";
    testsupport::TempDirectory dir;
    testsupport::ScopedWorkingDirectory cwd(dir.path());
    testsupport::VirtualDisplay x;
    ASSERT_FALSE(x.display().empty()) << "Xvfb did not start";
    const std::string display = "DISPLAY=" + x.display();
    const pid_t game = ::fork();
    if (game == 0) {
        ::execl("/bin/sh", "sh", "-c",
                (testsupport::hermeticCommand("marvolantica", "--record rec.txt",
                                              display + " SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy") +
                 " 2>errors.txt")
                    .c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // A key once the window is there; the recording has it once the next poll has run.
    const auto pressX = [&] {
        testsupport::shellStatus(display +
                                 " xdotool search --sync --name Marvolantica windowfocus --sync key x");
    };
    pressX();
    const auto recorded = [] {
        for (const auto& entry : std::filesystem::directory_iterator("."))
            if (entry.path().filename().string().starts_with(".rec.txt.tmp") &&
                testsupport::readFile(entry.path()).find("down x") != std::string::npos)
                return true;
        return false;
    };
    EXPECT_TRUE(waitFor(recorded, pressX));
    x.stop();
    int status = 0;
    ASSERT_EQ(::waitpid(game, &status, 0), game);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    const std::string errors = testsupport::readFile("errors.txt");
    EXPECT_NE(errors.find("the recording rec.txt was not finished: what it recorded is in rec.txt.part"),
              std::string::npos)
        << errors;
    const std::string part = testsupport::readFile("rec.txt.part");
    EXPECT_TRUE(part.starts_with("# Marvolantica session recorded in the window.\n")) << part;
    EXPECT_NE(part.find("\ndown x\n"), std::string::npos) << part;
    EXPECT_TRUE(part.ends_with("\nquit\n")) << part;
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator("."))
        names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"errors.txt", "rec.txt.part"}));
}

// A kept session that cannot be replayed is said so and put aside, never replayed nor lost; the
// game starts afresh (here it cannot: there is no display).
TEST(WindowExecutable, AKeptSessionThatCannotBeContinuedIsPutAside) {
    if (!std::filesystem::exists(testsupport::binaryPath("marvolantica"))) {
        GTEST_SKIP() << "built without the window host";
    }
    testsupport::TempDirectory dir;
    testsupport::ScopedWorkingDirectory cwd(dir.path());
    std::filesystem::create_directories("state/marvolantica");
    const std::string bad = "lang es\nwait 3\nkey x\nshot /tmp/anything.png\n";
    dir.write("state/marvolantica/session.txt", bad);
    std::string errors;
    const int status =
        testsupport::shellStatus("env -u DISPLAY -u WAYLAND_DISPLAY " +
                                 testsupport::hermeticCommand("marvolantica", "--continue",
                                                              "SDL_VIDEODRIVER=x11 XDG_STATE_HOME=" +
                                                                  (dir.path() / "state").string()) +
                                 " 2>window-errors.txt");
    errors = testsupport::readFile("window-errors.txt");
    EXPECT_EQ(status, 1);  // no display
    EXPECT_NE(
        errors.find("marvolantica: the kept session cannot be continued (line 4: a session writes no files "
                    "(shot)); it is kept as " +
                    (dir.path() / "state/marvolantica/session-failed.txt").string() + "; a new game starts"),
        std::string::npos)
        << errors;
    EXPECT_EQ(testsupport::readFile("state/marvolantica/session-failed.txt"), bad);
    EXPECT_FALSE(std::filesystem::exists("state/marvolantica/session.txt"));

    // A kept session is not replaced without a word by a game started afresh.
    dir.write("state/marvolantica/session.txt", "lang es\nwait 3\ndown x\n");
    testsupport::shellStatus(
        "env -u DISPLAY -u WAYLAND_DISPLAY " +
        testsupport::hermeticCommand(
            "marvolantica", "", "SDL_VIDEODRIVER=x11 XDG_STATE_HOME=" + (dir.path() / "state").string()) +
        " 2>window-errors.txt");
    errors = testsupport::readFile("window-errors.txt");
    EXPECT_NE(errors.find("the game left off last time can be continued with --continue"), std::string::npos)
        << errors;
    EXPECT_EQ(testsupport::readFile("state/marvolantica/session.txt"), "lang es\nwait 3\ndown x\n");
}

// Continue after the window was killed in a battle: the kept session replays to where the player
// was, and the window shows the same picture (the battle paused, as it was left; PrintScreen is
// the window's own key, which the game never sees, so both pictures are the display's).
TEST(WindowExecutable, ContinueAfterTheWindowWasKilledShowsTheSamePicture) {
    if (!std::filesystem::exists(testsupport::binaryPath("marvolantica"))) {
        GTEST_SKIP() << "built without the window host";
    }
    if (!testsupport::haveProgram("Xvfb") || !testsupport::haveProgram("xdotool"))
        GTEST_SKIP() << "needs Xvfb and xdotool (scripts/deps.sh test)";
    testsupport::TempDirectory dir;
    testsupport::ScopedWorkingDirectory cwd(dir.path());
    std::filesystem::create_directories("pictures");
    testsupport::VirtualDisplay x;
    ASSERT_FALSE(x.display().empty()) << "Xvfb did not start";
    const std::string display = "DISPLAY=" + x.display();
    // (Under the sanitizers, a window that ends normally would report SDL's D-Bus connection.)
    const std::string env =
        display + " LSAN_OPTIONS=suppressions=" +
        testsupport::sourcePath("tests/support/lsan_system_libraries.supp").string() +
        " SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy XDG_STATE_HOME=" + (dir.path() / "state").string() +
        " XDG_PICTURES_DIR=" + (dir.path() / "pictures").string();
    const auto start = [&](const std::string& arguments, const std::string& errors) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            const std::string data = " --data " + testsupport::shellQuoted(testsupport::sourcePath("data"));
            ::execl("/bin/sh", "sh", "-c",
                    ("exec " + testsupport::hermeticCommand("marvolantica", arguments + data, env) + " 2>" +
                     errors)
                        .c_str(),
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        return pid;
    };
    // (xdotool tried again while the server or the window is not there or not mapped yet, for up
    // to a minute, only as a guard against a hang: a loaded machine, or the sanitizers' build, can
    // take seconds to open the window.)
    const auto key = [&](const std::string& keys) {
        int status = 1;
        for (int attempt = 0; attempt < 600 && status != 0; ++attempt) {
            if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
            status = testsupport::shellStatus(
                display + " xdotool search --sync --name Marvolantica windowfocus --sync key " + keys +
                " 2>/dev/null");
        }
        return status;
    };
    const auto fileHolds = [](const std::filesystem::path& file, const std::string& text) {
        return [file, text] { return testsupport::readFile(file).find(text) != std::string::npos; };
    };
    const std::filesystem::path kept = dir.path() / "state/marvolantica/session.txt";

    // The title, the menu accepted, a few battle frames, the pause; the kept session has the pause
    // once its next write is done, and then the picture is taken.
    const pid_t first = start("", "first.txt");
    ASSERT_EQ(key("x"), 0);
    ASSERT_TRUE(waitFor(fileHolds(kept, "down x"), [&] { key("x"); }));  // x is no key of the menu
    ASSERT_EQ(key("a"), 0);
    ASSERT_TRUE(waitFor(fileHolds(kept, "down a"))) << testsupport::readFile("first.txt");
    ASSERT_EQ(key("p"), 0);
    ASSERT_TRUE(waitFor(fileHolds(kept, "down p")));
    ASSERT_EQ(key("Print"), 0);
    ASSERT_TRUE(waitFor(fileHolds(kept, "# PrintScreen saved marvolantica-001.png")));
    ::kill(first, SIGKILL);
    ::waitpid(first, nullptr, 0);

    const pid_t second = start("--continue", "second.txt");
    ASSERT_EQ(key("Print"), 0);
    ASSERT_TRUE(waitFor(fileHolds("second.txt", "screenshot saved")));
    ::kill(second, SIGTERM);  // as closing the window: the session stays to be continued
    int status = 0;
    ::waitpid(second, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const std::string before = testsupport::readFile("pictures/marvolantica-001.png");
    const std::string after = testsupport::readFile("pictures/marvolantica-002.png");
    ASSERT_FALSE(before.empty());
    EXPECT_TRUE(before == after) << "the continued window shows another picture; "
                                 << testsupport::readFile("second.txt");
    EXPECT_TRUE(std::filesystem::exists(kept));
}

}  // namespace
