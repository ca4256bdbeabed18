// The scenery turns with the view and a fill seeded off the screen does nothing, so the workbench
// must tell a silhouette seeded once from one seeded wherever it can be seen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/headless_fixture.h"

namespace {

namespace fs = std::filesystem;

using CheckRun = testsupport::ProgramRun;

CheckRun check(const fs::path& dir) {
    return testsupport::runBuiltProgram("marvolantica-shapes", "check " + testsupport::shellQuoted(dir));
}

// Our data with the first part of the city (line 2 of the scenery file) replaced.
fs::path cityWith(const testsupport::TempDirectory& dir, const std::string& firstPart) {
    for (const char* name : {"modos.zel", "opciones.zel", "escenari.zel", "vehic.zel"}) {
        std::string text = testsupport::readFile(testsupport::sourcePath("data") / name);
        if (std::string(name) == "escenari.zel") {
            const std::size_t start = text.find("\r\n") + 2;
            text.replace(start, text.find("\r\n", start) - start, firstPart);
        }
        dir.write(name, text);
    }
    return dir.path();
}

TEST(SceneryFill, CheckFindsSilhouettesLeftBareWhileTheViewTurns) {
    // A block 500 pixels wide to the left of the anchor, outlined in its fill colour.
    const std::string block = "C8C8U30L500D30R500";
    struct Case {
        const char* what;
        std::string part;
        int status;
        const char* expected;
    };
    const Case cases[] = {
        // Bare as soon as the anchor leaves the screen to the left, with half the block in view.
        {"one seed by the anchor", block + "BM-5,-3P8,8BM+5,3", 1,
         "escenari.zel, line 2 and line 6: part of the scenery shows unfilled (Ciudad"},
        // The fill colour stands for the border too, so the second seed on screen stops at once.
        {"a seed by either end", block + "BM-5,-3P8,8BM-490,0P8,8BM+495,3", 0, "all well"},
        // Lit windows drawn before the fill would split it; drawn after, they change nothing.
        {"details after the fills",
         block + "BM-5,-3P8,8BM-490,0P8,8BM+495,3C14BM-20,-20R2BM-400,0R2BM+418,20", 0, "all well"},
    };
    for (const Case& c : cases) {
        testsupport::TempDirectory dir;
        const CheckRun run = check(cityWith(dir, c.part));
        EXPECT_EQ(run.status, c.status) << c.what << "\n" << run.output;
        EXPECT_NE(run.output.find(c.expected), std::string::npos) << c.what << "\n" << run.output;
    }
}

}  // namespace
