/*
 * Builds the text of a run-time error, throws it, and can paint it on the text screen. The report
 * is composed the same way for what() and for report(). Both raising helpers end in one throw of
 * RuntimeError, while a normal end throws ProgramExit, which is no std::exception.
 */
#include "platform/errors.h"

#include <algorithm>
#include <utility>

#include "platform/cp437.h"
#include "platform/screen.h"

namespace platform {

namespace {

std::string composeReport(const std::string& message, const TextOrigin& origin) {
    if (origin.file.empty()) return message;
    std::string out = message + " (" + origin.file;
    if (origin.line > 0) out += ", line " + std::to_string(origin.line);
    out += ")";
    return out;
}

}  // namespace

// The base is initialised before the members, so composeReport reads both arguments before they
// are moved from.
RuntimeError::RuntimeError(std::string message, TextOrigin origin)
    : std::runtime_error(composeReport(message, origin)),
      message_(std::move(message)),
      origin_(std::move(origin)) {}

std::string RuntimeError::report() const { return composeReport(message_, origin_); }

void raiseError(const std::string& message, TextOrigin origin) {
    throw RuntimeError(message, std::move(origin));
}

void illegalFunctionCall(TextOrigin origin) { raiseError("Illegal function call", std::move(origin)); }

void endProgram() { throw ProgramExit{0}; }

void drawErrorScreen(const std::string& report, const std::string& lastLine) {
    setTextMode();
    setColour(7, 0);
    clearScreen();
    // Each line of the report, broken into rows of the screen's width; what does not fit above
    // the last line is left out (standard error has it whole).
    int row = 2;
    // An empty line takes no row, since the inner loop never runs for it.
    for (std::size_t from = 0; from <= report.size() && row <= 20;) {
        const std::size_t end = std::min(report.find('\n', from), report.size());
        const std::string text = utf8ToCp437(report.substr(from, end - from));
        // Cutting after conversion to one byte per character cannot split a UTF-8 sequence.
        for (std::size_t start = 0; start < text.size() && row <= 20; start += kTextColumns, ++row) {
            locate(row, 1);
            setColour(15, 0);
            printText(cp437ToUtf8(text.substr(start, kTextColumns)));
        }
        from = end + 1;
    }
    locate(row + 1, 1);
    setColour(7, 0);
    printText(lastLine);
}

}  // namespace platform
