/*
 * Turns script text into ScriptCommand values, either all at once (parseScript) or one by one from
 * a file descriptor (ScriptReader). Both ways cut the input at '\n', count lines from 1 and hand
 * each line to parseScriptLine, so they share one grammar and the same messages. ScriptReader
 * keeps its unread bytes in buffer_ between start_ and end_: next() searches them for a line end,
 * fill() adds more, and peek() parks one command in peeked_, which next() hands out before it
 * reads on. A line that cannot be parsed ends in a thrown ScriptError with its number.
 */
#include "hosts/headless/script.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "hosts/common/key_names.h"
#include "platform/paths.h"

namespace hosts {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// Cuts at runs of blanks, so no word is empty and a blank line gives no words. The words are views
// into `line`, which for ScriptReader is a buffer that a later fill() may shift; what a command
// keeps is therefore copied into its own string.
std::vector<std::string_view> splitWords(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && isSpace(line[i])) ++i;
        const std::size_t start = i;
        while (i < line.size() && !isSpace(line[i])) ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

[[noreturn]] void scriptError(std::uint64_t line, const std::string& what) {
    throw ScriptError{"line " + std::to_string(line) + ": " + what};
}

// from_chars takes no leading blank or sign here; the pointer test refuses a tail, as in 12x, and
// r.ec a number over 64 bits. `value` is set only on success, and a double holds whole numbers up
// to kMaxWait exactly.
bool parseCount(std::string_view text, double& value) {
    std::uint64_t n = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), n);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size() || n > kMaxWait) return false;
    value = static_cast<double>(n);
    return true;
}

// `bound down K`, `bound up K`, `focus lost`, `focus back`.
ScriptCommand parseTwoWordCommand(const std::vector<std::string_view>& words, std::uint64_t lineNumber) {
    using Kind = ScriptCommand::Kind;
    ScriptCommand command;
    command.line = lineNumber;
    const std::string name(words[0]);
    // Empty for a lone `bound` or `focus`: it then matches neither pair below and ends at the last
    // scriptError.
    const std::string how = words.size() > 1 ? std::string(words[1]) : "";
    const bool bound = name == "bound";
    if (bound && (how == "down" || how == "up")) {
        command.kind = how == "down" ? Kind::BoundDown : Kind::BoundUp;
        if (words.size() < 3) scriptError(lineNumber, "missing argument to bound " + how);
        if (words.size() > 3) scriptError(lineNumber, "too many arguments to bound " + how);
        command.argument = std::string(words[2]);
        if (!lookUpKey(command.argument))
            scriptError(lineNumber, "unknown key name " + printable(command.argument));
        return command;
    }
    if (!bound && (how == "lost" || how == "back")) {
        command.kind = how == "lost" ? Kind::FocusLost : Kind::FocusBack;
        if (words.size() > 2) scriptError(lineNumber, "too many arguments to focus");
        return command;
    }
    scriptError(lineNumber, bound ? "bound needs down or up, then a key name" : "focus needs lost or back");
}

}  // namespace

// strtod read as from_chars reads (the browser build's library has no floating-point
// from_chars): no blank or '+' in front, no hex form, out of range or infinite is no number.
bool parseClockSeconds(std::string_view view, double& value) {
    const std::string text(view);
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0])) || text[0] == '+') return false;
    const std::size_t at = text[0] == '-' ? 1 : 0;
    // strtod would read 0x10 as 16. `at` steps over a '-', so -0x10 is caught too.
    if (text.size() > at + 1 && text[at] == '0' && (text[at + 1] == 'x' || text[at + 1] == 'X')) return false;
    char* end = nullptr;
    errno = 0;
    // `value` is written before the last checks, so it means nothing when the result is false.
    value = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size()) return false;
    // ERANGE with infinity or 0 is a number too large or too small, such as 1e400 or 1e-400. A
    // tiny result still above 0 may set ERANGE as well and is kept.
    if (errno == ERANGE && (std::isinf(value) || value == 0)) return false;
    // The comparison is false for nan and for numbers below 0; isfinite refuses a written inf,
    // which sets no ERANGE.
    return value >= 0 && std::isfinite(value);
}

std::optional<ScriptCommand> parseScriptLine(std::string_view line, std::uint64_t lineNumber) {
    // A CR before the line end is part of the line end, as in a file with DOS line ends.
    if (line.size() - (line.ends_with('\r') ? 1 : 0) > kMaxScriptLineBytes) {
        scriptError(lineNumber, "longer than " + std::to_string(kMaxScriptLineBytes) + " bytes");
    }
    const std::vector<std::string_view> words = splitWords(line);
    // words[0][0] exists because splitWords gives no empty word. Only a # that starts the first
    // word makes a comment: `wait 5 # rest` has four words and is refused below.
    if (words.empty() || words[0][0] == '#') return std::nullopt;
    ScriptCommand command;
    command.line = lineNumber;
    const std::string name(words[0]);
    using Kind = ScriptCommand::Kind;
    if (name == "key")
        command.kind = Kind::Key;
    else if (name == "down")
        command.kind = Kind::Down;
    else if (name == "up")
        command.kind = Kind::Up;
    else if (name == "wait")
        command.kind = Kind::Wait;
    else if (name == "clock")
        command.kind = Kind::Clock;
    else if (name == "shot")
        command.kind = Kind::Shot;
    else if (name == "text")
        command.kind = Kind::Text;
    else if (name == "quit")
        command.kind = Kind::Quit;
    else if (name == "lang")
        command.kind = Kind::Lang;
    else if (name == "bound" || name == "focus")
        return parseTwoWordCommand(words, lineNumber);
    else
        scriptError(lineNumber, "unknown command " + printable(name));

    // Of the commands that get here, quit alone takes no argument. The others take exactly one
    // word, so a file name with a blank in it counts as two and is refused.
    const bool takesArgument = command.kind != Kind::Quit;
    if (takesArgument && words.size() < 2) scriptError(lineNumber, "missing argument to " + name);
    if (words.size() > (takesArgument ? 2u : 1u)) scriptError(lineNumber, "too many arguments to " + name);
    if (!takesArgument) return command;
    const std::string argument(words[1]);
    switch (command.kind) {
        case Kind::Key:
        case Kind::Down:
        case Kind::Up:
            if (!lookUpKey(argument)) scriptError(lineNumber, "unknown key name " + printable(argument));
            command.argument = argument;
            break;
        case Kind::Wait:
            if (!parseCount(argument, command.number)) {
                scriptError(lineNumber, "wait needs a whole number from 0 to " + std::to_string(kMaxWait) +
                                            ", not " + printable(argument));
            }
            break;
        case Kind::Clock:
            if (!parseClockSeconds(argument, command.number)) {
                scriptError(lineNumber, "clock needs seconds, not " + printable(argument));
            }
            break;
        case Kind::Lang:
            if (!platform::languageFromCode(argument)) {
                scriptError(lineNumber, "lang needs en or es, not " + printable(argument));
            }
            command.argument = argument;
            break;
        // Shot and Text: the file name is taken as written, with no check here.
        default:
            command.argument = argument;
            break;
    }
    return command;
}

std::vector<ScriptCommand> parseScript(const std::string& scriptText) {
    std::vector<ScriptCommand> commands;
    std::string_view rest = scriptText;
    std::uint64_t lineNumber = 0;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        // Without a '\n', `end` is npos and substr takes all that is left, so the last line needs
        // no line end. A closing '\n' leaves `rest` empty and adds no line.
        const std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        // The number goes up for blank and comment lines too, so messages name the line as it
        // stands in the file.
        if (auto command = parseScriptLine(line, ++lineNumber)) commands.push_back(std::move(*command));
    }
    return commands;
}

// ---- reading as it runs -----------------------------------------------------------------------

std::optional<ScriptReader> ScriptReader::open(const std::string& path, std::string& error) {
    const int fd = platform::openForReading(platform::pathFromUtf8(path));
    if (fd < 0) {
        error = std::strerror(errno);
        return std::nullopt;
    }
    struct stat info {};
    // The open descriptor is checked, not the path, so what is tested is what will be read. `info`
    // starts zeroed: if fstat fails, it is no folder and the second message is given.
    if (fstat(fd, &info) != 0 || !(S_ISREG(info.st_mode) || S_ISFIFO(info.st_mode))) {
        error = S_ISDIR(info.st_mode) ? "is a folder, not a file" : "is not a file or a pipe";
        ::close(fd);
        return std::nullopt;
    }
    return ScriptReader(fd);
}

// The descriptor has one owner: the source is left with -1, so its destructor closes nothing.
ScriptReader::ScriptReader(ScriptReader&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      buffer_(std::move(other.buffer_)),
      start_(other.start_),
      end_(other.end_),
      bytesRead_(other.bytesRead_),
      lineNumber_(other.lineNumber_),
      atEnd_(other.atEnd_),
      peeked_(std::move(other.peeked_)) {}

ScriptReader::~ScriptReader() {
    if (fd_ >= 0) ::close(fd_);
}

// Adds what one read() gives, which may be less than a line; next() calls again until it has
// enough. Pointers into the buffer do not hold across a call, but offsets from start_ do.
bool ScriptReader::fill() {
    if (atEnd_) return false;
    // next() calls with at most kMaxScriptLineBytes + 1 unread bytes, so moving them to the front
    // leaves room. With a full buffer, read() would be asked for 0 bytes and its 0 taken for the
    // end of the file.
    if (start_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + start_, end_ - start_);
        end_ -= start_;
        start_ = 0;
    }
    for (;;) {
        // (The room is a few kB: it fits Windows' unsigned count too.)
        const auto got = ::read(fd_, buffer_.data() + end_, static_cast<unsigned>(buffer_.size() - end_));
        if (got < 0 && errno == EINTR) continue;
        // lineNumber_ counts the lines already cut off, so the one being read is the next.
        if (got < 0)
            throw ScriptError{"line " + std::to_string(lineNumber_ + 1) + ": " + std::strerror(errno)};
        if (got == 0) {
            atEnd_ = true;
            return false;
        }
        end_ += static_cast<std::size_t>(got);
        bytesRead_ += static_cast<std::uint64_t>(got);
        return true;
    }
}

const std::optional<ScriptCommand>& ScriptReader::peek() {
    // The outer optional says whether a command was looked up, the inner one whether there was
    // any. At the end of the script the inner one is empty but kept, so a second peek() does not
    // read again.
    if (!peeked_) peeked_ = next();
    return *peeked_;
}

std::optional<platform::Language> takeLeadingLanguage(ScriptReader& reader) {
    std::optional<platform::Language> language;
    // The first command that is not `lang` stays parked in the reader. For `lang en`, `lang es`,
    // `wait 5` the result is es, and next() then gives the wait.
    while (reader.peek() && reader.peek()->kind == ScriptCommand::Kind::Lang) {
        language = platform::languageFromCode(reader.next()->argument);
    }
    return language;
}

std::optional<platform::Language> takeLeadingLanguage(std::vector<ScriptCommand>& commands) {
    std::optional<platform::Language> language;
    std::size_t leading = 0;
    for (; leading < commands.size() && commands[leading].kind == ScriptCommand::Kind::Lang; ++leading)
        language = platform::languageFromCode(commands[leading].argument);
    // Only the run at the front goes: a `lang` after another command stays in the list, where
    // sessionReplay refuses it.
    commands.erase(commands.begin(), commands.begin() + static_cast<std::ptrdiff_t>(leading));
    return language;
}

std::optional<ScriptCommand> ScriptReader::next() {
    if (peeked_) {
        std::optional<ScriptCommand> command = std::move(*peeked_);
        peeked_.reset();
        return command;
    }
    // The buffer holds a whole line of the longest allowed length and its line end, so a line
    // that does not fit is too long: the reader never holds more than that.
    static_assert(kMaxScriptLineBytes + 2 <= 65536);
    for (;;) {
        std::size_t scanned = 0;  // bytes after start_ searched already
        const char* newline = nullptr;
        for (;;) {
            newline = static_cast<const char*>(
                std::memchr(buffer_.data() + start_ + scanned, '\n', end_ - start_ - scanned));
            // 4097 bytes without a '\n' may still be a line of full length and its CR, so the
            // search goes on; from 4098 the line is too long whatever follows.
            if (newline != nullptr || end_ - start_ > kMaxScriptLineBytes + 1) break;
            scanned = end_ - start_;
            if (!fill()) break;
        }
        std::string_view line(buffer_.data() + start_, end_ - start_);
        if (newline != nullptr) {
            line = line.substr(0, static_cast<std::size_t>(newline - (buffer_.data() + start_)));
        } else if (line.empty()) {
            // Nothing left and no line end: the script is over. A last line without '\n' is not
            // empty and is parsed like the others.
            return std::nullopt;
        } else if (line.size() > kMaxScriptLineBytes + 1) {
            // 4098 bytes: even if the last is a CR and is not counted, 4097 remain, so
            // parseScriptLine throws.
            line = line.substr(0, kMaxScriptLineBytes + 2);  // enough to be refused
        }
        ++lineNumber_;
        auto command = parseScriptLine(line, lineNumber_);
        // The '\n' is not part of `line`, so it is stepped over separately. A blank or comment
        // line gives no command, and the loop goes on to the next.
        start_ += line.size() + (newline != nullptr ? 1 : 0);
        if (command) return command;
    }
}

}  // namespace hosts
