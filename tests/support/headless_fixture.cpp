/*
 * Gives each test a reset platform with a scripted host, plus helpers to inspect what was drawn,
 * run built programs and handle files. The fixture owns the host while the platform gets only a
 * raw pointer, so installing and freeing follow a fixed order. Programs run through a shell
 * command whose environment points at new folders under one shared temporary directory, and their
 * wait status is turned into an exit code or -1.
 */
#include "support/headless_fixture.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <utility>
#include <vector>

#include "platform/cp437.h"
#include "platform/host.h"
#include "platform/screen.h"

namespace testsupport {

void HeadlessTest::SetUp() {
    platform::resetPlatform();
    host_ = std::make_unique<hosts::HeadlessHost>(std::vector<hosts::ScriptCommand>{});
    platform::installHost(host_.get());
}

void HeadlessTest::TearDown() {
    // The host is taken out of the platform before it is freed, so the pointer handed over in
    // SetUp is not left behind.
    platform::installHost(nullptr);
    platform::resetPlatform();
    host_.reset();
}

void HeadlessTest::useScript(const std::string& script, double clockSeconds) {
    auto replacement = std::make_unique<hosts::HeadlessHost>(hosts::parseScript(script), clockSeconds);
    // The new host is installed while the old one still exists; the move below then destroys the
    // old one, once it has been replaced.
    platform::installHost(replacement.get());
    host_ = std::move(replacement);
}

int pixel(int page, int x, int y) {
    // Pixels are stored row after row, so x must stay below the screen width or the lookup lands
    // in a later row. A page or index outside the arrays throws.
    return platform::display()
        .pages.at(static_cast<std::size_t>(page))
        .pixels.at(static_cast<std::size_t>(y * platform::kScreenWidth + x));
}

std::string textRow(int row) {
    const platform::TextCells& cells = platform::textOnDisplay();
    std::string line;
    for (int column = 0; column < platform::kTextColumns; ++column) {
        // Rows count from 1 and cells from 0: with 80 columns, row 2 starts at index 80.
        const auto index = static_cast<std::size_t>((row - 1) * platform::kTextColumns + column);
        line += static_cast<char>(cells.at(index).character);
    }
    return platform::cp437ToUtf8(line);
}

// HOME and the XDG folders of one run: empty folders made for it, removed with the test program.
std::vector<std::pair<std::string, std::string>> hermeticEnvironment() {
    // Built on the first call and removed at program exit. The counter gives each call its own
    // folder below it: run-1, run-2 and so on.
    static const TempDirectory root;
    static int runs = 0;
    const std::filesystem::path base = root.path() / ("run-" + std::to_string(++runs));
    const std::vector<std::pair<std::string, std::string>> variables = {
        {"HOME", (base / "home").string()},
        {"XDG_DATA_HOME", (base / "data").string()},
        {"XDG_DATA_DIRS", (base / "system-data").string()},
        {"XDG_CONFIG_HOME", (base / "config").string()},
        {"SDL_VIDEODRIVER", "dummy"},
        {"SDL_AUDIODRIVER", "dummy"},
    };
    // Only the folder values start with a slash, so the dummy driver names create nothing.
    for (const auto& [name, value] : variables)
        if (value.starts_with('/')) std::filesystem::create_directories(value);
    return variables;
}

std::string hermeticCommand(const std::string& name, const std::string& arguments, const std::string& env) {
    const std::filesystem::path binary = binaryPath(name);
    if (!std::filesystem::exists(binary))
        ADD_FAILURE() << binary << " is missing: build the " << name << " target";
    std::string command = "env";
    for (const auto& [variable, value] : hermeticEnvironment())
        command += " " + variable + "=" + shellQuoted(value);
    // The env command applies assignments from left to right, so a variable repeated here replaces
    // the value set above.
    if (!env.empty()) command += " " + env;
    return command + " " + shellQuoted(binary) + (arguments.empty() ? "" : " " + arguments);
}

int shellStatus(const std::string& command) {
    // The result is a wait status, not an exit code, and has to be unpacked; death by a signal
    // gives -1.
    const int raw = std::system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

ProgramRun runBuiltProgram(const std::string& name, const std::string& arguments) {
    // Checked before hermeticCommand makes the same check, so a missing binary is reported once
    // and no shell is started.
    if (!std::filesystem::exists(binaryPath(name))) {
        ADD_FAILURE() << binaryPath(name) << " is missing: build the " << name << " target";
        return {};
    }
    ProgramRun run;
    FILE* pipe = ::popen((hermeticCommand(name, arguments) + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) run.output += buffer;
    // The output is read to its end first, because closing the pipe early could stop a program
    // that is still printing.
    const int raw = ::pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

std::vector<std::string> readLines(const std::filesystem::path& path) {
    std::istringstream text(readFile(path));
    std::vector<std::string> lines;
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    return lines;
}

std::string shellQuoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

std::filesystem::path sourcePath(const std::string& relative) {
    return std::filesystem::path(MARVOLANTICA_SOURCE_DIR) / relative;
}

std::filesystem::path binaryPath(const std::string& relative) {
    return std::filesystem::path(MARVOLANTICA_BINARY_DIR) / relative;
}

ScopedWorkingDirectory::ScopedWorkingDirectory(const std::filesystem::path& dir)
    : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir);
}

ScopedWorkingDirectory::~ScopedWorkingDirectory() {
    // The error code overload keeps the destructor from throwing when the old directory is gone.
    std::error_code ec;
    std::filesystem::current_path(previous_, ec);
}

TempDirectory::TempDirectory() {
    std::random_device seed;
    std::mt19937_64 random(seed() ^ static_cast<std::uint64_t>(::getpid()));
    for (;;) {
        path_ = std::filesystem::temp_directory_path() / ("marvolantica-test-" + std::to_string(random()));
        // False means the name is already taken, so the loop draws another number; a real error
        // throws instead of looping forever.
        if (std::filesystem::create_directory(path_)) break;
    }
}

TempDirectory::~TempDirectory() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

void TempDirectory::write(const std::string& name, const std::string& contents) const {
    std::ofstream out(path_ / name, std::ios::binary);
    out << contents;
    if (!out) throw std::runtime_error("cannot write " + (path_ / name).string());
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace testsupport
