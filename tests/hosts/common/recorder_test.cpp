// --record: what the window writes must replay in the headless host to the same key events at the
// same polls, the clock read by a reseed included.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>

#include "hosts/common/recorder.h"
#include "platform/errors.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/random.h"
#include "support/headless_fixture.h"

namespace {

using namespace hosts;
using namespace platform;

// What a window session did: at poll N, these script lines (key events), and a clock read after it.
struct Poll {
    std::vector<std::string> lines;
    std::optional<double> clockAfter;
};

std::string record(const std::map<int, Poll>& polls, int pollCount, bool closedDuringLastPoll) {
    SessionRecording r;
    recordHeader(r, Language::Spanish);
    for (int n = 1; n <= pollCount; ++n) {
        recordPollStart(r);
        auto it = polls.find(n);
        if (it == polls.end()) continue;
        for (const std::string& line : it->second.lines) recordLine(r, line);
        if (it->second.clockAfter) recordClock(r, *it->second.clockAfter);
    }
    recordEnd(r, closedDuringLastPoll);
    return takeRecordedText(r);
}

class RecorderReplay : public testsupport::HeadlessTest {};

TEST_F(RecorderReplay, KeyEventsComeBackAtTheirPollsAndTheClockBeforeTheReseed) {
    const std::map<int, Poll> polls = {
        {1, {{"down a"}, std::nullopt}},
        {2, {{"up a"}, std::nullopt}},
        {7, {{"down SPACE", "up SPACE", "down ESC"}, 45296.125}},
        {8, {{}, 100.5}},  // a reseed after a poll without key events
        {20, {{"up ESC"}, std::nullopt}},
    };
    const std::string script = record(polls, 25, false);
    useScript(script);
    for (int n = 1; n <= 25; ++n) {
        SCOPED_TRACE("poll " + std::to_string(n) + "\n" + script);
        const std::string key = readKey();
        const int scan = readScanCode();
        switch (n) {
            case 1:
                EXPECT_EQ(key, "a");
                EXPECT_EQ(scan, 30);
                break;
            case 2:
                EXPECT_EQ(key, "");
                EXPECT_EQ(scan, 158);
                break;
            case 7:
                EXPECT_EQ(key, " ");
                EXPECT_EQ(scan, 1);  // the latest event of the poll wins
                EXPECT_EQ(host().secondsSinceMidnight(), 45296.125);
                break;
            case 8:
                EXPECT_EQ(key, "\x1b");  // typed ahead at poll 7
                EXPECT_EQ(host().secondsSinceMidnight(), 100.5);
                break;
            case 20:
                EXPECT_EQ(scan, 129);
                break;
            default:
                EXPECT_EQ(key, "");
        }
    }
    // The game ended on its own after poll 25: the replay must not quit before that.
    EXPECT_THROW(readKey(), ProgramExit);
}

TEST_F(RecorderReplay, ClosingTheWindowQuitsAtThatPoll) {
    const std::string script = record({{3, {{"down b"}, std::nullopt}}}, 5, true);
    useScript(script);
    for (int n = 1; n <= 4; ++n) EXPECT_NO_THROW(readKey()) << n << "\n" << script;
    EXPECT_THROW(readKey(), ProgramExit) << script;  // poll 5, where the window was closed
}

TEST_F(RecorderReplay, ClockValuesSurviveTheTextExactly) {
    // The generator is seeded from every bit of the clock value.
    const double seconds = 61234.567890123456;
    const std::string script = record({{1, {{}, seconds}}}, 1, false);
    useScript(script);
    readKey();
    EXPECT_EQ(host().secondsSinceMidnight(), seconds) << script;
}

// The recording says what language the session was played in, before anything else, and the
// headless program replays it in that language.
TEST(Recorder, ASessionReplaysInTheLanguageItWasPlayedIn) {
    testsupport::TempDirectory dir;
    testsupport::ScopedWorkingDirectory cwd(dir.path());
    const struct {
        Language language;
        const char* firstLine;
        const char* label;
    } cases[] = {{Language::English, "lang en", "Mission: "}, {Language::Spanish, "lang es", "Modo: "}};
    for (const auto& c : cases) {
        SessionRecording r;
        recordHeader(r, c.language);
        // The title takes a key at poll 4; the menu is shown from poll 5.
        for (int n = 1; n <= 8; ++n) {
            recordPollStart(r);
            if (n == 4) recordLine(r, "down x");
            if (n == 5) recordLine(r, "up x");
            if (n == 7) recordLine(r, "text menu.txt");
        }
        recordEnd(r, true);
        const std::string script = takeRecordedText(r);
        std::string firstCommand;
        std::istringstream lines(script);
        for (std::string line; std::getline(lines, line) && firstCommand.empty();)
            if (!line.starts_with("#")) firstCommand = line;
        EXPECT_EQ(firstCommand, c.firstLine) << script;

        dir.write("session.txt", script);
        std::filesystem::remove("menu.txt");
        const std::string command =
            testsupport::binaryPath("marvolantica-headless").string() + " --script session.txt";
        ASSERT_EQ(std::system(command.c_str()), 0) << script;
        EXPECT_NE(testsupport::readFile("menu.txt").find(c.label), std::string::npos) << script;
    }
}

TEST(Recorder, WritesWaitsOnlyBetweenPollsWithLines) {
    const std::string script =
        record({{1, {{"down a"}, std::nullopt}}, {4, {{"up a"}, std::nullopt}}}, 4, true);
    EXPECT_EQ(script.substr(script.find("down")), "down a\nwait 3\nup a\nquit\n");
    // Nothing happened at all, and the window closed at poll 240.
    const std::string idle = record({}, 240, true);
    EXPECT_EQ(idle.substr(idle.find("wait")), "wait 239\nquit\n");
}

TEST(Recorder, KeyEventsBecomeTheNearestReplayableLines) {
    const std::string nul(1, '\0');
    struct Case {
        KeyEventRecord event;
        int scanBefore;
        std::vector<std::string> commands;  // the lines that are not comments
        bool commented;
    };
    const Case cases[] = {
        {{true, false, 30, "a", false, "A"}, 0, {"down a"}, false},
        {{true, false, 30, "A", true, "A"}, 0, {"down A"}, false},
        {{false, false, 30, "", false, "A"}, 30, {"up a"}, false},
        {{true, false, 59, nul + ';', false, "F1"}, 0, {"down F1"}, false},
        // No script name: a release code stands for it; no screen acts on one.
        {{true, false, 42, "", true, "Left Shift"}, 0, {"up ESC"}, true},
        {{false, false, 42, "", false, "Left Shift"}, 42, {"up ESC"}, true},
        // Alt+A typed NUL 30: the menu must not see an "a", so only a release code stands for it.
        {{true, false, 30, nul + '\x1e', false, "A"}, 0, {"up a"}, true},
        // AZERTY: the key at the place of Q typed "a"; the battle acts on the place.
        {{true, false, 16, "a", false, "A"}, 0, {"down q"}, true},
        // Auto-repeat: more text, same scan code; `down` says exactly that while the code is the latest.
        {{true, true, 30, "a", false, "A"}, 30, {"down a"}, false},
        {{true, true, 30, "a", false, "A"}, 176, {}, true},
        {{true, true, 42, "", true, "Left Shift"}, 42, {}, false},
        {{true, false, 0, "", false, "Volume Up"}, 0, {}, false},
    };
    for (const Case& c : cases) {
        std::vector<std::string> commands;
        bool commented = false;
        for (const std::string& line : scriptLinesForKey(c.event, c.scanBefore)) {
            if (line.rfind("#", 0) == 0)
                commented = true;
            else
                commands.push_back(line);
        }
        SCOPED_TRACE(c.event.label + " make " + std::to_string(c.event.makeCode));
        EXPECT_EQ(commands, c.commands);
        EXPECT_EQ(commented, c.commented);
    }
}

}  // namespace
