// Stored screens: every script in tests/golden/scripts runs the built marvolantica-headless on a
// copy of our data, and every picture and text dump it writes must equal the stored one in
// tests/golden/expected/<script>/. scripts/update-goldens.sh makes them anew after an intended
// change of what the player sees.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/headless_fixture.h"
#include "support/stored_screens.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> scriptNames() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(testsupport::sourcePath("tests/golden/scripts")))
        if (entry.path().extension() == ".script") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

class GoldenScreens : public ::testing::TestWithParam<std::string> {};

TEST_P(GoldenScreens, MatchTheStoredOnes) {
    const std::string name = GetParam();
    const fs::path script = testsupport::sourcePath("tests/golden/scripts/" + name + ".script");
    const fs::path expected = testsupport::sourcePath("tests/golden/expected/" + name);
    ASSERT_TRUE(fs::is_directory(expected))
        << name << ": no stored screens in " << expected << "; make them with scripts/update-goldens.sh";

    // The data files are copied into a folder of their own, where the script's pictures land.
    testsupport::TempDirectory run;
    const fs::path data = testsupport::sourcePath("data");
    for (const auto& entry : fs::directory_iterator(data))
        fs::copy_file(entry.path(), run.path() / entry.path().filename());
    const testsupport::ProgramRun result = [&] {
        testsupport::ScopedWorkingDirectory inRun(run.path());
        return testsupport::runBuiltProgram("marvolantica-headless",
                                            "--script " + testsupport::shellQuoted(script));
    }();
    ASSERT_EQ(result.status, 0) << name << ": " << result.output;
    for (const auto& entry : fs::directory_iterator(data)) fs::remove(run.path() / entry.path().filename());

    const fs::path failures = testsupport::failureFolder(name);
    fs::remove_all(failures);
    const std::string problems = testsupport::compareFolders(name, expected, run.path(), failures);
    EXPECT_TRUE(problems.empty()) << problems;
}

INSTANTIATE_TEST_SUITE_P(Scripts, GoldenScreens, ::testing::ValuesIn(scriptNames()),
                         [](const ::testing::TestParamInfo<std::string>& script) { return script.param; });

}  // namespace
