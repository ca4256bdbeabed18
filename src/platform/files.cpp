#include "platform/files.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <system_error>
#include <vector>

#include "platform/errors.h"
#include "platform/paths.h"

namespace platform {

namespace {

// The open file, read a chunk at a time so that a huge file costs no more memory than a small one.
struct OpenFile {
    std::FILE* handle = nullptr;
    std::string name;
    std::vector<char> buffer = std::vector<char>(64 * 1024);
    std::size_t position = 0;
    std::size_t filled = 0;
    bool exhausted = false;
    int line = 1;
    std::size_t column = 0;  // bytes of the current line taken so far, NUL bytes counted
};

OpenFile file;
std::string dataFolder;

[[noreturn]] void fail(const std::string& message, int line) {
    raiseError(message, TextOrigin{file.name, line});
}

// Next byte without taking it, NUL bytes skipped; -1 at the end of the file. The NUL bytes are
// no part of the text, but they count towards the line's length: a file of nothing but NULs (a
// sparse file, a link to a device of the kernel) is then a line too long, not hours of reading.
int peekByte() {
    for (;;) {
        while (file.position < file.filled) {
            const char c = file.buffer[file.position];
            if (c != '\0') return static_cast<unsigned char>(c);
            ++file.position;
            if (++file.column > kMaxLineLength) fail("Line too long", file.line);
        }
        if (file.exhausted || !file.handle) return -1;
        file.filled = std::fread(file.buffer.data(), 1, file.buffer.size(), file.handle);
        file.position = 0;
        if (file.filled == 0) file.exhausted = true;
    }
}

// Takes a character that is not a line end. A line is refused as soon as it grows too long,
// whichever read is going through it: the rest of it is never looked at.
void takeByte() {
    ++file.position;
    if (++file.column > kMaxLineLength) fail("Line too long", file.line);
}

bool isBlank(int c) { return c == ' ' || c == '\t'; }
// A line ends at CR, with an LF right after it belonging to it. A lone LF ends a line too: the
// original kept it in the text, but files saved by today's editors would then read as one line.
bool isLineEnd(int c) { return c == '\r' || c == '\n'; }

// Counts a line end. In a file of more than two thousand million lines the count stops at the
// largest number instead of wrapping round into nonsense.
void countLine() {
    if (file.line < std::numeric_limits<int>::max()) ++file.line;
    file.column = 0;
}

// Takes a line end at the next byte: CR with the LF right after it, or a lone LF.
void takeLineEnd() {
    const int c = peekByte();
    ++file.position;
    if (c == '\r' && peekByte() == '\n') ++file.position;
    countLine();
}

void requireOpen() {
    if (!file.handle) raiseError("Bad file number");
}

// A number as the original wrote them: sign, digits with an optional point, optional exponent
// with E or D.
bool parseNumber(std::string field, double& value) {
    std::size_t i = 0;
    if (i < field.size() && (field[i] == '+' || field[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < field.size() && std::isdigit(static_cast<unsigned char>(field[i]))) ++i, ++digits;
    if (i < field.size() && field[i] == '.') {
        ++i;
        while (i < field.size() && std::isdigit(static_cast<unsigned char>(field[i]))) ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < field.size() && (field[i] == 'E' || field[i] == 'e' || field[i] == 'D' || field[i] == 'd')) {
        field[i] = 'e';
        ++i;
        if (i < field.size() && (field[i] == '+' || field[i] == '-')) ++i;
        std::size_t exponentDigits = 0;
        while (i < field.size() && std::isdigit(static_cast<unsigned char>(field[i]))) ++i, ++exponentDigits;
        if (exponentDigits == 0) return false;
    }
    if (i != field.size()) return false;
    const char* first = field.data();
    if (*first == '+') ++first;
    // strtod, not from_chars: the browser build's library has no floating-point from_chars.
    // The field is checked above, so no locale, hex or "inf" form reaches it. Too large for a
    // double is reported as an overflow by the caller; too small reads as 0, as 1e-50 does.
    char* end = nullptr;
    errno = 0;
    value = std::strtod(first, &end);
    if (end != field.data() + field.size()) return false;
    if (errno == ERANGE && std::isinf(value)) {
        value = HUGE_VAL;
    }
    return true;
}

}  // namespace

void setDataFolder(const std::string& folder) { dataFolder = folder; }

void openTextFile(const std::string& name) {
    closeAllFiles();
    const std::filesystem::path path =
        dataFolder.empty() ? pathFromUtf8(name) : pathFromUtf8(dataFolder) / pathFromUtf8(name);
    std::error_code ec;
    std::FILE* handle = nullptr;
    if (std::filesystem::is_regular_file(path, ec)) {
        handle = openFile(path, "rb");
        // There, but not ours to read: saying "not found" would send the player looking elsewhere.
        if (!handle && errno == EACCES)
            raiseError("Permission denied", TextOrigin{utf8FromPath(std::filesystem::absolute(path, ec)), 0});
    }
    if (!handle) raiseError("File not found", TextOrigin{name, 0});
    file.handle = handle;
    file.name = name;
}

std::string readLine() {
    requireOpen();
    const int startLine = file.line;
    if (peekByte() < 0) fail("Input past end of file", startLine);
    std::string text;
    for (;;) {
        const int c = peekByte();
        if (c < 0) break;
        if (isLineEnd(c)) {
            takeLineEnd();
            return text;
        }
        takeByte();
        text += static_cast<char>(c);
    }
    countLine();  // the last line had no line end
    return text;
}

float readNumber() {
    requireOpen();
    for (;;) {
        const int c = peekByte();
        if (isBlank(c)) {
            takeByte();
        } else if (isLineEnd(c)) {
            takeLineEnd();
        } else {
            break;
        }
    }
    const int fieldLine = file.line;
    if (peekByte() < 0) fail("Input past end of file", fieldLine);
    std::string field;
    for (;;) {
        const int c = peekByte();
        if (c < 0 || c == ',' || isBlank(c) || isLineEnd(c)) break;
        takeByte();
        field += static_cast<char>(c);
    }
    // Take what ended the field: a comma, a line end, or blanks then at most one comma or line end.
    int c = peekByte();
    if (isBlank(c)) {
        while (isBlank(peekByte())) takeByte();
        c = peekByte();
    }
    if (c == ',')
        takeByte();
    else if (isLineEnd(c))
        takeLineEnd();
    double value = 0;
    if (!parseNumber(field, value)) fail("Malformed number", fieldLine);
    if (std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max()))
        fail("Overflow", fieldLine);
    return static_cast<float>(value);
}

void closeAllFiles() {
    if (file.handle) std::fclose(file.handle);
    file = OpenFile{};
}

std::string openFileName() { return file.name; }

int currentLineNumber() { return file.line; }

}  // namespace platform
