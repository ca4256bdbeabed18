// The Windows side of atomic_file_os.h and of what atomic_file.h asks the system: the same rules
// and the same messages as on Linux, with the system's own calls. The temporary file is made with CreateFileW
// beside its final name, flushed to the disk, then put in place by ReplaceFileW (which keeps the old file's
// attributes and permissions) or MoveFileExW with MOVEFILE_WRITE_THROUGH. Only a file on a disk is replaced:
// a folder, a device (NUL, CON, COM1 ...) or a pipe is refused.
#include <windows.h>
// (after windows.h)
#include <fcntl.h>
#include <io.h>
#include <process.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cwctype>

#include "hosts/common/atomic_file.h"
#include "hosts/common/atomic_file_os.h"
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

using os::describe;
using os::Kind;
using os::refusal;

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

}  // namespace

namespace os {

std::size_t longestName() { return 255; }

unsigned long processId() { return static_cast<unsigned long>(_getpid()); }

int createTemporary(const std::filesystem::path& path, const std::filesystem::path&, std::FILE*& file) {
    const HANDLE handle =
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        if (code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS) return EEXIST;
        return errnoOf(code);
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
    file = fd < 0 ? nullptr : _fdopen(fd, "wb");
    if (file == nullptr) {
        const int code = errno != 0 ? errno : EMFILE;
        if (fd >= 0)
            _close(fd);
        else
            CloseHandle(handle);
        DeleteFileW(path.c_str());
        return code;
    }
    return 0;
}

int syncToDisk(std::FILE* file) {
    return FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file))))
               ? 0
               : errnoOf(GetLastError());
}

Kind kindBeforeReplace(const std::filesystem::path& path) {
    DWORD lastError = 0;
    return kindAt(path, lastError);
}

// ReplaceFileW over a file that is there, so that it keeps its attributes and permissions; a
// plain move where there is none (or where the file system cannot replace, such as some network
// shares).
int replaceFile(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (GetFileAttributesW(to.c_str()) != INVALID_FILE_ATTRIBUTES &&
        ReplaceFileW(to.c_str(), from.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr))
        return 0;
    return moveFile(from, to, true);
}

int moveWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to) {
    return moveFile(from, to, false);
}

// CopyFileW refuses a name that is taken, so nothing is replaced; the copy is then put on the disk
// as the POSIX side's fsync does, and removed when any of it fails. Only a copy this call made is
// removed: a name that was taken before it is someone's file, whatever CopyFileW then says.
int copyWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (GetFileAttributesW(to.c_str()) != INVALID_FILE_ATTRIBUTES) return EEXIST;
    const DWORD before = GetLastError();
    const bool nothingThere = before == ERROR_FILE_NOT_FOUND || before == ERROR_PATH_NOT_FOUND;
    if (!CopyFileW(from.c_str(), to.c_str(), TRUE)) {
        const DWORD code = GetLastError();
        if (code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS) return EEXIST;
        if (nothingThere) DeleteFileW(to.c_str());  // what a copy cut short (a full disk) left, if anything
        return errnoOf(code);
    }
    const HANDLE copy = CreateFileW(to.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    int code = 0;
    if (copy == INVALID_HANDLE_VALUE) {
        code = errnoOf(GetLastError());
    } else {
        if (!FlushFileBuffers(copy)) code = errnoOf(GetLastError());
        if (!CloseHandle(copy) && code == 0) code = errnoOf(GetLastError());
    }
    if (code != 0) DeleteFileW(to.c_str());
    return code;
}

bool holdsBytes(const std::filesystem::path& path) {
    WIN32_FILE_ATTRIBUTE_DATA info{};
    return GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &info) &&
           (info.nFileSizeLow != 0 || info.nFileSizeHigh != 0);
}

void removeFile(const std::filesystem::path& path) { DeleteFileW(path.c_str()); }

bool salvageKeepsUnnamed() { return true; }

}  // namespace os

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

// Windows has no file size signal: a write over a quota fails as any other.
void ignoreFileSizeSignal() {}

}  // namespace hosts
