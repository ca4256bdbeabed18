#pragma once
// Files the hosts write are made under a temporary name in the same folder and renamed into
// place once complete, so a failed write (a full disk, a size limit) leaves the old file as it
// was and no partial file behind.
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace hosts {

// Creates or replaces `path` with `bytes`, synced to the disk before the rename; a link is
// followed (its target is written) and a replaced file keeps its permissions. False with `error`
// naming the file; on failure the old file, if any, is untouched.
bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::string& error);

// A file being written beside its final name: open() makes the temporary file, stream() takes
// the bytes, commit() puts it in place. Dropped without a commit, the temporary file goes.
class PendingFile {
public:
    PendingFile() = default;
    ~PendingFile();
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    // Creates the temporary file in the folder of `target`; false with `error` set.
    bool open(const std::filesystem::path& target, std::string& error);
    bool isOpen() const { return file_ != nullptr; }
    std::FILE* stream() const { return file_; }
    const std::filesystem::path& temporaryPath() const { return temporary_; }

    enum class Replace { Yes, No };
    // Closes the file and renames it to `target` (the one given to open() when empty). With
    // Replace::No an existing target is left alone and the commit fails with `exists` set; the
    // temporary file is kept, so another name can be tried. Any other failure removes it.
    bool commit(Replace replace, std::string& error, const std::filesystem::path& target = {},
                bool* exists = nullptr);
    // Closes and removes the temporary file.
    void discard();

private:
    std::FILE* file_ = nullptr;
    bool closed_ = false;  // written out and closed, waiting for a name
    std::filesystem::path target_;
    std::filesystem::path temporary_;
};

}  // namespace hosts
