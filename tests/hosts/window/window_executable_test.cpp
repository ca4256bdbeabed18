// The window executable's ways to end before any window opens: bad options, no display, a
// recording that cannot be written. Never a crash, always a clear message and a status.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "support/headless_fixture.h"

namespace {

// Runs the window program with no display to open a window on.
int runWindow(const std::string& arguments, std::string& errors) {
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy " +
                                testsupport::binaryPath("marvolantica").string() + " " + arguments +
                                " 2>window-errors.txt";
    const int status = std::system(command.c_str());
    std::ifstream in("window-errors.txt");
    std::ostringstream text;
    text << in.rdbuf();
    errors = text.str();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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
    EXPECT_NE(errors.find("cannot write the recording /nonexistent/folder/session.txt"), std::string::npos) << errors;
}

}  // namespace
