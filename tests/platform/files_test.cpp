#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/host.h"
#include "support/headless_fixture.h"

namespace {

using namespace std::string_literals;

class FilesTest : public testsupport::HeadlessTest {
protected:
    // Opens `contents` as "datos.zel" in a fresh current directory.
    void open(const std::string& contents) {
        dir_.write("datos.zel", contents);
        platform::openTextFile("datos.zel");
    }
    // Takes a plain function pointer, so the lambdas passed in cannot capture; they reach the open
    // file through the platform functions. When nothing is thrown the text "no error" comes back,
    // which fails the comparison visibly.
    std::string reportOf(void (*read)()) {
        try {
            read();
        } catch (const platform::RuntimeError& e) {
            return e.report();
        }
        return "no error";
    }

private:
    // Must stay ahead of cwd_, whose initialiser uses its path. Members are built in this order
    // and destroyed in the reverse.
    testsupport::TempDirectory dir_;
    testsupport::ScopedWorkingDirectory cwd_{dir_.path()};
};

// CR, LF and CR LF each end one line, but LF CR ends two, because only an LF straight after a CR
// joins it. NUL bytes are dropped before that pairing, so CR NUL LF still counts as one end.
TEST_F(FilesTest, LinesEndAtEveryLineEndForm) {
    struct Case {
        const char* what;
        std::string contents;
        std::vector<std::string> lines;
    } cases[] = {
        {"CR", "uno\rdos\r", {"uno", "dos"}},
        {"CR LF", "uno\r\ndos\r\n", {"uno", "dos"}},
        {"LF alone", "uno\ndos\n", {"uno", "dos"}},
        {"no line end at the end", "uno\r\ndos", {"uno", "dos"}},
        {"LF then CR is two line ends", "uno\n\rdos", {"uno", "", "dos"}},
        {"CR CR LF", "uno\r\r\ndos", {"uno", "", "dos"}},
        {"blank lines", "\r\n\r\nx", {"", "", "x"}},
        {"commas, quotes and blanks stay", " a, \"b\" ,c \r", {" a, \"b\" ,c "}},
        {"NUL bytes dropped", "u\0no\r\0\ndos\0"s, {"uno", "dos"}},
    };
    for (const Case& c : cases) {
        open(c.contents);
        for (std::size_t i = 0; i < c.lines.size(); ++i) {
            // Asked before the read, this is the number of the line about to be read.
            EXPECT_EQ(platform::currentLineNumber(), static_cast<int>(i) + 1) << c.what;
            EXPECT_EQ(platform::readLine(), c.lines[i]) << c.what << ", line " << i + 1;
        }
        EXPECT_EQ(reportOf([] { platform::readLine(); }),
                  "Input past end of file (datos.zel, line " + std::to_string(c.lines.size() + 1) + ")")
            << c.what;
    }
}

// A number takes its separator with it: blanks, then at most one comma or line end. After
// "10,20\r" the next readLine therefore starts at the text and not at an empty remainder.
TEST_F(FilesTest, NumbersAreFieldsBetweenCommasBlanksAndLineEnds) {
    struct Case {
        const char* what;
        std::string contents;
        std::vector<float> numbers;
        std::string restOfLine;  // what readLine returns after the numbers ("" when at the end)
    } cases[] = {
        {"commas", "1,2,3\r\n", {1, 2, 3}, ""},
        {"blanks and line ends", "  1   2\r\n\r\n\t3\n4", {1, 2, 3, 4}, ""},
        {"blank then comma is one separator", "5 , 6 ,7", {5, 6, 7}, ""},
        {"BASIC forms", "-2.5,+.5,1E2,3d-1,7.,1e+1", {-2.5f, 0.5f, 100, 0.3f, 7, 10}, ""},
        {"single precision", "0.1", {0.1f}, ""},
        {"too small for a float", "1e-40,1e-310", {1e-40f, 0}, ""},
        // Too small for a float or even a double: 0, whatever the form.
        {"underflow", "1e-50,1e-400,-1e-400,1D-99999999999999999999,0.000001e-320", {0, 0, -0.0f, 0, 0}, ""},
        {"underflow in zeros",
         "0." + std::string(5000, '0') + "4,00" + std::string(400, '0') + ".00" + std::string(400, '0') +
             "7e-800",
         {0, 0},
         ""},
        {"large but in range", "3.4e38,1" + std::string(38, '0'), {3.4e38f, 1e38f}, ""},
        {"then a line of text", "10,20\rnombre, con coma\r", {10, 20}, "nombre, con coma"},
        {"blanks before the line end", "8  \r\ntexto\r\n", {8}, "texto"},
    };
    for (const Case& c : cases) {
        open(c.contents);
        // The comparison is exact, so 0.1 must become the nearest float. Negative zero equals
        // zero, so the sign of an underflowed result does not matter here.
        for (float expected : c.numbers) EXPECT_EQ(platform::readNumber(), expected) << c.what;
        if (!c.restOfLine.empty()) {
            EXPECT_EQ(platform::readLine(), c.restOfLine) << c.what;
        }
    }
}

// An empty field between commas is malformed, not zero. Range is judged on the whole value, not on
// the exponent or the digits alone: 400 zeros after the point and then 1e800 come to 1e399, which
// overflows.
TEST_F(FilesTest, FaultyNumbersAndTheEndAreReportedWithTheirLine) {
    struct Case {
        std::string contents;
        int goodNumbers;
        std::string report;
    } cases[] = {
        {"1,,2", 1, "Malformed number (datos.zel, line 1)"},
        {"1\r\n2\r\nabc", 2, "Malformed number (datos.zel, line 3)"},
        {"1e", 0, "Malformed number (datos.zel, line 1)"},
        {"--1", 0, "Malformed number (datos.zel, line 1)"},
        {".", 0, "Malformed number (datos.zel, line 1)"},
        {"1e99", 0, "Overflow (datos.zel, line 1)"},
        {"1e400", 0, "Overflow (datos.zel, line 1)"},
        {"-1e400", 0, "Overflow (datos.zel, line 1)"},
        {"0.00001e99999999999999999999", 0, "Overflow (datos.zel, line 1)"},
        {"1" + std::string(400, '0'), 0, "Overflow (datos.zel, line 1)"},
        {"0." + std::string(400, '0') + "1e800", 0, "Overflow (datos.zel, line 1)"},
        {"1,2\r\n", 2, "Input past end of file (datos.zel, line 2)"},
        {"  \r\n \t", 0, "Input past end of file (datos.zel, line 2)"},
        {"", 0, "Input past end of file (datos.zel, line 1)"},
    };
    for (const Case& c : cases) {
        open(c.contents);
        // Reads past the valid fields, so that the report below concerns the next one.
        for (int i = 0; i < c.goodNumbers; ++i) platform::readNumber();
        EXPECT_EQ(reportOf([] { platform::readNumber(); }), c.report) << c.contents;
    }
}

TEST_F(FilesTest, LineEndsSplitAcrossReadChunksStayOne) {
    // The file is read in chunks of 64 KiB. Put a CR LF, then a CR NUL LF, across the seams.
    std::string contents;
    std::vector<std::string> lines;
    // Adds lines until the next CR falls exactly at crOffset. Whole filler lines take 30000 bytes
    // each and the last line takes up what is left: for 65535 that is two fillers and a line of
    // 5535. The subtraction is unsigned, so the offsets must be given in rising order.
    auto lineEndingAt = [&](std::size_t crOffset, const std::string& ending) {
        while (crOffset - contents.size() > 30000) {
            lines.emplace_back(29998, 'f');
            contents += lines.back() + "\r\n";
        }
        // The letter changes with the line's index, so a line that is lost or repeated shows up as
        // a mismatch.
        lines.emplace_back(crOffset - contents.size(), static_cast<char>('a' + lines.size() % 26));
        contents += lines.back() + ending;
    };
    // The CR is the last byte of the first chunk and the LF the first byte of the second.
    lineEndingAt(65535, "\r\n");
    lineEndingAt(2 * 65536 - 1, "\r\0\n"s);
    // Here the seam falls between the NUL and the LF; in the case above it falls between the CR
    // and the NUL.
    lineEndingAt(3 * 65536 - 2, "\r\0\n"s);
    contents += "fin";
    lines.emplace_back("fin");
    open(contents);
    for (std::size_t i = 0; i < lines.size(); ++i)
        ASSERT_EQ(platform::readLine(), lines[i]) << "line " << i + 1;
    EXPECT_THROW(platform::readLine(), platform::RuntimeError);
}

TEST_F(FilesTest, OverlongLinesAreRefused) {
    const std::string longest(platform::kMaxLineLength, 'x');
    // A line of exactly the limit is accepted, and one character more is refused.
    open(longest + "\r\n" + longest + "y\r\n");
    EXPECT_EQ(platform::readLine(), longest);
    EXPECT_EQ(reportOf([] { platform::readLine(); }), "Line too long (datos.zel, line 2)");
    // The limit holds for numbers too and is reported ahead of the overflow that so many digits
    // would cause.
    open(std::string(platform::kMaxLineLength + 1, '7'));
    EXPECT_EQ(reportOf([] { platform::readNumber(); }), "Line too long (datos.zel, line 1)");
}

TEST_F(FilesTest, MissingFilesAndDirectoriesAreNotFound) {
    EXPECT_EQ(reportOf([] { platform::openTextFile("nada.zel"); }), "File not found (nada.zel)");
    // A directory counts as not found, although the path exists.
    EXPECT_EQ(reportOf([] { platform::openTextFile("."); }), "File not found (.)");
}

// A file that is there but may not be read says so, with its whole path, so the player is not sent
// looking for it elsewhere. Root reads any file, so the check runs as nobody when we are root.
TEST_F(FilesTest, AnUnreadableFileIsPermissionDeniedWithItsPath) {
    testsupport::TempDirectory data;
    data.write("datos.zel", "x\r");
    ASSERT_EQ(chmod((data.path() / "datos.zel").c_str(), 0), 0);
    // Other users must be able to pass through the folder; otherwise the refusal could come from
    // the folder and not from the file.
    ASSERT_EQ(chmod(data.path().c_str(), 0755), 0);
    // The change of user and the data folder set below stay in the child, so the parent's later
    // tests are not affected.
    const pid_t child = fork();
    if (child == 0) {
        // The group goes first, because once the user is no longer root the process may not change
        // its group.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
        platform::setDataFolder(data.path().string());
        try {
            platform::openTextFile("datos.zel");
        } catch (const platform::RuntimeError& e) {
            // _exit ends the child without running the exit handlers or flushing the output
            // buffers it inherited from the test runner.
            _exit(e.report() == "Permission denied (" + (data.path() / "datos.zel").string() + ")" ? 0 : 1);
        }
        _exit(2);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // The exit code means something only when the child ended normally, not by a signal.
    EXPECT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: another report, 2: it was read, 3: could not become nobody";
}

TEST_F(FilesTest, OpeningAnotherFileStartsItFromTheTop) {
    open("a\rb\r");
    EXPECT_EQ(platform::readLine(), "a");
    // Rewrites the file under the same name while "b" is still unread. The next read must give
    // "c", with nothing left over from the first opening.
    open("c\r");
    EXPECT_EQ(platform::openFileName(), "datos.zel");
    EXPECT_EQ(platform::readLine(), "c");
    platform::closeAllFiles();
    EXPECT_EQ(platform::openFileName(), "");
}

TEST_F(FilesTest, FilesAreOpenedInTheDataFolderAndReportedByName) {
    testsupport::TempDirectory elsewhere;
    // Same name as the file in the current folder but other contents, so the first line read tells
    // which one was opened.
    elsewhere.write("datos.zel", "lejos\r1x\r");
    open("cerca\r");
    platform::setDataFolder(elsewhere.path().string());
    platform::openTextFile("datos.zel");
    EXPECT_EQ(platform::readLine(), "lejos");
    // The report gives the bare name without the data folder, unlike the permission report.
    EXPECT_EQ(reportOf([] { platform::readNumber(); }), "Malformed number (datos.zel, line 2)");
    EXPECT_EQ(reportOf([] { platform::openTextFile("nada.zel"); }), "File not found (nada.zel)");
    platform::resetPlatform();  // back to the current folder
    platform::openTextFile("datos.zel");
    EXPECT_EQ(platform::readLine(), "cerca");
}

TEST(RuntimeErrorReport, NamesFileAndLineWhereKnown) {
    struct Case {
        platform::TextOrigin origin;
        std::string report;
    } cases[] = {
        {{"vehic.zel", 3}, "Illegal function call (vehic.zel, line 3)"},
        {{"modos.zel", 0}, "Illegal function call (modos.zel)"},
        {{"", 0}, "Illegal function call"},
    };
    for (const Case& c : cases) {
        try {
            platform::illegalFunctionCall(c.origin);
        } catch (const platform::RuntimeError& e) {
            EXPECT_EQ(e.report(), c.report);
            // message holds the bare error, while report and what add the origin.
            EXPECT_EQ(e.message(), "Illegal function call");
            EXPECT_EQ(std::string(e.what()), c.report);
        }
    }
    EXPECT_THROW(platform::endProgram(), platform::ProgramExit);
}

}  // namespace
