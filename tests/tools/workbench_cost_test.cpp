// The workbench's check of a file padded with costly lines costs a bounded count of drawing work:
// each such line is drawn only until it passes the limit, and once.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/drawing.h"
#include "support/headless_fixture.h"
#include "workbench.h"
#include "world/shape_cost.h"

namespace {

namespace fs = std::filesystem;

using WorkbenchCost = testsupport::HeadlessTest;

// `text` with its line `line` (1-based, CR LF ends) replaced.
std::string withLine(std::string text, int line, const std::string& replacement) {
    std::size_t start = 0;
    for (int l = 1; l < line; ++l) start = text.find("\r\n", start) + 2;
    return text.replace(start, text.find("\r\n", start) - start, replacement);
}

// The drawing work of `marvolantica-shapes check` on `dir`, and its exit status.
std::pair<std::uint64_t, int> checkWork(const fs::path& dir) {
    const fs::path here = fs::current_path();
    const std::uint64_t before = platform::drawingWork();
    const int status = workbench::runCheck(dir);
    fs::current_path(here);
    return {platform::drawingWork() - before, status};
}

TEST_F(WorkbenchCost, ALineTooCostlyIsDrawnUntilItPassesTheLimitOnce) {
    const auto [usual, usualStatus] = checkWork(testsupport::sourcePath("data"));
    ASSERT_EQ(usualStatus, 0);

    // A vessel and a scenery part, each of the longest length, of fills that cover the open page:
    // drawn to their end, every drawing of them took a second, and the check minutes.
    std::string fills = "c7bm-5,0r10bm-5,5";
    while (fills.size() + 4 <= 32767) fills += "p4,7";
    testsupport::TempDirectory dir;
    for (const char* name : {"modos.zel", "opciones.zel", "escenari.zel", "vehic.zel"}) {
        std::string text = testsupport::readFile(testsupport::sourcePath("data") / name);
        if (std::string(name) == "vehic.zel") text = withLine(text, 10, fills);
        if (std::string(name) == "escenari.zel") text = withLine(text, 7, fills);
        dir.write(name, text);
    }
    const auto [padded, paddedStatus] = checkWork(dir.path());
    EXPECT_EQ(paddedStatus, 1);
    // Once a line, a little past the limit, for each way of measuring it: about what the check of
    // our own data costs, where before every one of its hundreds of drawings of such a line ran
    // to its end.
    EXPECT_LT(padded, usual + 40 * world::kMaxLineWork) << "usual check: " << usual;
}

}  // namespace
