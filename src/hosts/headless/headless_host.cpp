#include "hosts/headless/headless_host.h"

#include <png.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include "platform/cp437.h"
#include "platform/errors.h"
#include "hosts/common/key_names.h"
#include "platform/keyboard.h"
#include "platform/palette.h"
#include "platform/screen.h"

namespace platform {

namespace {

constexpr double kFrameSeconds = 1.0 / 24.0;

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

HeadlessHost::HeadlessHost(std::vector<ScriptCommand> script, double clockSeconds)
    : script_(std::move(script)), clock_(clockSeconds) {}

void HeadlessHost::poll() {
    ++polls_;
    for (int code : pendingBreaks_) deliverScanCode(code);
    pendingBreaks_.clear();
    if (waitLeft_ > 0) {
        --waitLeft_;
        return;
    }
    runCommands();
}

void HeadlessHost::runCommands() {
    while (next_ < script_.size()) {
        const ScriptCommand& command = script_[next_++];
        switch (command.kind) {
            case ScriptCommand::Kind::Key:
            case ScriptCommand::Kind::Down: {
                const KeyDefinition key = *lookUpKey(command.argument);
                queueKeyText(key.text);
                deliverScanCode(key.scanCode);
                if (command.kind == ScriptCommand::Kind::Key) pendingBreaks_.push_back(key.scanCode + 128);
                break;
            }
            case ScriptCommand::Kind::Up:
                deliverScanCode(lookUpKey(command.argument)->scanCode + 128);
                break;
            case ScriptCommand::Kind::Wait:
                if (command.number >= 1) {
                    // This poll is the first of those that pass.
                    waitLeft_ = static_cast<std::uint64_t>(command.number) - 1;
                    return;
                }
                break;
            case ScriptCommand::Kind::Shot:
                writeScreenshot(command.argument);
                break;
            case ScriptCommand::Kind::Text:
                writeTextDump(command.argument);
                break;
            case ScriptCommand::Kind::Clock:
                clock_ = command.number;
                break;
            case ScriptCommand::Kind::Quit:
                throw ProgramExit{0};
        }
    }
    throw ProgramExit{0};
}

void HeadlessHost::frameShown() { now_ += kFrameSeconds; }

double HeadlessHost::now() { return now_; }

void HeadlessHost::sleepUntil(double time) {
    if (time > now_) now_ = time;
}

double HeadlessHost::secondsSinceMidnight() { return clock_; }

void HeadlessHost::startTone(float, double) {}

void writeScreenshot(const std::string& pngPath) {
    auto pixels = std::make_unique<PagePixels>();
    renderDisplay(*pixels);
    std::FILE* out = std::fopen(pngPath.c_str(), "wb");
    if (!out) throw ScriptError{"cannot write " + pngPath};
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(out);
        throw ScriptError{"cannot write " + pngPath};
    }
    png_init_io(png, out);
    png_set_IHDR(png, info, kScreenWidth, kScreenHeight, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color colours[16];
    for (std::size_t i = 0; i < 16; ++i) {
        colours[i].red = static_cast<png_byte>(kPalette[i] >> 16);
        colours[i].green = static_cast<png_byte>(kPalette[i] >> 8);
        colours[i].blue = static_cast<png_byte>(kPalette[i]);
    }
    png_set_PLTE(png, info, colours, 16);
    png_write_info(png, info);
    for (int y = 0; y < kScreenHeight; ++y)
        png_write_row(png, pixels->data() + static_cast<std::size_t>(y) * kScreenWidth);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    if (std::fclose(out) != 0) throw ScriptError{"cannot write " + pngPath};
}

void writeTextDump(const std::string& txtPath) {
    const TextCells& cells = textOnDisplay();
    std::string dump;
    for (int row = 0; row < kTextRows; ++row) {
        std::string line;
        for (int column = 0; column < kTextColumns; ++column) {
            const std::uint8_t c = cells[static_cast<std::size_t>(row * kTextColumns + column)].character;
            line += static_cast<char>(c == 0 ? ' ' : c);
        }
        dump += cp437ToUtf8(line) + "\n";
    }
    constexpr char kHex[] = "0123456789ABCDEF";
    for (int layer = 0; layer < 2; ++layer)
        for (int row = 0; row < kTextRows; ++row) {
            for (int column = 0; column < kTextColumns; ++column) {
                const TextCell& cell = cells[static_cast<std::size_t>(row * kTextColumns + column)];
                dump += kHex[(layer == 0 ? cell.foreground : cell.background) & 15];
            }
            dump += '\n';
        }
    std::ofstream out(txtPath, std::ios::binary);
    out << dump;
    out.close();
    if (!out) throw ScriptError{"cannot write " + txtPath};
}

}  // namespace platform
