/*
 * Exercises the script-driven host at three levels: script text parsed into commands or a
 * ScriptError, commands run in process against the platform calls, and the built executable run
 * through a shell. In process, useScript loads a script, readKey makes one poll, and readScanCode
 * then reads what that poll left without making another. The executable tests enter a temporary
 * directory first, because scripts, output files and the error log are all named by relative
 * paths. Their exit status is 0 for a quit or the end of the script, 2 for a bad script, option or
 * output path, and 1 for a runtime error of the game. The ScriptReader tests hold piecewise
 * reading to the result of parsing the whole text at once.
 */
#include "hosts/headless/headless_host.h"

#include <gtest/gtest.h>
#include <png.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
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
        {"wait x", "line 1: wait needs a whole number from 0 to 4000000000, not x"},
        {"wait -1", "line 1: wait needs a whole number from 0 to 4000000000, not -1"},
        {"wait 4000000001", "line 1: wait needs a whole number from 0 to 4000000000, not 4000000001"},
        {"wait 18446744073709551615",
         "line 1: wait needs a whole number from 0 to 4000000000, not 18446744073709551615"},
        {"wait 18446744073709551616",
         "line 1: wait needs a whole number from 0 to 4000000000, not 18446744073709551616"},
        {"wait 1e3", "line 1: wait needs a whole number from 0 to 4000000000, not 1e3"},
        {"clock -5", "line 1: clock needs seconds, not -5"},
        {"clock inf", "line 1: clock needs seconds, not inf"},
        {"shot", "line 1: missing argument to shot"},
        {"quit now", "line 1: too many arguments to quit"},
        {"key a b", "line 1: too many arguments to key"},
        // A lone word is named as the unknown command it is, not as one missing its argument.
        {"wait 1\nfrobnicate", "line 2: unknown command frobnicate"},
        // Bytes a terminal would act on are shown escaped; UTF-8 text is kept.
        {"\x1b[2J\x07 1", "line 1: unknown command \\x1b[2J\\x07"},
        {"key \xff\xfe", "line 1: unknown key name \\xff\\xfe"},
        {"key \xc2\x9b", "line 1: unknown key name \\xc2\\x9b"},
        {"ataque ñandú", "line 1: unknown command ataque"},
        {"lang fr", "line 1: lang needs en or es, not fr"},
        {"lang english", "line 1: lang needs en or es, not english"},
        {"lang", "line 1: missing argument to lang"},
        {"key ñ\xe2\x82", "line 1: unknown key name ñ\\xe2\\x82"},
        {"# fine\n" + std::string(4097, 'x'), "line 2: longer than 4096 bytes"},
        {"wait 1 " + std::string(4100, ' ') + "\r\n", "line 1: longer than 4096 bytes"},
    };
    // The failure line is reached only when parseScript returns, so a script wrongly accepted is
    // reported, as is a wrong message. The loop then goes on to the next case.
    for (const Case& c : cases) {
        try {
            hosts::parseScript(c.script);
            ADD_FAILURE() << c.script << " was accepted";
        } catch (const hosts::ScriptError& e) {
            EXPECT_EQ(e.message, c.message);
        }
    }
}

// "wait 4000000000" is 15 bytes, so the padding brings the line to exactly 4096. It passes only
// because the CR LF after it is not counted in the length.
TEST(ScriptParsing, BothEndsOfEachRangeAreAccepted) {
    // clock 0 is midnight, what --clock gives by default: a session recorded then replays.
    const auto script = hosts::parseScript("wait 4000000000" + std::string(4096 - 15, ' ') +
                                           "\r\nwait 0\nclock 0\nclock 0.0\nclock 86399.99\n");
    // Stops the test here on a wrong count, since the lines below index the vector without a
    // check.
    ASSERT_EQ(script.size(), 5u);
    // Numbers are held as doubles, which represent whole numbers of this size exactly, so plain
    // equality is enough.
    EXPECT_EQ(script[0].number, 4000000000.0);
    EXPECT_EQ(script[1].number, 0);
    EXPECT_EQ(script[2].kind, hosts::ScriptCommand::Kind::Clock);
    EXPECT_EQ(script[2].number, 0);
    EXPECT_EQ(script[3].number, 0);
    EXPECT_EQ(script[4].number, 86399.99);
}

TEST(ScriptParsing, ACommentMayBeIndented) {
    const auto script = hosts::parseScript("  # two blanks\n\t# a tab\n \t #no blank after\r\nquit\n");
    ASSERT_EQ(script.size(), 1u);
    EXPECT_EQ(script[0].kind, hosts::ScriptCommand::Kind::Quit);
    EXPECT_EQ(script[0].line, 4u);
}

TEST(ScriptParsing, CommandsWithTheirArguments) {
    const auto script = hosts::parseScript(
        "# a session\r\n  key ;\r\ndown LEFT\nup LEFT\nwait 12\nclock 3600.5\nshot a.png\ntext "
        "a.txt\n\nquit\n");
    ASSERT_EQ(script.size(), 8u);
    using K = hosts::ScriptCommand::Kind;
    EXPECT_EQ(script[0].kind, K::Key);
    // A punctuation key is an ordinary argument; the semicolon neither ends the command nor starts
    // a remark.
    EXPECT_EQ(script[0].argument, ";");
    EXPECT_EQ(script[0].line, 2u);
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
    EXPECT_EQ(script[7].line, 10u);
}

// No script is loaded here. Running out of commands acts as a quit, and the poll inside readKey
// raises it as ProgramExit.
TEST_F(HeadlessHostTest, AnEmptyScriptEndsTheProgramAtTheFirstPoll) {
    EXPECT_THROW(platform::readKey(), platform::ProgramExit);
}

TEST_F(HeadlessHostTest, KeyPressesReleaseAtTheNextPollAndWaitsCountPolls) {
    // A wait counts the poll it is reached in: key SPACE and wait 3 take polls 1 to 3, key a, down
    // LEFT and wait 2 take polls 4 and 5, up LEFT and wait 1 take poll 6, and quit ends poll 7.
    // The seven readKey calls below are those seven polls.
    useScript("key SPACE\nwait 3\nkey a\ndown LEFT\nwait 2\nup LEFT\nwait 1\nquit");
    // Poll 1: the press, and the first of the three polls waited.
    EXPECT_EQ(platform::readKey(), " ");
    // Reading the scan code makes no poll, so it can follow each readKey without moving the script
    // on.
    EXPECT_EQ(platform::readScanCode(), 57);
    // Poll 2: released.
    EXPECT_EQ(platform::readKey(), "");
    // A release reports the key's own code plus 128: 57 for the press, 185 for the release.
    EXPECT_EQ(platform::readScanCode(), 57 + 128);
    EXPECT_EQ(platform::readKey(), "");
    // Poll 4: the script goes on.
    EXPECT_EQ(platform::readKey(), "a");
    // Both keys go down in poll 4. readKey hands out the older one, a, while the scan code is
    // already that of LEFT, the newest event; LEFT itself stays queued for the next readKey.
    EXPECT_EQ(platform::readScanCode(), 75);
    // Poll 5: the release of "a" is the newest event, as the keyboard itself would report it.
    EXPECT_EQ(platform::readKey(), "\0K"s);
    EXPECT_EQ(platform::readScanCode(), 30 + 128);
    EXPECT_EQ(platform::readKey(), "");  // poll 6: up LEFT, then wait 1
    EXPECT_EQ(platform::readScanCode(), 75 + 128);
    EXPECT_THROW(platform::readKey(), platform::ProgramExit);
    // The poll that throws is counted as well.
    EXPECT_EQ(host().polls(), 7u);
}

// Unlike key, down brings no release of its own at the next poll: the code stays 75 through polls
// 1 to 3, until up LEFT runs in poll 4.
TEST_F(HeadlessHostTest, AHeldKeyReadsDownUntilReleased) {
    useScript("down LEFT\nwait 3\nup LEFT\nwait 1");
    for (int poll = 1; poll <= 3; ++poll) {
        // The returned key is of no interest; the call is made for its poll, which moves the
        // script on.
        platform::readKey();
        EXPECT_EQ(platform::readScanCode(), 75) << "poll " << poll;
    }
    platform::readKey();
    EXPECT_EQ(platform::readScanCode(), 75 + 128);
}

TEST_F(HeadlessHostTest, WaitZeroDoesNothing) {
    // If wait 0 used up a poll, the first readKey would return nothing and b would come one poll
    // late.
    useScript("wait 0\nkey b\nwait 1");
    EXPECT_EQ(platform::readKey(), "b");
    EXPECT_THROW(platform::readKey(), platform::ProgramExit);
}

TEST_F(HeadlessHostTest, ClockCommandSetsTheTimeOfDayTheNextReseedReads) {
    // The second argument is the time of day before any clock command has run. Loading the script
    // does not run it, so the first check still sees 99; the poll in readKey then applies 1234.5.
    useScript("clock 1234.5\nwait 2", 99);
    EXPECT_EQ(host().secondsSinceMidnight(), 99) << "--clock before any clock command";
    platform::readKey();
    EXPECT_EQ(host().secondsSinceMidnight(), 1234.5);
}

// Time here is computed, not measured: each finished frame adds 1/24 second, and sleepUntil jumps
// straight to its target without waiting. A target already past, such as 1 when the clock stands
// at 5, changes nothing.
TEST_F(HeadlessHostTest, VirtualClockAdvancesByFramesAndWaits) {
    EXPECT_EQ(host().now(), 0);
    host().frameFinished();
    host().frameFinished();
    // The sum of two frame steps may be rounded, hence a tolerance instead of equality.
    EXPECT_NEAR(host().now(), 2.0 / 24, 1e-12);
    host().sleepUntil(5);
    EXPECT_EQ(host().now(), 5);
    host().sleepUntil(1);
    EXPECT_EQ(host().now(), 5) << "never backwards";
}

// Reads an indexed PNG back: its palette and pixel indices.
struct ReadPng {
    // The sizes stay zero when the file cannot be opened, so a caller that checks the width first
    // fails there and never indexes empty pixels.
    int width = 0, height = 0, paletteSize = 0;
    // Sized for the largest palette that one-byte indices can address. Its red, green and blue
    // bytes match the three-byte entries libpng writes for PNG_FORMAT_RGB_COLORMAP.
    png_color palette[256]{};
    std::vector<std::uint8_t> pixels;
};

ReadPng readPng(const std::string& path) {
    ReadPng out;
    png_image image{};
    // libpng refuses the structure unless its version is set before the first call.
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return out;
    // Must be set before PNG_IMAGE_SIZE, which works out the size from the format: with a colour
    // map it is one byte a pixel, the index, and not three.
    image.format = PNG_FORMAT_RGB_COLORMAP;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.paletteSize = static_cast<int>(image.colormap_entries);
    out.pixels.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means rows packed without gaps, so pixel (x, y) is at y * width + x.
    png_image_finish_read(&image, nullptr, out.pixels.data(), 0, out.palette);
    return out;
}

TEST_F(HeadlessHostTest, ShotAndTextWriteWhatIsOnDisplay) {
    testsupport::TempDirectory dir;
    testsupport::ScopedWorkingDirectory cwd(dir.path());
    // Loaded before anything is drawn, but shot and text run in the poll made by readKey at the
    // end, so both files show the screen as it is after copyPage.
    useScript("shot g.png\ntext g.txt\nwait 1");
    platform::setGraphicsMode(1, 0);
    // Box corners are inclusive, so 0,0 to 639,349 covers the whole 640 by 350 picture.
    platform::fillBox(0, 0, 639, 349, 6);
    platform::setColour(14);
    platform::locate(3, 2);
    platform::printText("¡Hola!");
    // Drawn over the first box, so the top left pixel is 12 while the bottom right one stays 6.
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
    // Goes through the palette to check the colour a viewer would see: index 6 has to be the brown
    // with red AA and green 55.
    EXPECT_EQ(png.palette[png.pixels[349 * 640 + 639]].red, 0xAA);
    EXPECT_EQ(png.palette[png.pixels[349 * 640 + 639]].green, 0x55);
    EXPECT_EQ(png.palette[png.pixels[0]].red, 0xFF);

    const std::vector<std::string> lines = testsupport::readLines("g.txt");
    // A dump is three blocks of 25 lines: the characters, then their foreground colours, then
    // their backgrounds, one hex digit a cell.
    ASSERT_EQ(lines.size(), 75u);
    // Row 3, column 2 is the third line after one blank: 1 + 6 + 73 makes 80 characters. The line
    // is 81 bytes long, as ¡ takes two in UTF-8.
    EXPECT_EQ(lines[2], " ¡Hola!" + std::string(73, ' '));
    // Colour 14 is the digit E, under the six letters alone; cells without text give 0.
    EXPECT_EQ(lines[25 + 2].substr(0, 8), "0EEEEEE0");
    // Boxes drawn in pixels leave no trace in the dump: the background reads 0 though the picture
    // there has colour 6.
    EXPECT_EQ(lines[50 + 2], std::string(80, '0'));
    EXPECT_EQ(lines[0], std::string(80, ' '));
}

TEST_F(HeadlessHostTest, TextScreenDumpCarriesBothColours) {
    testsupport::TempDirectory dir;
    testsupport::ScopedWorkingDirectory cwd(dir.path());
    useScript("text t.txt\nwait 1");
    platform::setColour(9, 1);
    // Clearing after setColour gives every cell both colours, so the blank cells beyond the two
    // printed ones report 9 and 1 as well.
    platform::clearScreen();
    platform::printText("░▒");
    platform::readKey();
    const std::vector<std::string> lines = testsupport::readLines("t.txt");
    ASSERT_EQ(lines.size(), 75u);
    EXPECT_TRUE(lines[0].starts_with("░▒ "));
    EXPECT_EQ(lines[25], std::string(80, '9'));
    EXPECT_EQ(lines[50], std::string(80, '1'));
}

// The executable, run as a player's script would run it.
int runHeadless(const std::string& arguments, std::string* errors = nullptr) {
    // The arguments go through a shell, so callers may add redirections and pipes. The error log
    // lands in the current directory, so a caller enters its temporary directory first.
    const int status = testsupport::shellStatus(
        testsupport::hermeticCommand("marvolantica-headless", arguments) + " 2>headless-errors.txt");
    // Each run truncates the log, so the text read is that of the latest run alone.
    if (errors) *errors = testsupport::readFile("headless-errors.txt");
    return status;
}

TEST(HeadlessExecutable, ExitStatusOfEachEnding) {
    testsupport::TempDirectory dir;
    testsupport::ScopedWorkingDirectory cwd(dir.path());
    dir.write("quit.txt", "wait 3\nshot title.png\nquit\n");
    dir.write("bad.txt", "wait 1\nkey NOPE\n");
    dir.write("empty.txt", "");
    std::string errors;
    EXPECT_EQ(runHeadless("--script quit.txt --clock 100"), 0);
    // Shows that the commands really ran before the quit, which the status alone would not tell.
    EXPECT_TRUE(std::filesystem::exists("title.png"));
    EXPECT_EQ(runHeadless("--script empty.txt"), 0) << "the end of the script is a quit";
    EXPECT_EQ(runHeadless("--script bad.txt", &errors), 2);
    EXPECT_NE(errors.find("line 2: unknown key name NOPE"), std::string::npos) << errors;
    EXPECT_EQ(runHeadless("--script missing.txt", &errors), 2);
    EXPECT_NE(errors.find("missing.txt"), std::string::npos) << errors;
    EXPECT_EQ(runHeadless("", &errors), 2);
    EXPECT_NE(errors.find("usage"), std::string::npos) << errors;
    // Uses the script that has just run with status 0, so the 2 can only come from the option.
    EXPECT_EQ(runHeadless("--script quit.txt --clock soon"), 2);
    EXPECT_EQ(runHeadless("--script quit.txt --fast"), 2);
}

// A session's language is the `lang` it starts with, unless --lang says otherwise; a `lang`
// after the game has started is an error naming its line.
TEST(HeadlessExecutable, TheLanguageComesFromTheScriptOrTheCommandLine) {
    testsupport::TempDirectory dir;
    testsupport::ScopedWorkingDirectory cwd(dir.path());
    // Presses a key, then dumps the screen that follows; a label on it tells which language is in
    // use. It is appended after any lang line, since lang has to come first.
    const std::string menu = "wait 3\nkey x\nwait 2\ntext menu.txt\n";
    // Of two lang lines the later wins, and a remark may stand before them.
    dir.write("english.txt", "# recorded\nlang es\nlang en\n" + menu);
    dir.write("capitals.txt", "lang EN\n" + menu);  // codes know no letter case, as in the settings
    // With neither a lang line nor --lang, the label expected is the Spanish one.
    dir.write("plain.txt", menu);
    dir.write("late.txt", "wait 1\nlang en\n" + menu);
    const struct {
        const char* arguments;
        const char* label;
    } cases[] = {
        {"--script plain.txt", "Modo: "},
        {"--script english.txt", "Mission: "},
        {"--script plain.txt --lang en", "Mission: "},
        {"--lang es --script english.txt", "Modo: "},
        {"--script capitals.txt", "Mission: "},
        {"--script plain.txt --lang EN", "Mission: "},
        {"--lang Es --script capitals.txt", "Modo: "},
    };
    for (const auto& c : cases) {
        // Otherwise a run that wrote nothing could pass on the dump of the case before.
        std::filesystem::remove("menu.txt");
        std::string errors;
        ASSERT_EQ(runHeadless(c.arguments, &errors), 0) << c.arguments << ": " << errors;
        EXPECT_NE(testsupport::readFile("menu.txt").find(c.label), std::string::npos) << c.arguments;
    }
    std::string errors;
    EXPECT_EQ(runHeadless("--script late.txt", &errors), 2);
    EXPECT_NE(errors.find("line 2: lang comes before every other command"), std::string::npos) << errors;
    // One language that is not known, and one option with its value left out.
    for (const char* bad : {"--script plain.txt --lang fr", "--script plain.txt --lang"})
        EXPECT_EQ(runHeadless(bad, &errors), 2) << bad;
}

TEST(HeadlessExecutable, OnlyAFileOrAPipeIsAScript) {
    testsupport::TempDirectory dir;
    testsupport::ScopedWorkingDirectory cwd(dir.path());
    // A folder can be opened like a file on POSIX systems and fails only when read, so it has a
    // message of its own.
    std::filesystem::create_directory("folder");
    std::string errors;
    EXPECT_EQ(runHeadless("--script folder", &errors), 2);
    EXPECT_NE(errors.find("cannot read script folder: is a folder"), std::string::npos) << errors;
    // A device is refused before a byte of it is read: /dev/zero would never end a line.
    EXPECT_EQ(runHeadless("--script /dev/zero", &errors), 2);
    EXPECT_NE(errors.find("cannot read script /dev/zero: is not a file or a pipe"), std::string::npos)
        << errors;
    // Endless bytes through a pipe: the first line is too long, found within the reader's buffer.
    EXPECT_EQ(runHeadless("--script /dev/stdin < /dev/zero", &errors),
              2);  // a device as stdin is refused too
    // The shell's test turns the expected status 2 into 0. The run can end only because the
    // program gives up on the endless first line; cat then stops on the closed pipe.
    EXPECT_EQ(testsupport::shellStatus(
                  "cat /dev/zero | " +
                  testsupport::hermeticCommand("marvolantica-headless", "--script /dev/stdin") +
                  " 2>headless-errors.txt; test $? = 2"),
              0);
    const std::string text = testsupport::readFile("headless-errors.txt");
    EXPECT_NE(text.find("line 1: longer than 4096 bytes"), std::string::npos) << text;
}

TEST(HeadlessExecutable, ALongScriptThroughAPipeRunsAsItIsRead) {
    testsupport::TempDirectory dir;
    testsupport::ScopedWorkingDirectory cwd(dir.path());
    // 300,000 lines (over 2 MB) before the shot, far more than the reader's buffer holds.
    const std::string headless = testsupport::hermeticCommand("marvolantica-headless", "--script /dev/stdin");
    // The braces join all the output into one pipe. Each wait 0 takes no poll, so the 150,000 of
    // them pass within a single poll, and the shot follows directly after the two polls of wait 2.
    const std::string made =
        "{ echo 'wait 2'; yes '# a remark on the session' | head -n 150000; yes 'wait 0' | head -n "
        "150000; echo 'shot end.png'; echo quit; } | " +
        headless;
    EXPECT_EQ(testsupport::shellStatus(made), 0);
    EXPECT_TRUE(std::filesystem::exists("end.png"));
    // An error far down a pipe still names its line.
    const std::string bad = "{ yes 'wait 0' | head -n 200000; echo 'wait 99999999999'; } | " + headless +
                            " 2>headless-errors.txt";
    EXPECT_EQ(testsupport::shellStatus(bad), 2);
    const std::string text = testsupport::readFile("headless-errors.txt");
    EXPECT_NE(text.find("line 200001: wait needs a whole number from 0 to 4000000000, not 99999999999"),
              std::string::npos)
        << text;
}

TEST(ScriptReader, ReadsNoFurtherThanTheCommandsRunNeed) {
    testsupport::TempDirectory dir;
    // 10 MB of remarks after the first command: taking that command reads one buffer at most.
    std::string script = "wait 5\n";
    while (script.size() < 10'000'000) script += "# " + std::string(60, '=') + "\n";
    // The one error stands at the very end, so meeting it proves that the whole file was read.
    script += "key FOO\n";
    dir.write("long.txt", script);
    std::string error;
    // On failure the result is empty and the reason is in error, which the assertion prints.
    auto reader = hosts::ScriptReader::open((dir.path() / "long.txt").string(), error);
    ASSERT_TRUE(reader.has_value()) << error;
    const auto first = reader->next();
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->number, 5);
    // 65536 bytes is one buffer. A reader that loaded the whole file first would show over ten
    // million here.
    EXPECT_LE(reader->bytesRead(), 65536u);
    try {
        // Remarks yield no command, so this single call passes over all of them before it reaches
        // the bad key.
        reader->next();
        ADD_FAILURE() << "the bad key was accepted";
    } catch (const hosts::ScriptError& e) {
        EXPECT_EQ(e.message,
                  "line " + std::to_string(2 + (script.size() - 7 - 8) / 63) + ": unknown key name FOO");
    }
    EXPECT_EQ(reader->bytesRead(), script.size());
}

// The reader takes the file in pieces; lines across the pieces' edges read as parseScript reads
// the whole text: the same commands, or the same error.
TEST(ScriptReader, ReadsAsTheWholeTextIsParsed) {
    // The length leaves out the line end and must not be less than the command's, as the
    // subtraction is unsigned and would wrap.
    const auto padded = [](const std::string& command, std::size_t length, const std::string& end) {
        return command + std::string(length - command.size(), ' ') + end;
    };
    std::vector<std::pair<const char*, std::string>> cases;
    std::string edges;  // lines of the longest length, CR LF ends, over several 64 KiB pieces
    // 40 lines make 163,900 bytes. The alternating ends shift each line against the 64 KiB pieces:
    // the first edge, byte 65536, falls in the padding of the 16th line.
    for (int i = 0; i < 40; ++i) edges += padded("wait " + std::to_string(i), 4096, i % 2 ? "\r\n" : "\n");
    cases.emplace_back("longest lines over the edges", edges + "key a");
    cases.emplace_back("too long after many pieces", edges + padded("wait 1", 4097, "\n") + "wait 2\n");
    // A remark is held to the length limit too, even when the file stops before any line end.
    cases.emplace_back("too long at the end, no line end", edges + std::string(5000, '#'));
    // Only the CR directly before the LF belongs to the line end. The others separate words, so
    // key CR b is the command key with the argument b.
    cases.emplace_back("a CR alone is white space", "wait 3\r\r\nkey\rb\n");
    cases.emplace_back("empty", "");
    cases.emplace_back("blank lines only", std::string(200000, '\n'));
    std::string small;
    for (int i = 0; i < 30000; ++i) small += i % 7 ? "wait 1\n" : "\n";
    cases.emplace_back("many short lines", small + "up Z");
    testsupport::TempDirectory dir;
    for (const auto& [what, text] : cases) {
        SCOPED_TRACE(what);
        std::string expected, got;
        try {
            for (const hosts::ScriptCommand& c : hosts::parseScript(text))
                expected += std::to_string(c.line) + ":" + std::to_string(static_cast<int>(c.kind)) +
                            c.argument + " ";
        } catch (const hosts::ScriptError& e) {
            // parseScript throws before it returns any command, so expected holds the message
            // alone.
            expected = e.message;
        }
        dir.write("s.txt", text);
        std::string error;
        auto reader = hosts::ScriptReader::open((dir.path() / "s.txt").string(), error);
        ASSERT_TRUE(reader.has_value()) << error;
        try {
            while (const auto c = reader->next())
                got += std::to_string(c->line) + ":" + std::to_string(static_cast<int>(c->kind)) +
                       c->argument + " ";
        } catch (const hosts::ScriptError& e) {
            // Assigned, not appended: the reader hands out the good commands before it meets the
            // bad line, and they have to be dropped to match parseScript.
            got = e.message;  // after the commands before it, which ran
        }
        EXPECT_EQ(got, expected);
    }
}

TEST(HeadlessExecutable, ShotAndTextErrorsNameTheirLine) {
    testsupport::TempDirectory dir;
    testsupport::ScopedWorkingDirectory cwd(dir.path());
    dir.write("s.txt", "wait 1\nshot /nonexistent/a.png\n");
    dir.write("t.txt", "wait 1\n\ntext /nonexistent/a.txt\n");
    std::string errors;
    EXPECT_EQ(runHeadless("--script s.txt", &errors), 2);
    EXPECT_NE(errors.find("line 2: cannot write /nonexistent/a.png: No such file or directory"),
              std::string::npos)
        << errors;
    EXPECT_EQ(runHeadless("--script t.txt", &errors), 2);
    EXPECT_NE(errors.find("line 3: cannot write /nonexistent/a.txt: No such file or directory"),
              std::string::npos)
        << errors;
}

// A write cut short by a file size limit (as a full disk would) leaves the old file whole and no
// partial file beside it.
TEST(HeadlessExecutable, AFailedShotOrTextLeavesTheOldFile) {
    testsupport::TempDirectory dir;
    testsupport::ScopedWorkingDirectory cwd(dir.path());
    dir.write("old.png", "an old picture");
    dir.write("old.txt", "an old dump");
    dir.write("s.txt", "wait 3\nshot old.png\n");
    dir.write("t.txt", "wait 3\ntext old.txt\n");
    // The program itself turns the size limit's signal into a failed write.
    for (const char* script : {"s.txt", "t.txt"}) {
        // The limit is one block, less than the 6075 bytes of a text dump. With exec the program
        // takes the shell's place, so the limit holds for it and its status comes back directly.
        const std::string limited =
            "ulimit -f 1; exec " +
            testsupport::hermeticCommand("marvolantica-headless", std::string("--script ") + script);
        EXPECT_EQ(testsupport::shellStatus(limited + " 2>headless-errors.txt"), 2) << script;
        const std::string text = testsupport::readFile("headless-errors.txt");
        // Stops at the dot so that one check serves both old.png and old.txt.
        EXPECT_NE(text.find("line 2: cannot write old."), std::string::npos) << text;
        EXPECT_NE(text.find(": File too large"), std::string::npos) << text;
    }
    EXPECT_EQ(testsupport::readFile("old.png"), "an old picture");
    EXPECT_EQ(testsupport::readFile("old.txt"), "an old dump");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator("."))
        names.push_back(entry.path().filename());
    // Directory order is unspecified, so the names are sorted before they are compared with the
    // whole expected list. A temporary file left behind would show up as one name too many.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names,
              (std::vector<std::string>{"headless-errors.txt", "old.png", "old.txt", "s.txt", "t.txt"}));
}

TEST(HeadlessExecutable, ARuntimeErrorIsReportedWithStatusOne) {
    // A battle started with no mission files in the current directory.
    testsupport::TempDirectory dir;
    testsupport::ScopedWorkingDirectory cwd(dir.path());
    dir.write("battle.txt", "key SPACE\nwait 5\nkey a\nwait 50\nquit\n");
    std::string errors;
    EXPECT_EQ(runHeadless("--script battle.txt", &errors), 1);
    EXPECT_NE(errors.find("File not found ("), std::string::npos) << errors;
    // The C++ runtime prints this word when an exception is caught by nobody, so its absence shows
    // that the program reported the error itself.
    EXPECT_EQ(errors.find("terminate"), std::string::npos) << errors;
}

// `text` and `shot` never replace what is not a regular file: a named pipe given to either stays a
// pipe and the script stops with status 2. Standard output is written to, under its own name "-"
// or under any name for what it already is.
TEST(HeadlessExecutable, WritesRefuseAPipeAndReachStandardOutput) {
    testsupport::TempDirectory dir;
    testsupport::ScopedWorkingDirectory cwd(dir.path());
    ASSERT_EQ(mkfifo("pipe", 0644), 0);
    for (const char* command : {"text", "shot"}) {
        dir.write("s.txt", std::string("wait 1\n") + command + " pipe\n");
        std::string errors;
        // Nobody reads the pipe, and opening one for writing normally blocks until a reader comes.
        // The program has to refuse it before such an open, or this run would hang.
        EXPECT_EQ(runHeadless("--script s.txt </dev/null", &errors), 2) << command;
        EXPECT_NE(errors.find("line 2: cannot write pipe: is a named pipe, not a regular file"),
                  std::string::npos)
            << errors;
        EXPECT_EQ(std::filesystem::status("pipe").type(), std::filesystem::file_type::fifo);
    }
    // All three dumps run in the same poll and see the same screen, so they must be identical.
    dir.write("t.txt", "wait 1\ntext t.txt.dump\ntext -\ntext /dev/stdout\n");
    ASSERT_EQ(runHeadless("--script t.txt >out.txt"), 0);
    const std::string dump = testsupport::readFile("t.txt.dump");
    // 75 lines of 80 characters and a line end, 6075 bytes. This holds only while each character
    // on the screen is a single byte in UTF-8.
    ASSERT_EQ(dump.size(), 75u * 81u);
    EXPECT_EQ(testsupport::readFile("out.txt"), dump + dump) << "both go to the file, one after the other";
    // The status here is that of cat, the last command in the pipe; what shows that both dumps
    // arrived is the comparison below.
    ASSERT_EQ(runHeadless("--script t.txt | cat >piped.txt"), 0);
    EXPECT_EQ(testsupport::readFile("piped.txt"), dump + dump);
    dir.write("p.txt", "wait 1\nshot p.png\nshot -\n");
    ASSERT_EQ(runHeadless("--script p.txt >out.png"), 0);
    // The same picture has to encode to the same bytes, whether it goes to a named file or to
    // standard output.
    EXPECT_EQ(testsupport::readFile("out.png"), testsupport::readFile("p.png"));
}

}  // namespace
