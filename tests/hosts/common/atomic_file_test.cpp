// Files the hosts write: complete or not there, an old file kept when a write fails.
#include "hosts/common/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "hosts/common/png_writer.h"
#include "support/headless_fixture.h"

namespace {

std::string contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> namesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// Runs `write` in a child process whose files may grow to `limit` bytes, as a nearly full disk
// would allow; true when it reported failure.
bool failsUnderSizeLimit(rlim_t limit, const std::function<bool(std::string&)>& write) {
    const pid_t child = fork();
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit size{limit, limit};
        setrlimit(RLIMIT_FSIZE, &size);
        std::string error;
        _exit(write(error) ? 0 : error.empty() ? 2 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 1;
}

TEST(AtomicFile, WritesReplaceWholeOrNotAtAll) {
    testsupport::TempDirectory dir;
    const auto path = dir.path() / "dump.txt";
    std::string error;
    ASSERT_TRUE(hosts::writeFileAtomically(path, "first", error)) << error;
    ASSERT_TRUE(hosts::writeFileAtomically(path, std::string(100000, 'x'), error)) << error;
    EXPECT_EQ(contents(path), std::string(100000, 'x'));
    ASSERT_TRUE(hosts::writeFileAtomically(path, "", error)) << error;
    EXPECT_EQ(contents(path), "");

    dir.write("kept.txt", "the old text");
    EXPECT_TRUE(failsUnderSizeLimit(4096, [&](std::string& e) {
        return hosts::writeFileAtomically(dir.path() / "kept.txt", std::string(100000, 'y'), e);
    }));
    EXPECT_EQ(contents(dir.path() / "kept.txt"), "the old text");
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"dump.txt", "kept.txt"}));

    EXPECT_FALSE(hosts::writeFileAtomically(dir.path() / "no" / "such.txt", "x", error));
    EXPECT_NE(error.find("no/such.txt: No such file or directory"), std::string::npos) << error;
}

TEST(AtomicFile, APictureCutShortLeavesTheOldOne) {
    testsupport::TempDirectory dir;
    dir.write("shot.png", "the old picture");
    std::vector<std::uint8_t> row(640);
    for (std::size_t x = 0; x < row.size(); ++x) row[x] = static_cast<std::uint8_t>((x * 7 + x / 3) % 16);
    const auto rows = [&row](int y) {
        std::rotate(row.begin(), row.begin() + y % 5 + 1, row.end());  // poorly compressible
        return row.data();
    };
    EXPECT_TRUE(failsUnderSizeLimit(2048, [&](std::string& e) {
        return hosts::writeIndexedPngFile(dir.path() / "shot.png", 640, 350, rows, e);
    }));
    EXPECT_EQ(contents(dir.path() / "shot.png"), "the old picture");
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"shot.png"});
    std::string error;
    ASSERT_TRUE(hosts::writeIndexedPngFile(dir.path() / "shot.png", 640, 350, rows, error)) << error;
    EXPECT_EQ(contents(dir.path() / "shot.png").substr(1, 3), "PNG");
}

TEST(AtomicFile, CommitWithoutReplacingKeepsAnExistingFile) {
    testsupport::TempDirectory dir;
    dir.write("taken", "someone's file");
    hosts::PendingFile file;
    std::string error;
    ASSERT_TRUE(file.open(dir.path() / "taken", error)) << error;
    std::fputs("new", file.stream());
    bool exists = false;
    EXPECT_FALSE(file.commit(hosts::PendingFile::Replace::No, error, {}, &exists));
    EXPECT_TRUE(exists);
    EXPECT_EQ(contents(dir.path() / "taken"), "someone's file");
    // The written file waits under its temporary name for another one.
    ASSERT_TRUE(file.commit(hosts::PendingFile::Replace::No, error, dir.path() / "free", &exists)) << error;
    EXPECT_EQ(contents(dir.path() / "free"), "new");
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"free", "taken"}));

    // Dropped without a commit, nothing is left.
    {
        hosts::PendingFile dropped;
        ASSERT_TRUE(dropped.open(dir.path() / "never", error)) << error;
        std::fputs("lost", dropped.stream());
    }
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"free", "taken"}));
}

}  // namespace
