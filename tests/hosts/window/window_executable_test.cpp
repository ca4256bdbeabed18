// The window executable's ways to end before any window opens: bad options, no display, a
// recording that cannot be written. Never a crash, always a clear message and a status.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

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
    EXPECT_EQ(runWindow("--record /nonexistent/folder/session.txt", errors), 1);
    EXPECT_NE(errors.find("cannot write the recording /nonexistent/folder/session.txt"), std::string::npos)
        << errors;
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
    std::ifstream in("vehic.zel", std::ios::binary);
    std::ostringstream kept;
    kept << in.rdbuf();
    EXPECT_EQ(kept.str(), "the player's data\r\n");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator("."))
        names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"vehic.zel", "window-errors.txt"}));
}

}  // namespace
