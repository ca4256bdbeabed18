#pragma once
// The headless host's scripts: one command a line.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/common/printable.h"  // the script's messages quote its text
#include "platform/game_texts.h"

namespace hosts {

// One command of a script (see parseScript for the language).
struct ScriptCommand {
    enum class Kind {
        Key,
        Down,
        Up,
        BoundDown,
        BoundUp,
        FocusLost,
        FocusBack,
        Wait,
        Shot,
        Clock,
        Text,
        Quit,
        Lang
    };
    Kind kind = Kind::Quit;
    std::string argument;  // key name, file name or language code
    double number = 0;     // wait count (0 to kMaxWait, so exact) or clock seconds
    std::uint64_t line = 0;
};

// A script line may hold this many bytes, its line end aside.
constexpr std::size_t kMaxScriptLineBytes = 4096;
// The longest `wait`: about five years of battle frames at the default speed.
constexpr std::uint64_t kMaxWait = 4'000'000'000;

// Seconds since midnight as `clock` and --clock take them: a decimal number, 0 or more, finite.
bool parseClockSeconds(std::string_view text, double& value);

// Parses a script: one command a line; blank lines and lines starting with # are ignored.
//   key K | down K | up K | wait N | shot FILE.png | clock S | text FILE.txt | quit | lang en|es
//   bound down K | bound up K: the key event on the line before is, as the player's key bindings
//     read it (the battle's keys), a press or release of K (a recording of bound keys writes it)
//   focus lost | focus back: the player left the game (the window lost the focus), or came back
//   lang en | lang es: the language the session was played in; it comes before every other command
// Throws ScriptError naming the line for an unknown command or key name, a bad number or a line
// over kMaxScriptLineBytes.
std::vector<ScriptCommand> parseScript(const std::string& scriptText);

// One line of a script (its line end removed): the command, or nothing for a blank line or a
// comment. Throws ScriptError as parseScript does.
std::optional<ScriptCommand> parseScriptLine(std::string_view line, std::uint64_t lineNumber);

// A script read as it runs, a line at a time, so that memory stays the same whatever its length.
// Only a regular file or a pipe is read: a folder or a device is refused.
class ScriptReader {
public:
    ~ScriptReader();
    ScriptReader(const ScriptReader&) = delete;
    ScriptReader& operator=(const ScriptReader&) = delete;

    // Nullopt with `error` set ("is a folder", "No such file or directory") when it cannot be read.
    static std::optional<ScriptReader> open(const std::string& path, std::string& error);
    ScriptReader(ScriptReader&& other) noexcept;

    // The next command; nullopt at the end of the script. Throws ScriptError.
    std::optional<ScriptCommand> next();
    // The command next() gives next, left to it.
    const std::optional<ScriptCommand>& peek();
    // Bytes taken from the file so far.
    std::uint64_t bytesRead() const { return bytesRead_; }

private:
    explicit ScriptReader(int fd) : fd_(fd) {}
    bool fill();  // false at the end of the file
    int fd_ = -1;
    std::vector<char> buffer_ = std::vector<char>(65536);
    std::size_t start_ = 0, end_ = 0;
    std::uint64_t bytesRead_ = 0;
    std::uint64_t lineNumber_ = 0;
    bool atEnd_ = false;
    std::optional<std::optional<ScriptCommand>> peeked_;
};

// The language of the `lang` commands a script starts with (the last of them), taken from the
// reader; nothing when it starts with none. Throws ScriptError.
std::optional<platform::Language> takeLeadingLanguage(ScriptReader& reader);
// The same for a script read whole: the leading `lang` commands are removed.
std::optional<platform::Language> takeLeadingLanguage(std::vector<ScriptCommand>& commands);

struct ScriptError {
    std::string message;  // "line 3: unknown key name FOO"
};

}  // namespace hosts
