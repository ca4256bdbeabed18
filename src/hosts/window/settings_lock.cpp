#include "hosts/window/settings_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace hosts {

// flock() where the file system has it, else a POSIX record lock (some network file systems have
// only that).
SettingsLock::SettingsLock(const std::filesystem::path& file) {
    const std::filesystem::path path = file.parent_path() / (file.filename().string() + ".lock");
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    handle_ = fd;
    if (fd < 0) return;
    int result = 0;
    while ((result = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
    }
    if (result == 0) return;
    struct flock record {};
    record.l_type = F_WRLCK;
    record.l_whence = SEEK_SET;
    while ((result = ::fcntl(fd, F_SETLKW, &record)) != 0 && errno == EINTR) {
    }
}

SettingsLock::~SettingsLock() {
    if (handle_ >= 0) ::close(static_cast<int>(handle_));  // closing lets go of either kind of lock
}

bool isReadOnlyFile(const std::filesystem::path& file) {
    struct stat info {};
    return ::stat(file.c_str(), &info) == 0 &&
           ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(file.c_str(), W_OK) != 0);
}

}  // namespace hosts
