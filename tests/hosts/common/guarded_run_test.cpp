// How every program ends: what the game threw becomes an exit status, a report for the player's
// screen and a line for standard error, the same in every host.
#include "hosts/common/guarded_run.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>

#include "platform/errors.h"

namespace {

using namespace hosts;

TEST(GuardedRun, EachWayTheGameEndsBecomesAStatusAndItsWords) {
    struct Case {
        const char* what;
        std::function<void()> game;
        RunEnd end;
    } cases[] = {
        {"returns", [] {}, {0, "", ""}},
        {"ends the program", [] { platform::endProgram(); }, {0, "", ""}},
        {"ends with a status", [] { throw platform::ProgramExit{3}; }, {3, "", ""}},
        {"a run-time error",
         [] {
             platform::raiseError("Input past end of file", {"vehic.zel", 3});
         },
         {1, "Input past end of file (vehic.zel, line 3)", "Input past end of file (vehic.zel, line 3)"}},
        {"out of memory", [] { throw std::bad_alloc(); }, {1, "Out of memory", "prog: Out of memory"}},
        {"anything else",
         [] { throw std::logic_error("oops"); },
         {1, "Internal error: oops", "prog: Internal error: oops"}},
    };
    const DataSearch inCurrentFolder{{}, ""};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RunEnd end = runGuarded(c.game, inCurrentFolder, "prog");
        EXPECT_EQ(end.status, c.end.status);
        EXPECT_EQ(end.report, c.end.report);
        EXPECT_EQ(end.message, c.end.message);
    }
}

TEST(GuardedRun, MissingDataNamesTheFoldersSearched) {
    const DataSearch none{{"/here", "/usr/share/games/marvolantica"}, std::nullopt};
    const RunEnd end = runGuarded(
        [] {
            platform::raiseError("File not found", {"modos.zel", 0});
        },
        none, "prog");
    EXPECT_EQ(end.status, 1);
    EXPECT_EQ(end.report,
              "File not found (modos.zel)\nSe buscaron los archivos de datos en: /here, "
              "/usr/share/games/marvolantica");
    EXPECT_EQ(end.message, end.report);
}

// A host's own ways out (a script's error, the page's restart) are the host's to tell.
TEST(GuardedRun, WhatAHostThrowsOfItsOwnPassesThrough) {
    struct Restart {};
    EXPECT_THROW(runGuarded([] { throw Restart{}; }, DataSearch{{}, ""}, "prog"), Restart);
}

}  // namespace
