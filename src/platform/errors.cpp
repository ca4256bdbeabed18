#include "platform/errors.h"

#include <utility>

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

}  // namespace platform
