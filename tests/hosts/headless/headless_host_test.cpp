#include "hosts/headless/headless_host.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

using namespace std::string_literals;

#include "platform/drawing.h"
#include "platform/errors.h"
#include "platform/keyboard.h"
#include "platform/random.h"
#include "platform/screen.h"
#include "support/headless_fixture.h"

namespace {

using HeadlessHostTest = testsupport::HeadlessTest;

TEST(ScriptParsing, ErrorsNameTheLine) {
    struct Case {
        std::string script;
        std::string message;
    } cases[] = {
        {"key FOO", "line 1: unknown key name FOO"},
        {"wait 1\n\n# comment\nbogus 3", "line 4: unknown command bogus"},
        {"key a\r\ndown", "line 2: missing argument to down"},
        {"up F13", "line 1: unknown key name F13"},
        {"wait x", "line 1: wait needs a whole number, not x"},
        {"wait -1", "line 1: wait needs a whole number, not -1"},
        {"clock -5", "line 1: clock needs seconds, not -5"},
        {"shot", "line 1: missing argument to shot"},
        {"quit now", "line 1: too many arguments to quit"},
        {"key a b", "line 1: too many arguments to key"},
    };
    for (const Case& c : cases) {
        try {
            hosts::parseScript(c.script);
            ADD_FAILURE() << c.script << " was accepted";
        } catch (const hosts::ScriptError& e) {
            EXPECT_EQ(e.message, c.message);
        }
    }
}

TEST(ScriptParsing, CommandsWithTheirArguments) {
    const auto script = hosts::parseScript(
        "# a session\r\n  key ;\r\ndown LEFT\nup LEFT\nwait 12\nclock 3600.5\nshot a.png\ntext a.txt\n\nquit\n");
    ASSERT_EQ(script.size(), 8u);
    using K = hosts::ScriptCommand::Kind;
    EXPECT_EQ(script[0].kind, K::Key);
    EXPECT_EQ(script[0].argument, ";");
    EXPECT_EQ(script[0].line, 2);
    EXPECT_EQ(script[1].kind, K::Down);
    EXPECT_EQ(script[2].kind, K::Up);
    EXPECT_EQ(script[3].kind, K::Wait);
    EXPECT_EQ(script[3].number, 12);
    EXPECT_EQ(script[4].kind, K::Clock);
    EXPECT_EQ(script[4].number, 3600.5);
    EXPECT_EQ(script[5].kind, K::Shot);
    EXPECT_EQ(script[5].argument, "a.png");
    EXPECT_EQ(script[6].kind, K::Text);
    EXPECT_EQ(script[7].kind, K::Quit);
    EXPECT_EQ(script[7].line, 10);
}

TEST_F(HeadlessHostTest, AnEmptyScriptEndsTheProgramAtTheFirstPoll) {
    EXPECT_THROW(platform::readKey(), platform::ProgramExit);
}

TEST_F(HeadlessHostTest, KeyPressesReleaseAtTheNextPollAndWaitsCountPolls) {
    useScript("key SPACE\nwait 3\nkey a\ndown LEFT\nwait 2\nup LEFT\nwait 1\nquit");
    // Poll 1: the press, and the first of the three polls waited.
    EXPECT_EQ(platform::readKey(), " ");
    EXPECT_EQ(platform::readScanCode(), 57);
    // Poll 2: released.
    EXPECT_EQ(platform::readKey(), "");
    EXPECT_EQ(platform::readScanCode(), 57 + 128);
    EXPECT_EQ(platform::readKey(), "");
    // Poll 4: the script goes on.
    EXPECT_EQ(platform::readKey(), "a");
    EXPECT_EQ(platform::readScanCode(), 75);
    // Poll 5: the release of "a" is the newest event, as the keyboard itself would report it.
    EXPECT_EQ(platform::readKey(), "\0K"s);
    EXPECT_EQ(platform::readScanCode(), 30 + 128);
    EXPECT_EQ(platform::readKey(), "");  // poll 6: up LEFT, then wait 1
    EXPECT_EQ(platform::readScanCode(), 75 + 128);
    EXPECT_THROW(platform::readKey(), platform::ProgramExit);
    EXPECT_EQ(host().polls(), 7u);
}

TEST_F(HeadlessHostTest, AHeldKeyReadsDownUntilReleased) {
    useScript("down LEFT\nwait 3\nup LEFT\nwait 1");
    for (int poll = 1; poll <= 3; ++poll) {
        platform::readKey();
        EXPECT_EQ(platform::readScanCode(), 75) << "poll " << poll;
    }
    platform::readKey();
    EXPECT_EQ(platform::readScanCode(), 75 + 128);
}

TEST_F(HeadlessHostTest, WaitZeroDoesNothing) {
    useScript("wait 0\nkey b\nwait 1");
    EXPECT_EQ(platform::readKey(), "b");
    EXPECT_THROW(platform::readKey(), platform::ProgramExit);
}

TEST_F(HeadlessHostTest, ClockCommandSetsTheTimeOfDayTheNextReseedReads) {
    useScript("clock 1234.5\nwait 2", 99);
    EXPECT_EQ(host().secondsSinceMidnight(), 99) << "--clock before any clock command";
    platform::readKey();
    EXPECT_EQ(host().secondsSinceMidnight(), 1234.5);
}

TEST_F(HeadlessHostTest, VirtualClockAdvancesByFramesAndWaits) {
    EXPECT_EQ(host().now(), 0);
    host().frameShown();
    host().frameShown();
    EXPECT_NEAR(host().now(), 2.0 / 24, 1e-12);
    host().sleepUntil(5);
    EXPECT_EQ(host().now(), 5);
    host().sleepUntil(1);
    EXPECT_EQ(host().now(), 5) << "never backwards";
}

// Reads an indexed PNG back: its palette and pixel indices.
struct ReadPng {
    int width = 0, height = 0, paletteSize = 0;
    png_color palette[256]{};
    std::vector<std::uint8_t> pixels;
};

ReadPng readPng(const std::string& path) {
    ReadPng out;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return out;
    image.format = PNG_FORMAT_RGB_COLORMAP;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.paletteSize = static_cast<int>(image.colormap_entries);
    out.pixels.resize(PNG_IMAGE_SIZE(image));
    png_image_finish_read(&image, nullptr, out.pixels.data(), 0, out.palette);
    return out;
}

TEST_F(HeadlessHostTest, ShotAndTextWriteWhatIsOnDisplay) {
    testsupport::TempDirectory dir;
    testsupport::ScopedWorkingDirectory cwd(dir.path());
    useScript("shot g.png\ntext g.txt\nwait 1");
    platform::setGraphicsMode(1, 0);
    platform::fillBox(0, 0, 639, 349, 6);
    platform::setColour(14);
    platform::locate(3, 2);
    platform::printText("¡Hola!");
    platform::fillBox(0, 0, 9, 9, 12);
    platform::copyPage(1, 0);
    platform::readKey();

    const ReadPng png = readPng("g.png");
    ASSERT_EQ(png.width, 640);
    ASSERT_EQ(png.height, 350);
    ASSERT_EQ(png.pixels.size(), 640u * 350u);
    // Palette index is the colour index.
    EXPECT_EQ(png.pixels[0], 12);
    EXPECT_EQ(png.pixels[349 * 640 + 639], 6);
    EXPECT_EQ(png.palette[png.pixels[349 * 640 + 639]].red, 0xAA);
    EXPECT_EQ(png.palette[png.pixels[349 * 640 + 639]].green, 0x55);
    EXPECT_EQ(png.palette[png.pixels[0]].red, 0xFF);

    std::ifstream in("g.txt");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 75u);
    EXPECT_EQ(lines[2], " ¡Hola!" + std::string(73, ' '));
    EXPECT_EQ(lines[25 + 2].substr(0, 8), "0EEEEEE0");
    EXPECT_EQ(lines[50 + 2], std::string(80, '0'));
    EXPECT_EQ(lines[0], std::string(80, ' '));
}

TEST_F(HeadlessHostTest, TextScreenDumpCarriesBothColours) {
    testsupport::TempDirectory dir;
    testsupport::ScopedWorkingDirectory cwd(dir.path());
    useScript("text t.txt\nwait 1");
    platform::setColour(9, 1);
    platform::clearScreen();
    platform::printText("░▒");
    platform::readKey();
    std::ifstream in("t.txt");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 75u);
    EXPECT_TRUE(lines[0].starts_with("░▒ "));
    EXPECT_EQ(lines[25], std::string(80, '9'));
    EXPECT_EQ(lines[50], std::string(80, '1'));
}

// The executable, run as a player's script would run it.
int runHeadless(const std::string& arguments, std::string* errors = nullptr) {
    const std::string command = testsupport::binaryPath("marvolantica-headless").string() + " " + arguments +
                                " 2>headless-errors.txt";
    const int status = std::system(command.c_str());
    if (errors) {
        std::ifstream in("headless-errors.txt");
        std::ostringstream text;
        text << in.rdbuf();
        *errors = text.str();
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(HeadlessExecutable, ExitStatusOfEachEnding) {
    testsupport::TempDirectory dir;
    testsupport::ScopedWorkingDirectory cwd(dir.path());
    dir.write("quit.txt", "wait 3\nshot title.png\nquit\n");
    dir.write("bad.txt", "wait 1\nkey NOPE\n");
    dir.write("empty.txt", "");
    std::string errors;
    EXPECT_EQ(runHeadless("--script quit.txt --clock 100"), 0);
    EXPECT_TRUE(std::filesystem::exists("title.png"));
    EXPECT_EQ(runHeadless("--script empty.txt"), 0) << "the end of the script is a quit";
    EXPECT_EQ(runHeadless("--script bad.txt", &errors), 2);
    EXPECT_NE(errors.find("line 2: unknown key name NOPE"), std::string::npos) << errors;
    EXPECT_EQ(runHeadless("--script missing.txt", &errors), 2);
    EXPECT_NE(errors.find("missing.txt"), std::string::npos) << errors;
    EXPECT_EQ(runHeadless("", &errors), 2);
    EXPECT_NE(errors.find("usage"), std::string::npos) << errors;
    EXPECT_EQ(runHeadless("--script quit.txt --clock soon"), 2);
    EXPECT_EQ(runHeadless("--script quit.txt --fast"), 2);
}

TEST(HeadlessExecutable, ARuntimeErrorIsReportedWithStatusOne) {
    // A battle started with no mission files in the current directory.
    testsupport::TempDirectory dir;
    testsupport::ScopedWorkingDirectory cwd(dir.path());
    dir.write("battle.txt", "key SPACE\nwait 5\nkey a\nwait 50\nquit\n");
    std::string errors;
    EXPECT_EQ(runHeadless("--script battle.txt", &errors), 1);
    EXPECT_NE(errors.find("File not found ("), std::string::npos) << errors;
    EXPECT_EQ(errors.find("terminate"), std::string::npos) << errors;
}

}  // namespace
