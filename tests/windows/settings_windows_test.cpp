// Saving the settings on Windows: the folder is made, the lock file beside it lets the save
// through, a file the player made read-only (its attribute) is left as it is, and a name with
// letters outside ASCII is written and named in UTF-8.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "hosts/window/settings.h"
#include "platform/paths.h"
#include "support/headless_fixture.h"

namespace {

TEST(WindowsSettings, SavedIntoANewFolderAndReadBack) {
    const testsupport::TempDirectory dir;
    const auto file = dir.path() / platform::pathFromUtf8("Łukasz ñ") / "marvolantica.ini";
    std::string error;
    ASSERT_TRUE(hosts::saveSetting(file, "window", "size", "3", error)) << error;
    std::vector<std::string> warnings;
    EXPECT_EQ(hosts::loadSettings(file, warnings).scale, 3);
    EXPECT_TRUE(warnings.empty());
    // A second save takes the lock again: the first let go of it.
    ASSERT_TRUE(hosts::saveSetting(file, "window", "size", "2", error)) << error;
    EXPECT_EQ(hosts::loadSettings(file, warnings).scale, 2);
}

TEST(WindowsSettings, AReadOnlyFileIsLeftAsItIs) {
    const testsupport::TempDirectory dir;
    const auto file = dir.path() / platform::pathFromUtf8("ñ.ini");
    std::string error;
    ASSERT_TRUE(hosts::saveSetting(file, "window", "size", "3", error)) << error;
    ASSERT_TRUE(SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_FALSE(hosts::saveSetting(file, "window", "size", "4", error));
    EXPECT_EQ(error, platform::utf8FromPath(file) + " is read-only, so it is left as it is");
    SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
    std::vector<std::string> warnings;
    EXPECT_EQ(hosts::loadSettings(file, warnings).scale, 3);
}

}  // namespace
