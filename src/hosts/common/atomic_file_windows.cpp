// The Windows side of atomic_file.h: the same rules and the same messages as on Linux, with the
// system's own calls. The temporary file is made with CreateFileW beside its final name, flushed
// to the disk, then put in place by ReplaceFileW (which keeps the old file's attributes and
// permissions) or MoveFileExW with MOVEFILE_WRITE_THROUGH. Only a file on a disk is replaced: a
// folder, a device (NUL, CON, COM1 ...) or a pipe is refused.
#include <windows.h>
// (after windows.h)
#include <fcntl.h>
#include <io.h>
#include <process.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cwctype>

#include "hosts/common/atomic_file.h"
#include "platform/paths.h"

namespace hosts {

namespace {

// Windows' error codes as the C library's, so that the reports read as they do on Linux.
int errnoOf(DWORD code) {
    switch (code) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_NET_NAME:
            return ENOENT;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_WRITE_PROTECT:
            return EACCES;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return EEXIST;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ENOSPC;
        case ERROR_FILENAME_EXCED_RANGE:
            return ENAMETOOLONG;
        case ERROR_NOT_SAME_DEVICE:
            return EXDEV;
        case ERROR_DIRECTORY:
            return ENOTDIR;
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY:
            return ENOMEM;
        default:
            return EINVAL;
    }
}

std::string utf8(const std::filesystem::path& path) { return platform::utf8FromPath(path); }

std::string describe(const std::filesystem::path& path, int code) {
    return utf8(path) + ": " + std::strerror(code);
}

enum class Kind { Missing, File, Folder, Device, Pipe, Other, Unknown };

const char* kindText(Kind kind) {
    switch (kind) {
        case Kind::Folder:
            return "is a folder";
        case Kind::Pipe:
            return "is a named pipe";
        case Kind::Device:
            return "is a device";
        default:
            return "is something other than a file";
    }
}

std::string refusal(const std::filesystem::path& path, Kind kind) {
    return utf8(path) + ": " + kindText(kind) + ", not a regular file; nothing was written";
}

// The names Windows keeps for its devices in every folder (CON, NUL, COM1, "nul.txt" ...), some
// of which cannot even be opened to ask what they are.
bool isDeviceName(const std::filesystem::path& path) {
    std::wstring stem = path.filename().wstring();
    stem = stem.substr(0, stem.find(L'.'));
    while (!stem.empty() && (stem.back() == L' ' || stem.back() == L':')) stem.pop_back();
    for (wchar_t& c : stem) c = static_cast<wchar_t>(std::towupper(c));
    static const wchar_t* const kNames[] = {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"};
    for (const wchar_t* name : kNames)
        if (stem == name) return true;
    return stem.size() == 4 && (stem.rfind(L"COM", 0) == 0 || stem.rfind(L"LPT", 0) == 0) &&
           stem[3] >= L'0' && stem[3] <= L'9';
}

// What is at `path`, links followed; `final` gets the file's own full name when it is one.
Kind kindAt(const std::filesystem::path& path, DWORD& lastError, std::filesystem::path* final = nullptr) {
    const HANDLE handle = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        lastError = GetLastError();
        if (isDeviceName(path)) return Kind::Device;
        if (lastError == ERROR_FILE_NOT_FOUND || lastError == ERROR_PATH_NOT_FOUND) return Kind::Missing;
        // A pipe whose every instance is busy is still a pipe.
        if (lastError == ERROR_PIPE_BUSY) return Kind::Pipe;
        return Kind::Unknown;
    }
    Kind kind = Kind::Other;
    switch (GetFileType(handle)) {
        case FILE_TYPE_CHAR:
            kind = Kind::Device;
            break;
        case FILE_TYPE_PIPE:
            kind = Kind::Pipe;
            break;
        case FILE_TYPE_DISK: {
            BY_HANDLE_FILE_INFORMATION info{};
            if (GetFileInformationByHandle(handle, &info))
                kind = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? Kind::Folder : Kind::File;
            break;
        }
        default:
            break;
    }
    if (kind == Kind::File && final != nullptr) {
        std::wstring name(MAX_PATH, L'\0');
        for (;;) {
            const DWORD length = GetFinalPathNameByHandleW(
                handle, name.data(), static_cast<DWORD>(name.size()), FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
            if (length == 0) {
                name.clear();
                break;
            }
            if (length < name.size()) {
                name.resize(length);
                break;
            }
            name.resize(length + 1);
        }
        // \\?\C:\... is the same file as C:\..., which reads better in a report.
        if (name.rfind(L"\\\\?\\UNC\\", 0) == 0)
            name = L"\\\\" + name.substr(8);
        else if (name.rfind(L"\\\\?\\", 0) == 0)
            name = name.substr(4);
        *final = name.empty() ? path : std::filesystem::path(name);
    }
    CloseHandle(handle);
    return kind;
}

int moveFile(const std::filesystem::path& from, const std::filesystem::path& to, bool replace) {
    const DWORD flags = MOVEFILE_WRITE_THROUGH | (replace ? MOVEFILE_REPLACE_EXISTING : 0);
    return MoveFileExW(from.c_str(), to.c_str(), flags) ? 0 : errnoOf(GetLastError());
}

// Puts `from` in the place of `to`: ReplaceFileW over a file that is there, so that it keeps its
// attributes and permissions; a plain move where there is none (or where the file system cannot
// replace, such as some network shares).
int replaceFile(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (GetFileAttributesW(to.c_str()) != INVALID_FILE_ATTRIBUTES &&
        ReplaceFileW(to.c_str(), from.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr))
        return 0;
    return moveFile(from, to, true);
}

// ".NAME.tmp-PID-N", cut short where the whole would be longer than a file name may be.
std::string temporaryName(const std::string& name, unsigned number) {
    const std::string suffix = ".tmp-" + std::to_string(_getpid()) + "-" + std::to_string(number);
    const std::size_t room = 255 - 1 - suffix.size();
    return "." + name.substr(0, std::min(name.size(), room)) + suffix;
}

}  // namespace

std::optional<std::filesystem::path> writeTarget(const std::filesystem::path& path, std::string& error) {
    if (path.empty() || !path.has_filename()) {
        error = (path.empty() ? std::string("(no name)") : utf8(path)) + ": no file name";
        return std::nullopt;
    }
    DWORD lastError = 0;
    std::filesystem::path final;
    switch (const Kind kind = kindAt(path, lastError, &final)) {
        case Kind::Missing:
            return path;
        case Kind::File:
            return final;
        case Kind::Unknown:
            error = describe(path, errnoOf(lastError));
            return std::nullopt;
        default:
            error = refusal(path, kind);
            return std::nullopt;
    }
}

bool isStandardOutput(const std::filesystem::path& path) {
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    if (out == nullptr || out == INVALID_HANDLE_VALUE || GetFileType(out) != FILE_TYPE_DISK) return false;
    const HANDLE named = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (named == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION a{}, b{};
    const bool same = GetFileInformationByHandle(named, &a) && GetFileInformationByHandle(out, &b) &&
                      a.dwVolumeSerialNumber == b.dwVolumeSerialNumber &&
                      a.nFileIndexHigh == b.nFileIndexHigh && a.nFileIndexLow == b.nFileIndexLow;
    CloseHandle(named);
    return same;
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

// Windows has no file size signal: a write over a quota fails as any other.
void ignoreFileSizeSignal() {}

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
        const HANDLE handle =
            CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            const DWORD code = GetLastError();
            if (code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS) continue;
            error = describe(requested, errnoOf(code));
            return false;
        }
        const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
        file_ = fd < 0 ? nullptr : _fdopen(fd, "wb");
        if (file_ == nullptr) {
            error = describe(requested, errno != 0 ? errno : EMFILE);
            if (fd >= 0)
                _close(fd);
            else
                CloseHandle(handle);
            DeleteFileW(path.c_str());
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
    const std::filesystem::path& named = target.empty() ? requested_ : target;
    if (file_ != nullptr && !closed_) {
        // On the disk before it takes the old file's name, so a crash leaves one or the other whole.
        errno = 0;
        bool failed = std::fflush(file_) != 0 || std::ferror(file_) != 0;
        int writeError = errno;
        if (!failed && !FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file_))))) {
            failed = true;
            writeError = errnoOf(GetLastError());
        }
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
        error = utf8(named) + ": nothing to write";
        return false;
    }
    // A folder or a device that took the name meanwhile is not replaced either.
    DWORD lastError = 0;
    if (replace == Replace::Yes) {
        const Kind kind = kindAt(destination, lastError);
        if (kind != Kind::Missing && kind != Kind::File && kind != Kind::Unknown) {
            error = refusal(named, kind);
            discard();
            return false;
        }
    }
    const int code = replace == Replace::Yes ? replaceFile(temporary_, destination)
                                             : moveFile(temporary_, destination, false);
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
    WIN32_FILE_ATTRIBUTE_DATA info{};
    if (temporary_.empty() || !GetFileAttributesExW(temporary_.c_str(), GetFileExInfoStandard, &info) ||
        (info.nFileSizeLow == 0 && info.nFileSizeHigh == 0)) {
        error = utf8(name) + ": nothing was written";
        discard();
        return std::nullopt;
    }
    for (int n = 0; n <= 999; ++n) {
        const std::filesystem::path candidate =
            n == 0 ? name : platform::pathFromUtf8(utf8(name) + "-" + std::to_string(n));
        const int code = moveFile(temporary_, candidate, false);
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
    discard();
    return std::nullopt;
}

void PendingFile::discard() {
    if (file_ != nullptr) std::fclose(file_);
    file_ = nullptr;
    if (!temporary_.empty()) DeleteFileW(temporary_.c_str());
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
