// Files the hosts write: complete or not there, an old file kept when a write fails.
#include "hosts/common/atomic_file.h"

#include <gtest/gtest.h>
#ifdef _WIN32
#include <windows.h>
#else
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "hosts/common/atomic_file_os.h"
#include "hosts/common/png_writer.h"
#include "platform/paths.h"
#include "support/headless_fixture.h"

namespace {

std::vector<std::string> namesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(platform::utf8FromPath(entry.path().filename()));
    std::sort(names.begin(), names.end());
    return names;
}

// Most of these tests set up what they need with POSIX calls (size limits, forks, a small file
// system, named pipes, sockets, device nodes); the Windows suite runs the rest, and checks its
// refusals on the program.
#ifndef _WIN32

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
    EXPECT_EQ(testsupport::readFile(path), std::string(100000, 'x'));
    ASSERT_TRUE(hosts::writeFileAtomically(path, "", error)) << error;
    EXPECT_EQ(testsupport::readFile(path), "");

    dir.write("kept.txt", "the old text");
    EXPECT_TRUE(failsUnderSizeLimit(4096, [&](std::string& e) {
        return hosts::writeFileAtomically(dir.path() / "kept.txt", std::string(100000, 'y'), e);
    }));
    EXPECT_EQ(testsupport::readFile(dir.path() / "kept.txt"), "the old text");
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
    EXPECT_EQ(testsupport::readFile(dir.path() / "shot.png"), "the old picture");
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"shot.png"});
    std::string error;
    ASSERT_TRUE(hosts::writeIndexedPngFile(dir.path() / "shot.png", 640, 350, rows, error)) << error;
    EXPECT_EQ(testsupport::readFile(dir.path() / "shot.png").substr(1, 3), "PNG");
}

#endif  // _WIN32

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
    EXPECT_EQ(testsupport::readFile(dir.path() / "taken"), "someone's file");
    // The written file waits under its temporary name for another one.
    ASSERT_TRUE(file.commit(hosts::PendingFile::Replace::No, error, dir.path() / "free", &exists)) << error;
    EXPECT_EQ(testsupport::readFile(dir.path() / "free"), "new");
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"free", "taken"}));

    // Dropped without a commit, nothing is left.
    {
        hosts::PendingFile dropped;
        ASSERT_TRUE(dropped.open(dir.path() / "never", error)) << error;
        std::fputs("lost", dropped.stream());
    }
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"free", "taken"}));
}

// A folder on another file system than `from`, which a rename from there refuses (EXDEV), for the
// life of a test: under /dev/shm, a tmpfs on nearly every Linux, which Wine shows the Windows
// suite as Z:\dev\shm. Not there where there is none.
class FolderElsewhere {
public:
    explicit FolderElsewhere(const std::filesystem::path& from) {
        std::error_code ec;
        const std::filesystem::path shm = sharedMemory();
        if (shm.empty() || !std::filesystem::is_directory(shm, ec)) return;
        try {
            folder_.emplace(shm);
        } catch (const std::exception&) {
            return;  // not ours to write in
        }
        const std::filesystem::path probe = from / "probe";
        std::ofstream(probe) << "probe";
        const int code = hosts::os::moveWithoutReplacing(probe, folder_->path() / "probe");
        std::filesystem::remove(probe, ec);
        std::filesystem::remove(folder_->path() / "probe", ec);
        if (code != EXDEV) folder_.reset();
    }
    explicit operator bool() const { return folder_.has_value(); }
    const std::filesystem::path& path() const { return folder_->path(); }

private:
    static std::filesystem::path sharedMemory() {
#ifdef _WIN32
        // Only Wine has it, as its drive Z: (the Linux root).
        const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
        return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr ? "Z:\\dev\\shm" : "";
#else
        return "/dev/shm";
#endif
    }
    std::optional<testsupport::TempDirectory> folder_;
};

// What was written is kept under the name asked for, else the first after it that replaces
// nothing (a copy where that is on another file system); where no name will do, beside the file
// it was meant for, else under its temporary name. What holds something is never deleted.
TEST(AtomicFile, ASalvageKeepsWhatWasWritten) {
    enum class Folder { Same, Missing, Elsewhere };
    struct Case {
        const char* what;
        std::string bytes;
        int taken;          // names there already: NAME, NAME-1 ...
        Folder asked;       // where NAME is
        Folder keptIn;      // where it is kept
        const char* kept;   // its name then; "" for its temporary name, nullptr for none
        std::string error;  // after NAME in the error; empty when there is none
    };
    const std::string recorded = [] {
        std::string lines;
        for (int i = 0; i < 2000; ++i) lines += "frame " + std::to_string(i) + "\n";
        return lines;
    }();
    const Case cases[] = {
        {"a free name", recorded, 0, Folder::Same, Folder::Same, "rec.txt.part", ""},
        {"the name taken", recorded, 1, Folder::Same, Folder::Same, "rec.txt.part-1", ""},
        {"on another file system: copied", recorded, 0, Folder::Elsewhere, Folder::Elsewhere, "rec.txt.part",
         ""},
        {"taken there too", recorded, 2, Folder::Elsewhere, Folder::Elsewhere, "rec.txt.part-2", ""},
        {"its folder not there: beside the file", recorded, 0, Folder::Missing, Folder::Same, "rec.txt.part",
         std::string(": ") + std::strerror(ENOENT)},
        {"every name taken: as it is", recorded, 1000, Folder::Same, Folder::Same, "", ": no free name"},
        {"nothing written: nothing kept", "", 0, Folder::Same, Folder::Same, nullptr,
         ": nothing was written"},
    };
    std::vector<std::string> skipped;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDirectory dir;
        const FolderElsewhere elsewhere(dir.path());
        if ((c.asked == Folder::Elsewhere || c.keptIn == Folder::Elsewhere) && !elsewhere) {
            skipped.push_back(c.what);
            continue;
        }
        const auto folder = [&](Folder f) {
            return f == Folder::Elsewhere ? elsewhere.path()
                   : f == Folder::Missing ? dir.path() / "gone"
                                          : dir.path();
        };
        const std::filesystem::path name = folder(c.asked) / "rec.txt.part";
        std::vector<std::string> taken;
        for (int n = 0; n < c.taken; ++n) {
            taken.push_back(n == 0 ? "rec.txt.part" : "rec.txt.part-" + std::to_string(n));
            std::ofstream(folder(c.asked) / taken.back()) << "taken " << n;
        }
        hosts::PendingFile file;
        std::string error;
        if (!file.open(dir.path() / "rec.txt", error)) {
            ADD_FAILURE() << error;
            continue;
        }
        std::fwrite(c.bytes.data(), 1, c.bytes.size(), file.stream());
        const auto kept = file.salvage(name, error);
        EXPECT_EQ(error, c.error.empty() ? "" : platform::utf8FromPath(name) + c.error);

        std::vector<std::string> expected[2];  // in the folder of the file, and elsewhere
        const int asked = c.asked == Folder::Elsewhere ? 1 : 0;
        expected[asked] = taken;
        if (c.kept == nullptr) {
            EXPECT_FALSE(kept);
        } else if (!kept) {
            ADD_FAILURE() << "nothing was kept";
        } else {
            EXPECT_EQ(kept->parent_path(), folder(c.keptIn));
            const std::string keptName = platform::utf8FromPath(kept->filename());
            if (*c.kept != '\0')
                EXPECT_EQ(keptName, c.kept);
            else
                EXPECT_EQ(keptName.rfind(".rec.txt.tmp-", 0), 0u) << keptName;
            EXPECT_EQ(testsupport::readFile(*kept), c.bytes);
            expected[c.keptIn == Folder::Elsewhere ? 1 : 0].push_back(keptName);
        }
        for (int n = 0; n < c.taken; ++n)
            EXPECT_EQ(testsupport::readFile(folder(c.asked) / taken[static_cast<std::size_t>(n)]),
                      "taken " + std::to_string(n));
        for (auto& names : expected) std::sort(names.begin(), names.end());
        EXPECT_EQ(namesIn(dir.path()), expected[0]);
        if (elsewhere) {
            EXPECT_EQ(namesIn(elsewhere.path()), expected[1]);
        }
    }
    if (!skipped.empty())
        GTEST_SKIP() << "no other file system under /dev/shm for: " << skipped.front() << " ...";
}

// A copy never replaces what is at its name, and leaves nothing there when it fails; EEXIST tells
// the salvage to try the next name.
TEST(AtomicFile, ACopyReplacesNothing) {
    testsupport::TempDirectory dir;
    dir.write("part", "recorded");
    dir.write("taken", "someone's file");
    std::filesystem::create_directory(dir.path() / "folder");
    struct Case {
        const char* what;
        const char* from;
        const char* to;
        int code;  // -1: any failure
    };
    const Case cases[] = {
        {"to a free name", "part", "copy", 0},
        {"to a taken name", "part", "taken", EEXIST},
        {"to a folder", "part", "folder", EEXIST},
        {"from nothing", "none", "copy", ENOENT},
        {"from nothing to a taken name", "none", "taken", -1},
        {"into a folder not there", "part", "gone/copy", ENOENT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int code = hosts::os::copyWithoutReplacing(dir.path() / c.from, dir.path() / c.to);
        if (c.code == -1)
            EXPECT_NE(code, 0);
        else
            EXPECT_EQ(code, c.code) << std::strerror(code);
        EXPECT_EQ(testsupport::readFile(dir.path() / "part"), "recorded");
        EXPECT_EQ(testsupport::readFile(dir.path() / "taken"), "someone's file");
        EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "folder"));
        const std::vector<std::string> before = {"folder", "part", "taken"};
        if (code == 0) {
            EXPECT_EQ(testsupport::readFile(dir.path() / c.to), "recorded");
            std::filesystem::remove(dir.path() / c.to);
        }
        EXPECT_EQ(namesIn(dir.path()), before);
    }
}

#ifndef _WIN32

// A file whose writing failed part way keeps what was written under a name that replaces nothing.
TEST(AtomicFile, WhatWasWrittenBeforeAFailureCanBeKept) {
    testsupport::TempDirectory dir;
    dir.write("session.txt.part", "an older part");
    const pid_t child = fork();
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit size{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &size);
        hosts::PendingFile file;
        std::string error;
        if (!file.open(dir.path() / "session.txt", error)) _exit(3);
        const std::string line(100, 'x');
        for (int i = 0; i < 100; ++i) std::fputs(line.c_str(), file.stream());
        if (std::fflush(file.stream()) == 0) _exit(4);  // the limit must have been met
        const auto kept = file.salvage(dir.path() / "session.txt.part", error);
        _exit(kept && kept->filename() == "session.txt.part-1" ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(testsupport::readFile(dir.path() / "session.txt.part"), "an older part");
    EXPECT_EQ(testsupport::readFile(dir.path() / "session.txt.part-1"), std::string(4096, 'x'));
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"session.txt.part", "session.txt.part-1"}));

    // Nothing written: nothing kept.
    hosts::PendingFile empty;
    std::string error;
    ASSERT_TRUE(empty.open(dir.path() / "other.txt", error)) << error;
    EXPECT_FALSE(empty.salvage(dir.path() / "other.txt.part", error));
    EXPECT_EQ(namesIn(dir.path()).size(), 2u);
}

// A tmpfs of `kib` KiB mounted at `path` for the life of a test, where the test may mount one
// (as root); `why` says why not otherwise.
class SmallFileSystem {
public:
    SmallFileSystem(const std::filesystem::path& path, int kib) : path_(path) {
        std::filesystem::create_directories(path);
        const std::string options = "size=" + std::to_string(kib) + "k";
        if (::mount("tmpfs", path.c_str(), "tmpfs", 0, options.c_str()) == 0) {
            mounted_ = true;
        } else {
            why_ = std::string("mounting a small tmpfs needs root (CAP_SYS_ADMIN): ") + std::strerror(errno);
        }
    }
    ~SmallFileSystem() {
        if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    const std::string& why() const { return why_; }

private:
    std::filesystem::path path_;
    bool mounted_ = false;
    std::string why_;
};

// Fills `file` until the file system says it is full; what it took.
std::size_t fillUntilFull(hosts::PendingFile& file) {
    const std::string line(100, 'x');
    std::size_t written = 0;
    for (int i = 0; i < 10000; ++i) {
        if (std::fwrite(line.data(), 1, line.size(), file.stream()) != line.size() ||
            std::fflush(file.stream()) != 0)
            break;
        written += line.size();
    }
    return written;
}

// A recording through a link into a small file system that fills up: the part cannot be renamed
// to the name beside the link (another file system), so it is copied there; and where that
// cannot take it either, it goes beside the file it was meant for. Never deleted.
TEST(AtomicFile, APartAcrossFileSystemsIsCopiedNeverLost) {
    testsupport::TempDirectory dir;
    const SmallFileSystem small(dir.path() / "small", 64);
    if (!small.mounted()) GTEST_SKIP() << small.why();
    std::filesystem::create_symlink(dir.path() / "small" / "session.txt", dir.path() / "session.txt");
    hosts::PendingFile file;
    std::string error;
    ASSERT_TRUE(file.open(dir.path() / "session.txt", error)) << error;
    const std::size_t written = fillUntilFull(file);
    ASSERT_GT(written, 0u);
    const auto kept = file.salvage(dir.path() / "session.txt.part", error);
    ASSERT_TRUE(kept) << error;
    EXPECT_EQ(*kept, dir.path() / "session.txt.part");
    const std::string part = testsupport::readFile(*kept);
    EXPECT_GE(part.size(), written);
    EXPECT_EQ(part, std::string(part.size(), 'x'));
    EXPECT_EQ(namesIn(dir.path() / "small"), std::vector<std::string>{});  // the copy took its place

    // The folder of the name is full as well: the part stays on the small file system, beside
    // the file it was meant for.
    const SmallFileSystem full(dir.path() / "full", 4);
    ASSERT_TRUE(full.mounted()) << full.why();
    {
        std::ofstream filler(dir.path() / "full" / "filler", std::ios::binary);
        filler << std::string(64 * 1024, 'f');
    }
    std::filesystem::create_symlink(dir.path() / "small" / "second.txt", dir.path() / "full" / "second.txt");
    hosts::PendingFile second;
    ASSERT_TRUE(second.open(dir.path() / "full" / "second.txt", error)) << error;
    std::fputs("a few lines\n", second.stream());
    const auto beside = second.salvage(dir.path() / "full" / "second.txt.part", error);
    ASSERT_TRUE(beside) << error;
    EXPECT_EQ(*beside, dir.path() / "small" / "second.txt.part");
    EXPECT_EQ(testsupport::readFile(*beside), "a few lines\n");
    EXPECT_NE(error.find("second.txt.part: No space left on device"), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "full" / "second.txt.part"));
}

// Every way the hosts write a file, each given a path and the same bytes' worth of content.
struct Writer {
    const char* name;
    std::function<bool(const std::filesystem::path&, std::string&)> write;
};

std::vector<Writer> writers() {
    static const std::vector<std::uint8_t> row(640, 3);
    return {
        {"whole file", [](const std::filesystem::path& p,
                          std::string& e) { return hosts::writeFileAtomically(p, "new text", e); }},
        {"picture",
         [](const std::filesystem::path& p, std::string& e) {
             return hosts::writeIndexedPngFile(
                 p, 640, 2, [](int) { return row.data(); }, e);
         }},
        {"pending file, replacing",
         [](const std::filesystem::path& p, std::string& e) {
             hosts::PendingFile file;
             if (!file.open(p, e)) return false;
             std::fputs("new text", file.stream());
             return file.commit(hosts::PendingFile::Replace::Yes, e);
         }},
    };
}

// What stands at `path` without following a link.
std::filesystem::file_type typeAt(const std::filesystem::path& path) {
    return std::filesystem::symlink_status(path).type();
}

// Only a regular file is replaced: a folder, a named pipe, a socket or a device node (made in a
// test folder, never /dev itself), or a link to one, is refused and stays what it was.
TEST(AtomicFile, OnlyARegularFileIsReplaced) {
    for (const Writer& writer : writers()) {
        SCOPED_TRACE(writer.name);
        testsupport::TempDirectory dir;
        const auto at = [&](const char* name) { return dir.path() / name; };
        std::filesystem::create_directory(at("folder"));
        ASSERT_EQ(mkfifo(at("pipe").c_str(), 0644), 0) << std::strerror(errno);
        const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, at("socket").c_str(), sizeof address.sun_path - 1);
        ASSERT_EQ(bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        struct Case {
            std::string name;
            const char* says;
        };
        std::vector<Case> cases = {
            {"folder", "is a folder"}, {"pipe", "is a named pipe"}, {"socket", "is a socket"}};
        // A device node needs root; only that case is left out without it.
        if (mknod(at("null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0)
            cases.push_back({"null", "is a device"});
        for (const Case& c : std::vector<Case>(cases)) {
            const std::string link = "link-to-" + c.name;
            std::filesystem::create_symlink(c.name, at(link.c_str()));
            cases.push_back({link, c.says});
        }
        const auto before = namesIn(dir.path());
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            const auto type = typeAt(at(c.name.c_str()));
            std::string error;
            EXPECT_FALSE(writer.write(at(c.name.c_str()), error));
            EXPECT_NE(error.find(c.name + ": " + c.says + ", not a regular file"), std::string::npos)
                << error;
            EXPECT_EQ(typeAt(at(c.name.c_str())), type);
        }
        EXPECT_EQ(namesIn(dir.path()), before) << "nothing is left beside a refused write";
        close(sock);
    }
}

// A link is written through (a dangling one makes the file it names), the link stays, and a
// replaced file keeps its permissions.
TEST(AtomicFile, LinksAreWrittenThroughAndModesKept) {
    for (const Writer& writer : writers()) {
        SCOPED_TRACE(writer.name);
        testsupport::TempDirectory dir;
        std::filesystem::create_directory(dir.path() / "kept");
        dir.write("kept/file", "old");
        std::filesystem::create_symlink("kept/file", dir.path() / "link");
        std::filesystem::create_symlink("kept/not-yet", dir.path() / "dangling");
        std::string error;
        ASSERT_TRUE(writer.write(dir.path() / "link", error)) << error;
        ASSERT_TRUE(writer.write(dir.path() / "dangling", error)) << error;
        for (const char* name : {"link", "dangling"})
            EXPECT_EQ(typeAt(dir.path() / name), std::filesystem::file_type::symlink) << name;
        EXPECT_NE(testsupport::readFile(dir.path() / "kept/file"), "old");
        EXPECT_EQ(testsupport::readFile(dir.path() / "kept/not-yet"),
                  testsupport::readFile(dir.path() / "kept/file"));
        EXPECT_EQ(namesIn(dir.path() / "kept"), (std::vector<std::string>{"file", "not-yet"}));

        for (const mode_t mode : {0444, 0600, 0751}) {
            dir.write("moded", "old");
            ASSERT_EQ(chmod((dir.path() / "moded").c_str(), mode), 0);
            // Root may replace a read-only file; others may not, and that is an error like any.
            if (writer.write(dir.path() / "moded", error)) {
                struct stat info {};
                ASSERT_EQ(stat((dir.path() / "moded").c_str(), &info), 0);
                EXPECT_EQ(info.st_mode & 07777, mode);
            }
            std::filesystem::remove(dir.path() / "moded");
        }
    }
}

// Any name a file may have can be written: the temporary name beside it is kept short enough.
TEST(AtomicFile, TheLongestNameCanBeWritten) {
    testsupport::TempDirectory dir;
    for (const std::size_t length : {240u, 244u, 250u, 255u}) {
        for (const Writer& writer : writers()) {
            SCOPED_TRACE(std::string(writer.name) + ", " + std::to_string(length));
            const auto path = dir.path() / std::string(length, 'n');
            std::string error;
            EXPECT_TRUE(writer.write(path, error)) << error;
            EXPECT_TRUE(writer.write(path, error)) << error;  // and replaced
            std::filesystem::remove(path);
        }
    }
    EXPECT_TRUE(namesIn(dir.path()).empty());
}

// Standard output is recognised by what it is, whatever name reaches it.
TEST(AtomicFile, StandardOutputIsKnownByItsFile) {
    testsupport::TempDirectory dir;
    dir.write("out", "");
    dir.write("other", "");
    const pid_t child = fork();
    if (child == 0) {
        if (!freopen((dir.path() / "out").c_str(), "w", stdout)) _exit(3);
        const bool ok =
            hosts::isStandardOutput("/dev/stdout") && hosts::isStandardOutput(dir.path() / "out") &&
            !hosts::isStandardOutput(dir.path() / "other") && !hosts::isStandardOutput(dir.path() / "none");
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

#endif  // _WIN32

}  // namespace
