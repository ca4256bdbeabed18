#include "hosts/headless/script.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "hosts/common/key_names.h"

namespace hosts {

namespace {

std::vector<std::string> splitWords(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string word;
    while (in >> word) words.push_back(word);
    return words;
}

[[noreturn]] void scriptError(int line, const std::string& what) {
    throw ScriptError{"line " + std::to_string(line) + ": " + what};
}

bool parseCount(const std::string& text, double& value) {
    std::uint64_t n = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), n);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return false;
    value = static_cast<double>(n);
    return true;
}

// strtod read as from_chars reads (the browser build's library has no floating-point
// from_chars): no blank or '+' in front, no hex form, out of range is no number.
bool parseSeconds(const std::string& text, double& value) {
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0])) || text[0] == '+') return false;
    const std::size_t at = text[0] == '-' ? 1 : 0;
    if (text.size() > at + 1 && text[at] == '0' && (text[at + 1] == 'x' || text[at + 1] == 'X')) return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size()) return false;
    if (errno == ERANGE && (std::isinf(value) || value == 0)) return false;
    return value >= 0;
}

}  // namespace

std::vector<ScriptCommand> parseScript(const std::string& scriptText) {
    std::vector<ScriptCommand> commands;
    std::istringstream in(scriptText);
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        const std::vector<std::string> words = splitWords(line);
        if (words.empty() || words[0][0] == '#') continue;
        ScriptCommand command;
        command.line = lineNumber;
        const std::string& name = words[0];
        const bool takesArgument = name != "quit";
        if (takesArgument && words.size() < 2) scriptError(lineNumber, "missing argument to " + name);
        if (words.size() > (takesArgument ? 2u : 1u)) scriptError(lineNumber, "too many arguments to " + name);
        if (name == "key" || name == "down" || name == "up") {
            command.kind = name == "key" ? ScriptCommand::Kind::Key
                         : name == "down" ? ScriptCommand::Kind::Down
                                          : ScriptCommand::Kind::Up;
            if (!lookUpKey(words[1])) scriptError(lineNumber, "unknown key name " + words[1]);
            command.argument = words[1];
        } else if (name == "wait") {
            command.kind = ScriptCommand::Kind::Wait;
            if (!parseCount(words[1], command.number))
                scriptError(lineNumber, "wait needs a whole number, not " + words[1]);
        } else if (name == "clock") {
            command.kind = ScriptCommand::Kind::Clock;
            if (!parseSeconds(words[1], command.number))
                scriptError(lineNumber, "clock needs seconds, not " + words[1]);
        } else if (name == "shot") {
            command.kind = ScriptCommand::Kind::Shot;
            command.argument = words[1];
        } else if (name == "text") {
            command.kind = ScriptCommand::Kind::Text;
            command.argument = words[1];
        } else if (name == "quit") {
            command.kind = ScriptCommand::Kind::Quit;
        } else {
            scriptError(lineNumber, "unknown command " + name);
        }
        commands.push_back(std::move(command));
    }
    return commands;
}

}  // namespace hosts
