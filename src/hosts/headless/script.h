#pragma once
// The headless host's scripts: one command a line.
#include <string>
#include <vector>

namespace hosts {

// One command of a script (see parseScript for the language).
struct ScriptCommand {
    enum class Kind { Key, Down, Up, Wait, Shot, Clock, Text, Quit };
    Kind kind = Kind::Quit;
    std::string argument;  // key name or file name
    double number = 0;     // wait count or clock seconds
    int line = 0;
};

// Parses a script: one command a line; blank lines and lines starting with # are ignored.
//   key K | down K | up K | wait N | shot FILE.png | clock S | text FILE.txt | quit
// Throws ScriptError naming the line for an unknown command or key name.
std::vector<ScriptCommand> parseScript(const std::string& scriptText);

struct ScriptError {
    std::string message;  // "line 3: unknown key name FOO"
};

}  // namespace hosts
