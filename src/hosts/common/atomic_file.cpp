// The flow of atomic_file.h, the same on every system; what the system itself is asked is in
// atomic_file_os.h.
#include "hosts/common/atomic_file.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "hosts/common/atomic_file_os.h"
#include "platform/paths.h"

namespace hosts {

namespace os {

std::string describe(const std::filesystem::path& path, int code) {
    return platform::utf8FromPath(path) + ": " + std::strerror(code);
}

namespace {

const char* kindText(Kind kind) {
    switch (kind) {
        case Kind::Folder:
            return "is a folder";
        case Kind::Pipe:
            return "is a named pipe";
        case Kind::Socket:
            return "is a socket";
        case Kind::Device:
            return "is a device";
        default:
            return "is something other than a file";
    }
}

}  // namespace

std::string refusal(const std::filesystem::path& path, Kind kind) {
    return platform::utf8FromPath(path) + ": " + kindText(kind) + ", not a regular file; nothing was written";
}

}  // namespace os

namespace {

using os::describe;

std::string utf8(const std::filesystem::path& path) { return platform::utf8FromPath(path); }

// ".NAME.tmp-PID-N", with NAME cut short where the whole would be longer than a file name may
// be, so that any name that can be written has a temporary name beside it.
std::string temporaryName(const std::string& name, unsigned number) {
    const std::string suffix = ".tmp-" + std::to_string(os::processId()) + "-" + std::to_string(number);
    const std::size_t room = os::longestName() - 1 - suffix.size();
    return "." + name.substr(0, std::min(name.size(), room)) + suffix;
}

// `path` with "-N" after its name.
std::filesystem::path numbered(const std::filesystem::path& path, int n) {
    return platform::pathFromUtf8(utf8(path) + "-" + std::to_string(n));
}

}  // namespace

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

PendingFile::~PendingFile() { discard(); }

bool PendingFile::open(const std::filesystem::path& requested, std::string& error) {
    discard();
    const auto target = writeTarget(requested, error);
    if (!target) return false;
    static std::atomic<unsigned> counter{0};
    const std::filesystem::path folder = target->parent_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path name =
            platform::pathFromUtf8(temporaryName(utf8(target->filename()), counter.fetch_add(1)));
        const std::filesystem::path path = folder.empty() ? name : folder / name;
        const int code = os::createTemporary(path, *target, file_);
        if (code == EEXIST) continue;
        if (code != 0) {
            file_ = nullptr;
            error = describe(requested, code);
            return false;
        }
        target_ = *target;
        requested_ = requested;
        temporary_ = path;
        closed_ = false;
        return true;
    }
    error = utf8(requested) + ": no free temporary name";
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
        bool failed = std::fflush(file_) != 0 || std::ferror(file_) != 0;
        int writeError = errno;
        if (!failed) {
            if (const int code = os::syncToDisk(file_); code != 0) {
                failed = true;
                writeError = code;
            }
        }
        const bool closeFailed = std::fclose(file_) != 0;
        const int closeError = errno;
        file_ = nullptr;
        if (failed || closeFailed) {
            error = describe(named, failed ? (writeError != 0 ? writeError : EIO) : closeError);
            if (exists == nullptr) discard();  // else left for salvage(), not taken for whole
            return false;
        }
        closed_ = true;
    }
    if (!closed_) {
        error = utf8(named) + ": nothing to write";
        return false;
    }
    // A folder, a device or a pipe that took the name meanwhile is not replaced either.
    if (replace == Replace::Yes) {
        const os::Kind kind = os::kindBeforeReplace(destination);
        if (kind != os::Kind::Missing && kind != os::Kind::File && kind != os::Kind::Unknown) {
            error = os::refusal(named, kind);
            if (exists == nullptr) discard();
            return false;
        }
    }
    const int code = replace == Replace::Yes ? os::replaceFile(temporary_, destination)
                                             : os::moveWithoutReplacing(temporary_, destination);
    if (code == 0) {
        closed_ = false;
        temporary_.clear();
        return true;
    }
    error = describe(named, code);
    if (exists == nullptr) {
        discard();
        return false;
    }
    *exists = code == EEXIST;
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
    if (temporary_.empty() || !os::holdsBytes(temporary_)) {
        error = utf8(name) + ": nothing was written";
        discard();
        return std::nullopt;
    }
    // The name asked for; across file systems (the name was a link into another one) a copy.
    for (int n = 0; n <= 999; ++n) {
        const std::filesystem::path candidate = n == 0 ? name : numbered(name, n);
        int code = os::moveWithoutReplacing(temporary_, candidate);
        if (code == EXDEV) {
            code = os::copyWithoutReplacing(temporary_, candidate);
            if (code == 0) os::removeFile(temporary_);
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
    if (error.empty()) error = utf8(name) + ": no free name";
    if (!os::salvageKeepsUnnamed()) {
        discard();
        return std::nullopt;
    }
    // What was recorded is never thrown away: beside the file it was meant for, where the
    // temporary file is (a rename within one file system needs no room), or as it is.
    {
        const std::filesystem::path beside = platform::pathFromUtf8(utf8(target_) + ".part");
        for (int n = 0; n <= 999 && beside != name; ++n) {
            const std::filesystem::path candidate = n == 0 ? beside : numbered(beside, n);
            const int code = os::moveWithoutReplacing(temporary_, candidate);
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
    if (!temporary_.empty()) os::removeFile(temporary_);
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
