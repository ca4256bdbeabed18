#pragma once
// The headless host: no window, no audio, a virtual clock; driven by a script.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/host.h"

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

class HeadlessHost : public platform::Host {
public:
    explicit HeadlessHost(std::vector<ScriptCommand> script, double clockSeconds = 0);
    void poll() override;
    void frameShown() override;
    double now() override;
    void sleepUntil(double time) override;
    double secondsSinceMidnight() override;
    void startTone(float frequency, double seconds) override;

    std::uint64_t polls() const { return polls_; }

private:
    void runCommands();
    std::vector<ScriptCommand> script_;
    std::size_t next_ = 0;
    std::uint64_t waitLeft_ = 0;
    std::uint64_t polls_ = 0;
    double clock_ = 0;
    double now_ = 0;
    std::vector<int> pendingBreaks_;  // break codes of `key` presses, delivered at the next poll
};

// Writes what is on display as an indexed 640x350 PNG (palette index = colour index).
void writeScreenshot(const std::string& pngPath);
// Writes the text cells on display: 25 lines of characters (UTF-8), then 25 lines of 80 hex
// foreground digits, then 25 lines of background digits.
void writeTextDump(const std::string& txtPath);

}  // namespace hosts
