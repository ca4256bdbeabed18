/*
 * Opens files on POSIX systems, passing the path's native bytes on unconverted.
 */
#include <fcntl.h>

#include "platform/paths.h"

namespace platform {

std::FILE* openFile(const std::filesystem::path& path, const char* mode) {
    return std::fopen(path.c_str(), mode);
}

// Setting O_CLOEXEC within open leaves no gap for another thread's fork and exec.
int openForReading(const std::filesystem::path& path) { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC); }

}  // namespace platform
