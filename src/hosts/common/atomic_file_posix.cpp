// The POSIX side of atomic_file_os.h, and the parts of atomic_file.h that ask the system what a
// path is: stat and realpath, rename, link, open with O_EXCL.
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "hosts/common/atomic_file.h"
#include "hosts/common/atomic_file_os.h"

namespace hosts {

namespace {

using os::describe;

os::Kind kindOf(mode_t mode) {
    if (S_ISREG(mode)) return os::Kind::File;
    if (S_ISDIR(mode)) return os::Kind::Folder;
    if (S_ISFIFO(mode)) return os::Kind::Pipe;
    if (S_ISSOCK(mode)) return os::Kind::Socket;
    if (S_ISCHR(mode) || S_ISBLK(mode)) return os::Kind::Device;
    return os::Kind::Other;
}

std::string refusal(const std::filesystem::path& path, mode_t mode) {
    return os::refusal(path, kindOf(mode));
}

}  // namespace

namespace os {

// renameat2 where the file system has it, else a hard link then the unlink of the old name (the
// browser build's C library has no renameat2).
int moveWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to) {
#ifdef RENAME_NOREPLACE
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return errno;
#endif
    if (link(from.c_str(), to.c_str()) != 0) return errno;
    unlink(from.c_str());
    return 0;
}

int copyWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to) {
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return errno;
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (out < 0) {
        const int code = errno;
        ::close(in);
        return code;
    }
    struct stat info {};
    if (::fstat(in, &info) == 0) fchmod(out, info.st_mode & 07777);
    int code = 0;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(in, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            code = got < 0 ? errno : 0;
            break;
        }
        for (ssize_t done = 0; done < got && code == 0;) {
            const ssize_t put = ::write(out, buffer + done, static_cast<std::size_t>(got - done));
            if (put < 0 && errno == EINTR) continue;
            if (put <= 0)
                code = put < 0 ? errno : EIO;
            else
                done += put;
        }
        if (code != 0) break;
    }
    if (code == 0 && fsync(out) != 0) code = errno;
    if (::close(out) != 0 && code == 0) code = errno;
    ::close(in);
    if (code != 0) unlink(to.c_str());
    return code;
}

std::size_t longestName() {
#ifdef NAME_MAX
    return NAME_MAX;
#else
    return 255;
#endif
}

unsigned long processId() { return static_cast<unsigned long>(getpid()); }

int createTemporary(const std::filesystem::path& path, const std::filesystem::path& replaced,
                    std::FILE*& file) {
    // 0666 less the umask, as a file made by fopen would get.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return errno;
    // The new file keeps the owner and permissions of the one it replaces (the owner only
    // where we may give it).
    struct stat old {};
    if (::stat(replaced.c_str(), &old) == 0) {
        if (fchown(fd, old.st_uid, old.st_gid) != 0) {
            // Not ours to give: the file becomes ours, as any editor would leave it.
        }
        fchmod(fd, old.st_mode & 07777);
    }
    file = fdopen(fd, "wb");
    if (file == nullptr) {
        const int code = errno;
        ::close(fd);
        unlink(path.c_str());
        return code;
    }
    return 0;
}

int syncToDisk(std::FILE* file) { return fsync(fileno(file)) == 0 ? 0 : errno; }

Kind kindBeforeReplace(const std::filesystem::path& path) {
    struct stat there {};
    return ::lstat(path.c_str(), &there) == 0 ? kindOf(there.st_mode) : Kind::Missing;
}

int replaceFile(const std::filesystem::path& from, const std::filesystem::path& to) {
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

bool holdsBytes(const std::filesystem::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && info.st_size != 0;
}

void removeFile(const std::filesystem::path& path) { unlink(path.c_str()); }

bool salvageKeepsUnnamed() { return true; }

}  // namespace os

std::optional<std::filesystem::path> writeTarget(const std::filesystem::path& path, std::string& error) {
    if (path.empty() || !path.has_filename()) {
        error = (path.empty() ? std::string("(no name)") : path.string()) + ": no file name";
        return std::nullopt;
    }
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) {
        if (!S_ISREG(info.st_mode)) {
            error = refusal(path, info.st_mode);
            return std::nullopt;
        }
        // The kernel's own answer, which also sees through /proc/self/fd and /dev/stdout.
        if (char* real = realpath(path.c_str(), nullptr)) {
            std::filesystem::path resolved = real;
            std::free(real);
            return resolved;
        }
        error = describe(path, errno);
        return std::nullopt;
    }
    if (errno != ENOENT) {
        error = describe(path, errno);
        return std::nullopt;
    }
    // Nothing there yet, or a dangling link: the link stays and the file it names is made.
    std::filesystem::path at = path;
    for (int hops = 0; hops < 40; ++hops) {
        if (::lstat(at.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return at;
        std::error_code ec;
        const std::filesystem::path next = std::filesystem::read_symlink(at, ec);
        if (ec) {
            error = path.string() + ": " + ec.message();
            return std::nullopt;
        }
        at = next.is_absolute() ? next : at.parent_path() / next;
    }
    error = describe(path, ELOOP);
    return std::nullopt;
}

bool isStandardOutput(const std::filesystem::path& path) {
    struct stat named {
    }, out{};
    return ::stat(path.c_str(), &named) == 0 && ::fstat(STDOUT_FILENO, &out) == 0 &&
           named.st_dev == out.st_dev && named.st_ino == out.st_ino;
}

void ignoreFileSizeSignal() {
#ifdef SIGXFSZ
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

}  // namespace hosts
