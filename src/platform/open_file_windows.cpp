#include <fcntl.h>
#include <io.h>

#include <string>

#include "platform/paths.h"

namespace platform {

// The narrow fopen would take the name in the ANSI code page: the wide one takes any name.
std::FILE* openFile(const std::filesystem::path& path, const char* mode) {
    const std::string narrow(mode);
    return _wfopen(path.c_str(), std::wstring(narrow.begin(), narrow.end()).c_str());
}

int openForReading(const std::filesystem::path& path) {
    return _wopen(path.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
}

}  // namespace platform
