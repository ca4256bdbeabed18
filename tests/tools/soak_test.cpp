// The soak's verdict on leaks, shown to catch one: a block a battle left live on purpose.
#include <gtest/gtest.h>

#include <string>

#include "support/headless_fixture.h"

namespace {

TEST(Soak, ALeakOfOneSmallBlockABattleFailsIt) {
    testsupport::ScopedWorkingDirectory data(testsupport::sourcePath("data"));
    // The fewest frames: the soak still plays its 24 battles, every ending among them.
    const testsupport::ProgramRun run =
        testsupport::runBuiltProgram("marvolantica-soak", "--frames 1 --seed 3 --leak-one-block-a-battle");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("live memory grew from battle 1 to battle 21"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("soak FAILED"), std::string::npos) << run.output;
    // Everything else about the run was as usual: the leak alone failed it.
    EXPECT_NE(run.output.find("battles 24,"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("sunk 0,"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("captured 0,"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("complete 0\n"), std::string::npos) << run.output;
}

}  // namespace
