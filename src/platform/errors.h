#pragma once
// Run-time errors of the platform and how the program ends.
// The game installs no error handling of its own: any of these unwinds to the host's main,
// which reports it (standard error, and on screen in the window) and exits with status 1.
#include <stdexcept>
#include <string>

namespace platform {

// Where a piece of outside text came from, so an error can name it ("vehic.zel", line 3).
struct TextOrigin {
    std::string file;  // empty when the text is the program's own
    int line = 0;      // 1-based; 0 when unknown
};

// A run-time error: message such as "File not found", plus the file and line it concerns.
class RuntimeError : public std::runtime_error {
public:
    RuntimeError(std::string message, TextOrigin origin);
    const std::string& message() const { return message_; }
    const TextOrigin& origin() const { return origin_; }
    // The whole report: "Illegal function call (vehic.zel, line 3)", "File not found (modos.zel)".
    std::string report() const;

private:
    std::string message_;
    TextOrigin origin_;
};

// Thrown by endProgram() and by a host whose window was closed; exit status 0.
struct ProgramExit {
    int status = 0;
};

// Ends the program with the platform's error report.
[[noreturn]] void raiseError(const std::string& message, TextOrigin origin = {});

// "Illegal function call": a numeric argument out of an operation's range.
[[noreturn]] void illegalFunctionCall(TextOrigin origin = {});

// Ends the program normally.
[[noreturn]] void endProgram();

// The screen a host shows when the program ended with an error, for a player who may have started
// the game from an icon and sees no terminal: the report (UTF-8, one line or more), each line
// broken into rows of the text screen's width from row 2, white on black, and below it
// `lastLine` in grey ("Presione una tecla para terminar."). The display is in text mode after it.
void drawErrorScreen(const std::string& report, const std::string& lastLine);

}  // namespace platform
