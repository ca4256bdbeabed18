#pragma once
// Files the hosts write are made under a temporary name in the same folder and renamed into
// place once complete, so a failed write (a full disk, a size limit) leaves the old file as it
// was and no partial file behind. One rule for every file written: a link is written through to
// the file it names (a dangling link's file is made), a replaced file keeps its permissions, and
// only a regular file is ever replaced: a folder, a device, a pipe or a socket is refused.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace hosts {

// Where a write to `path` lands: the links followed to the file they name, which need not exist
// yet. Nullopt with `error` ("PATH: is a named pipe, not a file") when that is not a regular file
// or the links go round in a loop.
std::optional<std::filesystem::path> writeTarget(const std::filesystem::path& path, std::string& error);

// True when `path` is what this process has open as its standard output (`/dev/stdout`, or the
// file or pipe it was sent to): writing there means writing to the stream, not replacing it.
bool isStandardOutput(const std::filesystem::path& path);

// Creates or replaces `path` with `bytes`, synced to the disk before the rename (see above for
// links, permissions and what is refused). False with `error` naming the file; on failure the old
// file, if any, is untouched and nothing is left beside it.
bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::string& error);

// Writes `bytes` to standard output and flushes it. False with `error` set.
bool writeStandardOutput(std::string_view bytes, std::string& error);

// A write that goes over the size limit (ulimit -f) fails with "File too large" instead of
// killing the program: every program calls this first.
void ignoreFileSizeSignal();

// A file being written beside its final name: open() makes the temporary file, stream() takes
// the bytes, commit() puts it in place. Dropped without a commit, the temporary file goes.
class PendingFile {
public:
    PendingFile() = default;
    ~PendingFile();
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    // Creates the temporary file in the folder of the file `target` names (writeTarget); it takes
    // the permissions of the file it will replace. False with `error` set.
    bool open(const std::filesystem::path& target, std::string& error);
    bool isOpen() const { return file_ != nullptr; }
    std::FILE* stream() const { return file_; }
    const std::filesystem::path& temporaryPath() const { return temporary_; }

    enum class Replace { Yes, No };
    // Syncs and closes the file and renames it to `target` (the one given to open() when
    // empty). With Replace::No an existing target is left alone and the commit fails with
    // `exists` set, so another name can be tried. A failure removes the temporary file, unless
    // `exists` is given: then it stays, for another name, salvage() or discard().
    bool commit(Replace replace, std::string& error, const std::filesystem::path& target = {},
                bool* exists = nullptr);
    // After a write that failed part way (a full disk), what was written is still worth having:
    // closes the file and gives it `name`, or `name-1`, `name-2` ... never replacing a file
    // (copied when `name` is on another file system than the temporary file). Where that cannot
    // be, the file it was meant for gets it as TARGET.part, else the temporary file stays: what
    // holds something is never deleted. The name it has then, with `error` saying why it is not
    // `name`; nullopt (and the temporary file removed) only when nothing was written.
    std::optional<std::filesystem::path> salvage(const std::filesystem::path& name, std::string& error);
    // Closes and removes the temporary file.
    void discard();

private:
    std::FILE* file_ = nullptr;
    bool closed_ = false;              // written out and closed, waiting for a name
    std::filesystem::path target_;     // where the links led
    std::filesystem::path requested_;  // the name asked for, for the reports
    std::filesystem::path temporary_;
};

}  // namespace hosts
