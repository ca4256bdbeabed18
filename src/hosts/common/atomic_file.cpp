#include "hosts/common/atomic_file.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace hosts {

namespace {

std::string describe(const std::filesystem::path& path, int code) {
    return path.string() + ": " + std::strerror(code);
}

const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "is a folder";
    if (S_ISFIFO(mode)) return "is a named pipe";
    if (S_ISSOCK(mode)) return "is a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device";
    return "is something other than a file";
}

std::string refusal(const std::filesystem::path& path, mode_t mode) {
    return path.string() + ": " + kindOf(mode) + ", not a regular file; nothing was written";
}

// Moves `from` to `to` only if `to` does not exist: renameat2 where the file system has it, else
// a hard link then the unlink of the old name (the browser build's C library has no renameat2).
int renameWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to) {
#ifdef RENAME_NOREPLACE
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return errno;
#endif
    if (link(from.c_str(), to.c_str()) != 0) return errno;
    unlink(from.c_str());
    return 0;
}

// Copies `from` to a new file `to` (never over one) and syncs it: 0, or the errno. A copy that
// fails part way is removed.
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

#ifdef NAME_MAX
constexpr std::size_t kLongestName = NAME_MAX;
#else
constexpr std::size_t kLongestName = 255;
#endif

// ".NAME.tmp-PID-N", with NAME cut short where the whole would be longer than a file name may
// be, so that any name that can be written has a temporary name beside it.
std::string temporaryName(const std::string& name, unsigned number) {
    const std::string suffix = ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(number);
    const std::size_t room = kLongestName - 1 - suffix.size();
    return "." + name.substr(0, std::min(name.size(), room)) + suffix;
}

}  // namespace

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

bool writeStandardOutput(std::string_view bytes, std::string& error) {
    errno = 0;
    if ((!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size()) ||
        std::fflush(stdout) != 0) {
        error = describe("standard output", errno != 0 ? errno : EIO);
        std::clearerr(stdout);
        return false;
    }
    return true;
}

void ignoreFileSizeSignal() {
#ifdef SIGXFSZ
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

PendingFile::~PendingFile() { discard(); }

bool PendingFile::open(const std::filesystem::path& requested, std::string& error) {
    discard();
    const auto target = writeTarget(requested, error);
    if (!target) return false;
    static std::atomic<unsigned> counter{0};
    const std::filesystem::path folder = target->parent_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = temporaryName(target->filename().string(), counter.fetch_add(1));
        const std::filesystem::path path = folder.empty() ? std::filesystem::path(name) : folder / name;
        // 0666 less the umask, as a file made by fopen would get.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            error = describe(requested, errno);
            return false;
        }
        // The new file keeps the owner and permissions of the one it replaces (the owner only
        // where we may give it).
        struct stat old {};
        if (::stat(target->c_str(), &old) == 0) {
            if (fchown(fd, old.st_uid, old.st_gid) != 0) {
                // Not ours to give: the file becomes ours, as any editor would leave it.
            }
            fchmod(fd, old.st_mode & 07777);
        }
        file_ = fdopen(fd, "wb");
        if (file_ == nullptr) {
            error = describe(requested, errno);
            ::close(fd);
            unlink(path.c_str());
            return false;
        }
        target_ = *target;
        requested_ = requested;
        temporary_ = path;
        closed_ = false;
        return true;
    }
    error = requested.string() + ": no free temporary name";
    return false;
}

bool PendingFile::commit(Replace replace, std::string& error, const std::filesystem::path& target,
                         bool* exists) {
    if (exists) *exists = false;
    const std::filesystem::path& destination = target.empty() ? target_ : target;
    // Reports name the file as it was asked for, not the one a link led to.
    const std::filesystem::path& named = target.empty() ? requested_ : target;
    if (file_ != nullptr && !closed_) {
        // On the disk before it takes the old file's name, so a crash leaves one or the other whole.
        errno = 0;
        const bool failed = std::fflush(file_) != 0 || std::ferror(file_) != 0 || fsync(fileno(file_)) != 0;
        const int writeError = errno;
        const bool closeFailed = std::fclose(file_) != 0;
        const int closeError = errno;
        file_ = nullptr;
        if (failed || closeFailed) {
            error = describe(named, failed ? (writeError != 0 ? writeError : EIO) : closeError);
            discard();
            return false;
        }
        closed_ = true;
    }
    if (!closed_) {
        error = named.string() + ": nothing to write";
        return false;
    }
    // A device or a pipe that took the name meanwhile is not replaced either.
    struct stat there {};
    if (replace == Replace::Yes && ::lstat(destination.c_str(), &there) == 0 && !S_ISREG(there.st_mode)) {
        error = refusal(named, there.st_mode);
        discard();
        return false;
    }
    const int code = replace == Replace::Yes
                         ? (std::rename(temporary_.c_str(), destination.c_str()) == 0 ? 0 : errno)
                         : renameWithoutReplacing(temporary_, destination);
    if (code == 0) {
        closed_ = false;
        temporary_.clear();
        return true;
    }
    error = describe(named, code);
    if (code == EEXIST && exists) {
        *exists = true;
        return false;
    }
    discard();
    return false;
}

std::optional<std::filesystem::path> PendingFile::salvage(const std::filesystem::path& name,
                                                          std::string& error) {
    if (file_ != nullptr) {
        std::fflush(file_);  // what still fits
        std::fclose(file_);
        file_ = nullptr;
        closed_ = true;
    }
    struct stat info {};
    if (temporary_.empty() || ::stat(temporary_.c_str(), &info) != 0 || info.st_size == 0) {
        error = name.string() + ": nothing was written";
        discard();
        return std::nullopt;
    }
    // The name asked for; across file systems (the name was a link into another one) a copy.
    for (int n = 0; n <= 999; ++n) {
        const std::filesystem::path candidate =
            n == 0 ? name : std::filesystem::path(name.string() + "-" + std::to_string(n));
        int code = renameWithoutReplacing(temporary_, candidate);
        if (code == EXDEV) {
            code = copyWithoutReplacing(temporary_, candidate);
            if (code == 0) unlink(temporary_.c_str());
        }
        if (code == 0) {
            temporary_.clear();
            closed_ = false;
            return candidate;
        }
        if (code != EEXIST) {
            error = describe(candidate, code);
            break;
        }
    }
    if (error.empty()) error = name.string() + ": no free name";
    // What was recorded is never thrown away: beside the file it was meant for, where the
    // temporary file is (a rename within one file system needs no room), or as it is.
    {
        const std::filesystem::path beside = target_.string() + ".part";
        for (int n = 0; n <= 999 && beside != name; ++n) {
            const std::filesystem::path candidate =
                n == 0 ? beside : std::filesystem::path(beside.string() + "-" + std::to_string(n));
            const int code = renameWithoutReplacing(temporary_, candidate);
            if (code == 0) {
                temporary_.clear();
                closed_ = false;
                return candidate;
            }
            if (code != EEXIST) break;
        }
    }
    const std::filesystem::path kept = temporary_;
    temporary_.clear();
    closed_ = false;
    return kept;
}

void PendingFile::discard() {
    if (file_ != nullptr) std::fclose(file_);
    file_ = nullptr;
    if (!temporary_.empty()) unlink(temporary_.c_str());
    temporary_.clear();
    closed_ = false;
}

bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::string& error) {
    PendingFile file;
    if (!file.open(path, error)) return false;
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file.stream()) != bytes.size()) {
        error = describe(path, errno != 0 ? errno : EIO);
        return false;
    }
    return file.commit(PendingFile::Replace::Yes, error);
}

}  // namespace hosts
