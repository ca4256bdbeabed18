#pragma once
// Paths are UTF-8 in the game's strings, on every system; these convert them at the system's
// edge (Windows names files in UTF-16) and open a file by such a path.
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

std::filesystem::path pathFromUtf8(std::string_view utf8);
std::string utf8FromPath(const std::filesystem::path& path);

// std::fopen by path, whatever letters its name holds (open_file.cpp, open_file_windows.cpp).
std::FILE* openFile(const std::filesystem::path& path, const char* mode);
// A file descriptor open for reading (in binary, not inherited by child processes); -1 with errno.
int openForReading(const std::filesystem::path& path);

}  // namespace platform
