#pragma once
// What atomic_file.cpp asks of the system, one file per system (atomic_file_posix.cpp,
// atomic_file_windows.cpp): the flow, the rules and the messages stay in one place, and these
// only say what is at a path and move, copy or remove files. Codes are the C library's (errno)
// on every system, so that the reports read the same everywhere.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace hosts::os {

// What is at a path: a regular file is the only thing ever replaced.
enum class Kind { Missing, File, Folder, Device, Pipe, Socket, Other, Unknown };

// "PATH: No such file or directory": the file as UTF-8 and the C library's text for `code`.
std::string describe(const std::filesystem::path& path, int code);
// "PATH: is a folder, not a regular file; nothing was written".
std::string refusal(const std::filesystem::path& path, Kind kind);

// The longest file name a folder takes, and this process's id, for the temporary names.
std::size_t longestName();
unsigned long processId();

// Creates `path`, which must not exist, for writing, with the owner and permissions of
// `replaced` where that is a file. 0 with `file` open, EEXIST when the name is taken, else the
// code; on failure nothing is left at `path`.
int createTemporary(const std::filesystem::path& path, const std::filesystem::path& replaced,
                    std::FILE*& file);

// Puts what `file` holds on the disk (it is flushed already): 0 or the code.
int syncToDisk(std::FILE* file);

// What is at `path` itself, for the last look before a replace.
Kind kindBeforeReplace(const std::filesystem::path& path);

// Puts `from` in the place of `to`, replacing a file there: 0 or the code.
int replaceFile(const std::filesystem::path& from, const std::filesystem::path& to);
// Moves `from` to `to` only if `to` does not exist: 0, EEXIST, EXDEV (another file system) or
// the code.
int moveWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to);
// Copies `from` to a new file `to` (never over one) and syncs it: 0, or the code. A copy that
// fails part way is removed.
int copyWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to);
// True when `path` is a file with something in it.
bool holdsBytes(const std::filesystem::path& path);
void removeFile(const std::filesystem::path& path);

// Whether a salvage that found no name keeps the file beside its target (TARGET.part) or as it
// is; where not, it is removed.
bool salvageKeepsUnnamed();

}  // namespace hosts::os
