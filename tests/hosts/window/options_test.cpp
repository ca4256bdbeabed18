// The window's command line: the options it takes, in range, and the help and version.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hosts/window/options.h"

namespace {

using namespace hosts;

// Runs parseWindowOptions on argument lists and recordingRefusal on real paths of a Linux system.
// A refused command line comes back as an empty optional; an accepted one holds a value for each
// option compared here, defaults included. The tests share no state, and each builds its own
// options.
TEST(WindowOptions, AcceptsOnlyTheKnownOptionsInRange) {
    struct Case {
        std::vector<std::string> args;
        bool valid;
        int scale, fps;
        bool fullscreen;
        std::string record;
        // Defaulted so that only the rows with --record-overwrite need to spell it out.
        bool overwrite = false;
    };
    // A row without --scale expects 0, yet an explicit "--scale 0" is refused, so 0 can only mean
    // that no scale was given. In the refused rows the values after the flag are fillers that the
    // loop never compares.
    const Case cases[] = {
        {{}, true, 0, 24, false, ""},
        {{"--scale", "3", "--fps", "30", "--fullscreen", "--record", "s.txt"}, true, 3, 30, true, "s.txt"},
        {{"--fps", "1"}, true, 0, 1, false, ""},
        {{"--fps", "240"}, true, 0, 240, false, ""},
        {{"--fps", "0"}, false, 0, 0, false, ""},
        {{"--fps", "241"}, false, 0, 0, false, ""},
        {{"--fps", "24x"}, false, 0, 0, false, ""},
        {{"--fps", "-5"}, false, 0, 0, false, ""},
        {{"--scale", "0"}, false, 0, 0, false, ""},
        {{"--scale", "9"}, false, 0, 0, false, ""},
        {{"--scale"}, false, 0, 0, false, ""},
        {{"--record-overwrite", "s.txt", "--fps", "1"}, true, 0, 1, false, "s.txt", true},
        {{"--record", "s.txt", "--record-overwrite", "t.txt"}, true, 0, 24, false, "t.txt", true},
        {{"--record-overwrite"}, false, 0, 0, false, ""},
        {{"--record"}, false, 0, 0, false, ""},
        {{"--record", ""}, false, 0, 0, false, ""},
        {{"--data"}, false, 0, 0, false, ""},
        {{"--data", ""}, false, 0, 0, false, ""},
        {{"-h"}, false, 0, 0, false, ""},
        {{"modos.zel"}, false, 0, 0, false, ""},
    };
    for (const Case& c : cases) {
        const auto options = parseWindowOptions(c.args);
        SCOPED_TRACE(::testing::PrintToString(c.args));
        // ASSERT rather than EXPECT: the checks below read through the optional, which must hold a
        // value by then.
        ASSERT_EQ(options.has_value(), c.valid);
        if (!c.valid) continue;
        EXPECT_EQ(options->scale, c.scale);
        EXPECT_EQ(options->fps, c.fps);
        EXPECT_EQ(options->fullscreen, c.fullscreen);
        EXPECT_EQ(options->recordPath, c.record);
        EXPECT_EQ(options->recordOverwrite, c.overwrite);
    }
}

TEST(WindowOptions, HelpVersionAndDataFolder) {
    const auto plain = parseWindowOptions({});
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->help);
    EXPECT_FALSE(plain->version);
    EXPECT_FALSE(plain->dataFolder);
    // Neither --help nor --version ends the parsing: --data after --help is still read, and --fps
    // before it is kept.
    const auto all = parseWindowOptions({"--fps", "30", "--help", "--data", "/opt/mar", "--version"});
    ASSERT_TRUE(all);
    EXPECT_TRUE(all->help);
    EXPECT_TRUE(all->version);
    EXPECT_EQ(all->dataFolder, "/opt/mar");
    EXPECT_EQ(all->fps, 30);
}

// An existing file is refused with the way to replace it; a folder (or a device) is left to the
// check of where the recording can go, which says what it is: --record-overwrite would not help.
TEST(WindowOptions, OnlyAFileIsOfferedRecordOverwrite) {
    WindowOptions options;
    options.recordPath = "/";
    EXPECT_EQ(recordingRefusal(options), std::nullopt);
    options.recordPath = "/dev/null";
    EXPECT_EQ(recordingRefusal(options), std::nullopt);
    options.recordPath = "/etc/passwd";
    const auto refusal = recordingRefusal(options);
    ASSERT_TRUE(refusal);
    // The message must carry the option and the path together, ready to be typed again.
    EXPECT_NE(refusal->find("--record-overwrite /etc/passwd"), std::string::npos) << *refusal;
    // Same path, only the flag differs, so the refusal hangs on the flag.
    options.recordOverwrite = true;
    EXPECT_EQ(recordingRefusal(options), std::nullopt);
}

}  // namespace
