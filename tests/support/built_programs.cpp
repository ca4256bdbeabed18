// Test support: programs of the build run hermetically through the shell (Linux only: the
// Windows edition runs its programs from CTest, tests/windows/).
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/headless_fixture.h"

namespace testsupport {

// HOME and the XDG folders of one run: empty folders made for it, removed with the test program.
std::vector<std::pair<std::string, std::string>> hermeticEnvironment() {
    // Both statics are shared by all calls. The count gives run-1, run-2 and so on under one root,
    // so a later run never sees files that an earlier one left.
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
    // Only values that start with a slash are folders to create; the driver name "dummy" is
    // skipped.
    for (const auto& [name, value] : variables)
        if (value.starts_with('/')) std::filesystem::create_directories(value);
    return variables;
}

std::string hermeticCommand(const std::string& name, const std::string& arguments, const std::string& env) {
    const std::filesystem::path binary = binaryPath(name);
    // ADD_FAILURE does not return, so with a missing binary the test is marked failed and the
    // command is still built.
    if (!std::filesystem::exists(binary))
        ADD_FAILURE() << binary << " is missing: build the " << name << " target";
    std::string command = "env";
    for (const auto& [variable, value] : hermeticEnvironment())
        command += " " + variable + "=" + shellQuoted(value);
    // The env tool applies assignments from left to right, so one added here replaces an earlier
    // setting of the same variable.
    if (!env.empty()) command += " " + env;
    return command + " " + shellQuoted(binary) + (arguments.empty() ? "" : " " + arguments);
}

int shellStatus(const std::string& command) {
    const int raw = std::system(command.c_str());
    // The raw value is a wait status, not the exit code: on Linux a program that exits with 3
    // gives 768 here, which WEXITSTATUS turns back into 3.
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

ProgramRun runBuiltProgram(const std::string& name, const std::string& arguments) {
    // Returning here leaves the default status of -1 and empty output, and reports the missing
    // binary once instead of again in hermeticCommand.
    if (!std::filesystem::exists(binaryPath(name))) {
        ADD_FAILURE() << binaryPath(name) << " is missing: build the " << name << " target";
        return {};
    }
    ProgramRun run;
    // popen captures standard output only, so the redirection sends standard error into the same
    // pipe.
    FILE* pipe = ::popen((hermeticCommand(name, arguments) + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) run.output += buffer;
    const int raw = ::pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

std::string shellQuoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

}  // namespace testsupport
