// The screen a host shows when the game ended with an error: the report's lines, each broken at
// the screen's width, then the host's last line two rows below.
#include <gtest/gtest.h>

#include <string>

#include "platform/errors.h"
#include "platform/screen.h"
#include "support/headless_fixture.h"

namespace {

class ErrorScreen : public testsupport::HeadlessTest {};

// On a row of blanks alone find_last_not_of returns npos, and npos + 1 wraps to 0, so the whole
// row is erased and compares equal to "".
std::string trimmed(std::string row) {
    row.erase(row.find_last_not_of(' ') + 1);
    return row;
}

TEST_F(ErrorScreen, EachLineOfTheReportInRowsOfTheScreensWidth) {
    // A hundred characters on an 80-column screen must give a row of 80 and a row of 20.
    const std::string longLine(100, 'x');
    struct Case {
        std::string report;
        std::vector<std::string> rows;  // from row 2
    } cases[] = {
        {"File not found (modos.zel)",
         {"File not found (modos.zel)", "", "Presione una tecla para terminar."}},
        {"File not found (modos.zel)\nSearched for the data files in: /a, /b",
         {"File not found (modos.zel)", "Searched for the data files in: /a, /b", "",
          "Presione una tecla para terminar."}},
        {longLine + "\nNext",
         {std::string(80, 'x'), std::string(20, 'x'), "Next", "", "Presione una tecla para terminar."}},
        {"Ñandú", {"Ñandú", "", "Presione una tecla para terminar."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report);
        platform::drawErrorScreen(c.report, "Presione una tecla para terminar.");
        EXPECT_EQ(platform::display().mode, platform::ScreenMode::Text);
        EXPECT_EQ(trimmed(testsupport::textRow(1)), "");
        for (std::size_t i = 0; i < c.rows.size(); ++i)
            EXPECT_EQ(trimmed(testsupport::textRow(static_cast<int>(i) + 2)), c.rows[i]) << "row " << i + 2;
        const platform::TextCell& report = platform::textOnDisplay()[80];  // row 2, column 1
        EXPECT_EQ(report.foreground, 15);
        // The last expected row is screen row size + 1, whose first cell has the zero-based index
        // size * 80. With three expected rows that is row 4, cell 240. Its colour, 7, sets the
        // host's line apart from the report's 15.
        const platform::TextCell& last =
            platform::textOnDisplay()[static_cast<std::size_t>(c.rows.size()) * 80];
        EXPECT_EQ(last.foreground, 7);
    }
}

TEST_F(ErrorScreen, AReportTooLongForTheScreenStopsAboveTheLastLine) {
    std::string report;
    for (int i = 1; i <= 30; ++i) report += "line " + std::to_string(i) + "\n";
    platform::drawErrorScreen(report, "end");
    EXPECT_EQ(trimmed(testsupport::textRow(20)), "line 19");
    EXPECT_EQ(trimmed(testsupport::textRow(21)), "");
    EXPECT_EQ(trimmed(testsupport::textRow(22)), "end");
}

}  // namespace
