// The mission loader against small data sets: the record search, both tables and every failure.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/errors.h"
#include "platform/files.h"
#include "support/headless_fixture.h"
#include "world/mission_data.h"

namespace {

namespace fs = std::filesystem;
using testsupport::TempDirectory;

// Loads missions from small fixture files and checks the records, shape tables and error reports
// that come out, then runs the built workbench program and checks its exit status and output. The
// loader tests go through load(), which works with the data folder as the current one, and
// failure(), which turns a thrown error into its report text. Tests that need other data write it
// into a temporary folder, so the stored files stay as they are.
const fs::path& fixture() {
    static const fs::path dir = testsupport::sourcePath("tests/battle/fixtures/loader");
    return dir;
}

// The fixture set copied into a fresh directory, where a test may change one file.
struct DataCopy {
    TempDirectory dir;
    // All four files are copied because a load needs each of them: with one gone it ends in "File
    // not found".
    DataCopy() {
        for (const char* name : {"modos.zel", "opciones.zel", "escenari.zel", "vehic.zel"})
            dir.write(name, testsupport::readFile(fixture() / name));
    }
};

class MissionData : public testsupport::HeadlessTest {
protected:
    // The loader is given no folder, so the current one must be the data folder until loadMission
    // returns; `cd` lasts to the end of this function. The state is returned by value and outlives
    // the change of folder.
    world::BattleState load(const fs::path& dir, const std::string& mission) {
        testsupport::ScopedWorkingDirectory cd(dir);
        world::BattleState state;
        world::loadMission(state, mission);
        return state;
    }
    // The report of the error the load ends with, or "" when it loads.
    std::string failure(const fs::path& dir, const std::string& mission) {
        // Only RuntimeError is caught: an exception of another type leaves this function and fails
        // the test instead of passing for a report.
        try {
            load(dir, mission);
        } catch (const platform::RuntimeError& e) {
            return e.report();
        }
        return "";
    }
};

TEST_F(MissionData, FirstRecordWhoseNameMatchesWithoutCaseIsRead) {
    // " Defensa" and "Defensa " do not match; "DEFENSA" does, with its numbers one per line;
    // the second "Defensa" record is never read.
    const world::BattleState s = load(fixture(), "Defensa");
    // Targets and objects are counted from 1, so the record's first number lands in target[1].
    EXPECT_EQ(s.target[1].shape, 1);
    EXPECT_EQ(s.target[2].shape, 2);
    EXPECT_EQ(s.target[3].shape, 3);
    EXPECT_EQ(s.object[1].shape, 4);
    // Compared without a tolerance, since 45.5 has an exact binary form.
    EXPECT_EQ(s.object[1].bearing, 45.5f);
    EXPECT_EQ(s.object[2].shape, 5);
    EXPECT_EQ(s.object[2].bearing, 100);
    // A slot with shape 0 in the middle does not end the list: the pair after it still goes to
    // object 4.
    EXPECT_EQ(s.object[3].shape, 0);
    EXPECT_EQ(s.object[3].bearing, 0);
    EXPECT_EQ(s.object[4].shape, 6);
    EXPECT_EQ(s.object[4].bearing, -20);
    EXPECT_EQ(s.sceneryBearing, 95);
    EXPECT_EQ(s.killsRequired, 5);
}

TEST_F(MissionData, NumbersOnOneLineGiveTheSameRecordAndTheRestIsNotRead) {
    // The two records hold equal numbers in different layouts, so a line's end must separate
    // numbers just as a comma does.
    const world::BattleState spread = load(fixture(), "Defensa");
    const world::BattleState oneLine = load(fixture(), "Escolta");  // "escolta" in the file
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(spread.target[k].shape, oneLine.target[k].shape);
    for (int j = 1; j <= 4; ++j) {
        EXPECT_EQ(spread.object[j].shape, oneLine.object[j].shape);
        EXPECT_EQ(spread.object[j].bearing, oneLine.object[j].bearing);
    }
    EXPECT_EQ(spread.sceneryBearing, oneLine.sceneryBearing);
    EXPECT_EQ(spread.killsRequired, oneLine.killsRequired);
    // A fractional kill count is odd but harmless: it stays.
    EXPECT_EQ(load(fixture(), "ATAQUE").killsRequired, 1.5f);
}

TEST_F(MissionData, ShapeTablesHoldTheLinesWithEmptyEntryZero) {
    const world::BattleState s = load(fixture(), "Defensa");
    EXPECT_EQ(s.sceneryCount, 5);
    EXPECT_EQ(s.vehicleCount, 9);
    // sceneryCount 5: lines 1-10, and scenario 2 is lines 2 and 7; the eleventh is not read.
    ASSERT_EQ(s.sceneryShapes.size(), 11u);
    // With entry 0 left empty, an index is also the line number in the file. The sizes follow from
    // the counts: 2 * 5 + 1 = 11 scenery entries and 9 + 1 = 10 vehicle entries.
    EXPECT_EQ(s.sceneryShapes[0], "");
    EXPECT_EQ(s.sceneryShapes[2], "ESC2");
    EXPECT_EQ(s.sceneryShapes[2 + 5], "ESC7");
    EXPECT_EQ(s.sceneryShapes[10], "ESC10");
    // An assertion that ends the test, because with a shorter table the indexing below would run
    // past its end.
    ASSERT_EQ(s.vehicleShapes.size(), 10u);
    EXPECT_EQ(s.vehicleShapes[0], "");
    EXPECT_EQ(s.vehicleShapes[2], "BM10,-5 R3, \"P1,2\"  ");  // whole, commas and blanks included
    EXPECT_EQ(s.vehicleShapes[9], "VEH9");
    EXPECT_EQ(s.lineBuffer, "VEH9");  // the last line read
    // Each entry knows where it came from, for the battle's shape errors.
    ASSERT_EQ(s.sceneryOrigins.size(), 11u);
    ASSERT_EQ(s.vehicleOrigins.size(), 10u);
    EXPECT_EQ(s.sceneryOrigins[7].file, "escenari.zel");
    EXPECT_EQ(s.sceneryOrigins[7].line, 7);
    EXPECT_EQ(s.vehicleOrigins[2].file, "vehic.zel");
    EXPECT_EQ(s.vehicleOrigins[2].line, 2);
    // No line stands behind the empty entry 0, so its origin names no file.
    EXPECT_TRUE(s.vehicleOrigins[0].file.empty());
}

TEST_F(MissionData, EveryBattleReadsTheFilesAnew) {
    DataCopy data;
    EXPECT_EQ(load(data.dir.path(), "Defensa").vehicleShapes[1], "VEH1");
    // Written under the same name in the same folder, so contents remembered from the first load
    // would show up as VEH1 again. There are nine lines because the fixture's vehicle count is 9,
    // and fewer would end the load with an error.
    data.dir.write("vehic.zel", "NUEVO\r\nB\r\nC\r\nD\r\nE\r\nF\r\nG\r\nH\r\nI\r\n");
    EXPECT_EQ(load(data.dir.path(), "Defensa").vehicleShapes[1], "NUEVO");
}

TEST_F(MissionData, FilesAreClosedAfterLoadingAndAfterAFailure) {
    load(fixture(), "Defensa");
    EXPECT_THROW(platform::readLine(), platform::RuntimeError);  // nothing left open
    // The fixture has no record of this name, so the load fails while it is still reading
    // modos.zel, with that file open.
    EXPECT_NE(failure(fixture(), "Patrullaje"), "");
    EXPECT_THROW(platform::readLine(), platform::RuntimeError);
}

// A case changes at most one file, so the report can be put down to that change. With no file
// named the copy stays whole, and the mission asked for is what fails.
struct FailureCase {
    const char* what;
    const char* file;      // replaced in the copy ("" for none)
    const char* contents;  // its new contents; nullptr removes it
    const char* mission;
    const char* report;  // the whole report, or its start when it ends in "*"
};

TEST_F(MissionData, FailuresNameTheirFileAndLine) {
    const FailureCase cases[] = {
        {"missing modos", "modos.zel", nullptr, "Defensa", "File not found (modos.zel)"},
        {"missing opciones", "opciones.zel", nullptr, "Defensa", "File not found (opciones.zel)"},
        {"missing escenari", "escenari.zel", nullptr, "Defensa", "File not found (escenari.zel)"},
        {"missing vehic", "vehic.zel", nullptr, "Defensa", "File not found (vehic.zel)"},
        {"no record of the name", "", "", "Patrullaje", "Input past end of file (modos.zel*"},
        {"only names with blanks", "modos.zel", " Defensa\r\nDefensa \r\n1,1,1,0,0,0,0,0,0,0,0,90,1\r\n",
         "Defensa", "Input past end of file (modos.zel*"},
        {"record cut short", "modos.zel", "Defensa\r\n1,1,1,0,0,0,0\r\n", "Defensa",
         "Input past end of file (modos.zel*"},
        {"one count only", "opciones.zel", "5\r\n", "Defensa", "Input past end of file (opciones.zel*"},
        {"too few scenery lines", "escenari.zel", "A\r\nB\r\nC\r\n", "Defensa",
         "Input past end of file (escenari.zel*"},
        {"too few vehicle lines", "vehic.zel", "A\r\nB\r\n", "Defensa", "Input past end of file (vehic.zel*"},
        {"malformed number", "modos.zel", "Defensa\r\n1,uno,1,0,0,0,0,0,0,0,0,90,1\r\n", "Defensa",
         "Malformed number (modos.zel, line 2)"},
        {"negative count", "opciones.zel", "-4,9\r\n", "Defensa", "Bad count (opciones.zel, line 1)"},
        {"fractional count", "opciones.zel", "4,8.5\r\n", "Defensa", "Bad count (opciones.zel, line 1)"},
        {"absurd count", "opciones.zel", "4\r\n2E9\r\n", "Defensa", "Bad count (opciones.zel, line 2)"},
        {"scenery count below 4", "opciones.zel", "3,9\r\n", "Defensa",
         "Too few scenery shapes (opciones.zel, line 1)"},
        {"vehicle count below 8", "opciones.zel", "5\r\n7\r\n", "Defensa",
         "Too few vehicle shapes (opciones.zel, line 2)"},
        {"no kills needed", "modos.zel", "Defensa\r\n1,1,1,0,0,0,0,0,0,0,0,90\r\n0\r\n", "Defensa",
         "Bad kill count (modos.zel, line 3)"},
        {"negative kills", "modos.zel", "x\r\nDefensa\r\n1,1,1,0,0,0,0,0,0,0,0,90,-2\r\n", "Defensa",
         "Bad kill count (modos.zel, line 3)"},
        {"target shape past the table", "modos.zel", "Defensa\r\n1,10,1,0,0,0,0,0,0,0,0,90,1\r\n", "Defensa",
         "Shape index out of range (modos.zel, line 2)"},
        {"object shape below 0", "modos.zel",
         "Defensa\r\n1\r\n1\r\n1\r\n0\r\n0\r\n0\r\n0\r\n-1\r\n0\r\n0\r\n0\r\n90\r\n3\r\n", "Defensa",
         "Shape index out of range (modos.zel, line 9)"},
        {"shape rounding past the table", "modos.zel", "Defensa\r\n1,1,1,0,0,0,0,0,0,9.6,0,90,1\r\n",
         "Defensa", "Shape index out of range (modos.zel, line 2)"},
    };
    for (const FailureCase& c : cases) {
        // A fresh copy for each case, or a file removed by one would be missing in the next.
        DataCopy data;
        if (c.file[0] != '\0') {
            if (c.contents == nullptr)
                fs::remove(data.dir.path() / c.file);
            else
                data.dir.write(c.file, c.contents);
        }
        // A load that succeeds gives an empty report, which matches no case and so fails the
        // comparison.
        const std::string report = failure(data.dir.path(), c.mission);
        const std::string expected = c.report;
        // Both sides are cut to the length before the star. substr accepts a length past the end,
        // so a report that is too short compares unequal rather than throwing.
        if (expected.back() == '*')
            EXPECT_EQ(report.substr(0, expected.size() - 1), expected.substr(0, expected.size() - 1))
                << c.what;
        else
            EXPECT_EQ(report, expected) << c.what;
    }
}

TEST_F(MissionData, IndicesAtTheEdgesOfTheTableAreAccepted) {
    // Shape numbers are rounded before their range is checked, unlike the counts in opciones.zel,
    // which are refused when they are not whole.
    DataCopy data;
    // 9.4 rounds to 9 (vehicleCount), -0.4 to 0, 8.5 to 8 (halves to even).
    data.dir.write("modos.zel", "Defensa\r\n9.4,-0.4,8.5,9,0,0,0,0,0,0,0,90,1\r\n");
    // Only acceptance is checked here, not the rounded numbers in the state.
    EXPECT_EQ(failure(data.dir.path(), "Defensa"), "");
}

}  // namespace

namespace {

using WorkbenchRun = testsupport::ProgramRun;

WorkbenchRun runWorkbench(const std::string& arguments) {
    return testsupport::runBuiltProgram("marvolantica-shapes", arguments);
}

// The arguments are joined into one command text, so a blank in a folder's name must not split its
// path in two.
std::string quoted(const fs::path& path) { return testsupport::shellQuoted(path); }

TEST(ShapeWorkbench, OurDataPassTheCheck) {
    // The problem cases below start from this same data, so this check passing is what lets their
    // reports be put down to the line they replace.
    const WorkbenchRun run = runWorkbench("check " + quoted(testsupport::sourcePath("data")));
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("all well"), std::string::npos) << run.output;
}

// Draws one line ten pixels long, then fills forty times from a point below it. A single line
// encloses nothing, so a fill in colour 4 bounded by colour 7 can spread over the page. The text
// is only 19 + 40 * 4 = 179 characters long: its cost lies in the drawing, not in its length.
std::string fortyOpenFills() {
    std::string text = "S4C7BM-5,0R10BM-5,5";
    for (int i = 0; i < 40; ++i) text += "P4,7";
    return text;
}
// The case table holds bare pointers, so the text needs an owner that lives as long as they are
// used; c_str() of a temporary would dangle.
const std::string kFortyOpenFillsText = fortyOpenFills();
// Must stay below the string it points into: within one file such constants are initialised from
// top to bottom.
const char* const kFortyOpenFills = kFortyOpenFillsText.c_str();

TEST(ShapeWorkbench, CheckReportsEachProblemWithItsFileAndLine) {
    struct Case {
        const char* what;
        const char* file;
        // 0 marks the case that renames a mission instead of replacing a line.
        int line;  // the line replaced (1-based)
        const char* replacement;
        const char* expected;
    };
    // A shape that sets no colour (C) or scale (S) takes over what the drawing before it left,
    // which is why those two cases look different. The vessel that is too long runs from 40 above
    // its anchor to 40 below: BU40 moves up without drawing, then D80 draws down.
    const Case cases[] = {
        // The box is open on its left: the fill runs out over the sky.
        {"open outline", "vehic.zel", 3, "S4C7BM-5,-5R10D10L10BM+3,-3P4,7",
         "DIR/vehic.zel, line 3: fill leaks"},
        {"bad command", "escenari.zel", 6, "C7R10Q", "DIR/escenari.zel, line 6: Illegal function call"},
        {"no colour of its own", "vehic.zel", 2, "S4BM-5,0R10", "DIR/vehic.zel, line 2: looks different"},
        {"no scale of its own", "vehic.zel", 5, "C7BM-5,0R10", "DIR/vehic.zel, line 5: looks different"},
        {"vessel too long", "vehic.zel", 1, "S4C7BU40D80", "DIR/vehic.zel, line 1: vessel reaches too far"},
        {"mission missing", "modos.zel", 0, "", "Patrullaje: Input past end of file (DIR/modos.zel"},
        {"count too small", "opciones.zel", 1, "3,12", "Too few scenery shapes (DIR/opciones.zel, line 1)"},
        // Forty fills of the whole open page in one line: judged by the pixels stepped over.
        {"costly fills", "vehic.zel", 4, kFortyOpenFills, "DIR/vehic.zel, line 4: too costly to draw"},
    };
    for (const Case& c : cases) {
        TempDirectory dir;
        for (const char* name : {"modos.zel", "opciones.zel", "escenari.zel", "vehic.zel"}) {
            std::string text = testsupport::readFile(testsupport::sourcePath("data") / name);
            if (std::string(name) == c.file) {
                // The loop ends because the shorter name no longer matches the text searched for.
                // The 10 is the length of "Patrullaje", so the line end after it stays.
                if (c.line == 0) {
                    // Renames every record of the mission so that none is found.
                    for (std::size_t at; (at = text.find("Patrullaje\r\n")) != std::string::npos;)
                        text.replace(at, 10, "Patrulla");
                } else {
                    std::size_t start = 0;
                    for (int l = 1; l < c.line; ++l) start = text.find("\r\n", start) + 2;
                    // The line's CR LF is kept, so the lines after it keep their numbers.
                    text.replace(start, text.find("\r\n", start) - start, c.replacement);
                }
            }
            dir.write(name, text);
        }
        const WorkbenchRun run = runWorkbench("check " + quoted(dir.path()));
        // Status 1 means that the check ran and found a problem; a wrong call gives 2.
        EXPECT_EQ(run.status, 1) << c.what << "\n" << run.output;
        // Each file is named with its folder, as the game names data it reads from a folder.
        std::string expected = c.expected;
        // The folder's name is known only at run time, so DIR holds its place. Each expected text
        // must contain it: without it find() gives npos and replace() throws.
        expected.replace(expected.find("DIR"), 3, dir.path().string());
        EXPECT_NE(run.output.find(expected), std::string::npos) << c.what << "\n" << run.output;
    }
}

TEST(ShapeWorkbench, SheetWritesAPngAndUsageErrorsExitWithTwo) {
    TempDirectory out;
    const fs::path png = out.path() / "sheet.png";
    const WorkbenchRun run =
        runWorkbench("sheet " + quoted(testsupport::sourcePath("data")) + " --out " + quoted(png));
    EXPECT_EQ(run.status, 0) << run.output;
    const std::string image = testsupport::readFile(png);
    // The eight bytes that open every PNG file.
    EXPECT_EQ(image.substr(0, 8), "\x89PNG\r\n\x1a\n");
    // Stretched to 4:3, every 350 rows of the screen become 480.
    const fs::path tall = out.path() / "tall.png";
    EXPECT_EQ(runWorkbench("sheet " + quoted(testsupport::sourcePath("data")) + " --out " + quoted(tall) +
                           " --stretch")
                  .status,
              0);
    // In a PNG the height is the big-endian number in bytes 20 to 23, after the signature (8), the
    // first chunk's length and type (4 + 4) and the width (4). The casts to unsigned char keep
    // bytes above 127 from turning negative.
    auto heightOf = [](const std::string& bytes) {
        return bytes.size() < 24
                   ? 0u
                   : (static_cast<unsigned char>(bytes[20]) << 24 |
                      static_cast<unsigned char>(bytes[21]) << 16 |
                      static_cast<unsigned char>(bytes[22]) << 8 | static_cast<unsigned char>(bytes[23]));
    };
    // In whole numbers the multiplication has to come first: 700 rows give 960, whereas 480 / 350
    // alone would be 1.
    EXPECT_EQ(heightOf(testsupport::readFile(tall)), heightOf(image) * 480 / 350);
    // Status 2 takes in a missing or unknown command, too many or too few arguments, an option the
    // command does not have, and a folder that does not exist.
    for (const char* arguments :
         {"", "sheet", "draw", "check a b", "sheet --out", "check --stretch", "check /no/such/directory"})
        EXPECT_EQ(runWorkbench(arguments).status, 2) << arguments;

    // A write that fails part way (here a size limit) says why, in the workbench's words only (no
    // bare "libpng error: Write Error"), and leaves nothing behind.
    const fs::path err = out.path() / "err.txt";
    // The limit is set in the shell that runs this command, so it binds the workbench started
    // there and not the test. It binds err.txt as well, whose one line stays well below it.
    const int status = testsupport::shellStatus(
        "ulimit -f 8; " +
        testsupport::hermeticCommand(
            "marvolantica-shapes",
            "sheet " + quoted(testsupport::sourcePath("data")) + " --out " + quoted(out.path() / "big.png")) +
        " >/dev/null 2>" + quoted(err));
    // Writing past the limit also raises SIGXFSZ, which by default kills the process; status 1
    // shows that the program lived on to report the failure.
    EXPECT_EQ(status, 1);
    const std::string said = testsupport::readFile(err);
    // The whole text is compared, so one extra line from a library would fail it.
    EXPECT_EQ(said, "marvolantica-shapes: cannot write the sheet: " + (out.path() / "big.png").string() +
                        ": File too large\n");
    // The folder still holds the earlier sheets and err.txt, so names are checked rather than
    // emptiness. The prefix .big catches a temporary file left beside the target.
    for (const auto& entry : fs::directory_iterator(out.path()))
        EXPECT_TRUE(entry.path().filename() != "big.png" &&
                    !entry.path().filename().string().starts_with(".big"))
            << entry.path();
    // A device is no place for a sheet, and a folder is named as a folder.
    EXPECT_NE(runWorkbench("sheet " + quoted(testsupport::sourcePath("data")) + " --out /dev/null")
                  .output.find("/dev/null: is a device, not a regular file; nothing was written"),
              std::string::npos);
    // This path exists but is a regular file, so the message has to tell a wrong kind of path from
    // a missing one.
    EXPECT_NE(runWorkbench("check /etc/passwd").output.find("/etc/passwd is not a folder"),
              std::string::npos);
}

}  // namespace
