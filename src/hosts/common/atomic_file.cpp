#include "hosts/common/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace hosts {

namespace {

std::string describe(const std::filesystem::path& path, int code) {
    return path.string() + ": " + std::strerror(code);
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

}  // namespace

PendingFile::~PendingFile() { discard(); }

bool PendingFile::open(const std::filesystem::path& target, std::string& error) {
    discard();
    static std::atomic<unsigned> counter{0};
    const std::filesystem::path folder = target.parent_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = "." + target.filename().string() + ".tmp-" + std::to_string(getpid()) + "-" +
                                 std::to_string(counter.fetch_add(1));
        const std::filesystem::path path = folder.empty() ? std::filesystem::path(name) : folder / name;
        // 0666 less the umask, as a file made by fopen would get.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            error = describe(target, errno);
            return false;
        }
        file_ = fdopen(fd, "wb");
        if (file_ == nullptr) {
            error = describe(target, errno);
            ::close(fd);
            unlink(path.c_str());
            return false;
        }
        target_ = target;
        temporary_ = path;
        closed_ = false;
        return true;
    }
    error = target.string() + ": no free temporary name";
    return false;
}

bool PendingFile::commit(Replace replace, std::string& error, const std::filesystem::path& target,
                         bool* exists) {
    if (exists) *exists = false;
    const std::filesystem::path& destination = target.empty() ? target_ : target;
    if (file_ != nullptr && !closed_) {
        const bool failed = std::ferror(file_) != 0;
        const int writeError = errno;
        const bool closeFailed = std::fclose(file_) != 0;
        const int closeError = errno;
        file_ = nullptr;
        if (failed || closeFailed) {
            error = describe(destination, failed ? (writeError != 0 ? writeError : EIO) : closeError);
            discard();
            return false;
        }
        closed_ = true;
    }
    if (!closed_) {
        error = destination.string() + ": nothing to write";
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
    error = describe(destination, code);
    if (code == EEXIST && exists) {
        *exists = true;
        return false;
    }
    discard();
    return false;
}

void PendingFile::discard() {
    if (file_ != nullptr) std::fclose(file_);
    file_ = nullptr;
    if (!temporary_.empty()) unlink(temporary_.c_str());
    temporary_.clear();
    closed_ = false;
}

bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::string& error) {
    std::filesystem::path target = path;
    std::error_code ec;
    // A file kept elsewhere and linked here stays a link: its target is written.
    if (std::filesystem::symlink_status(target, ec).type() == std::filesystem::file_type::symlink) {
        target = std::filesystem::weakly_canonical(target, ec);
        if (ec) {
            error = path.string() + ": " + ec.message();
            return false;
        }
    }
    PendingFile file;
    if (!file.open(target, error)) return false;
    // The new file keeps the permissions of the one it replaces.
    struct stat old {};
    if (::stat(target.c_str(), &old) == 0) fchmod(fileno(file.stream()), old.st_mode & 07777);
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file.stream()) != bytes.size()) {
        error = describe(target, errno != 0 ? errno : EIO);
        return false;
    }
    // On the disk before it takes the old file's name, so a crash leaves one or the other whole.
    if (std::fflush(file.stream()) != 0 || fsync(fileno(file.stream())) != 0) {
        error = describe(target, errno);
        return false;
    }
    return file.commit(PendingFile::Replace::Yes, error);
}

}  // namespace hosts
