#pragma once
// Test support: a fresh platform with a headless host for every test.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "hosts/headless/headless_host.h"

namespace testsupport {

// Every test starts from the power-on state: all platform services reset, and a headless host
// whose script is empty (the first readKey then ends the program with ProgramExit).
class HeadlessTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Replaces the host with one that runs `script` (the marvolantica-headless language).
    void useScript(const std::string& script, double clockSeconds = 0);
    hosts::HeadlessHost& host() { return *host_; }

private:
    std::unique_ptr<hosts::HeadlessHost> host_;
};

// Pixel of a graphics page, and the character and colours of a text cell on display.
int pixel(int page, int x, int y);
// The text of row `row` (1-based) on display as UTF-8, 80 characters.
std::string textRow(int row);

// Paths inside the source tree.
std::filesystem::path sourcePath(const std::string& relative);  // e.g. "data", "tests/battle/fixtures"
std::filesystem::path binaryPath(const std::string& relative);  // e.g. "marvolantica-headless"

// ---- programs of the build, run hermetically ----------------------------------------------
// Every test that runs a program of the build runs it through these: its HOME, XDG_DATA_HOME,
// XDG_DATA_DIRS and XDG_CONFIG_HOME are fresh empty folders of its own, so that no installed copy
// of the game, and none of the player's data or settings, can stand in for what the test gives
// it (or be written to). SDL gets its dummy drivers.

// A shell command that runs the build's `name` with `arguments` (shell words) so; `env`
// (VAR=value ...) comes after those settings and wins. Add redirections or pipes around it.
std::string hermeticCommand(const std::string& name, const std::string& arguments,
                            const std::string& env = "");
// The same settings as variable and value, for a child about to exec a program of the build
// (take them before the fork; set them in the child).
std::vector<std::pair<std::string, std::string>> hermeticEnvironment();
// Runs a shell command: its exit status, -1 when it did not exit normally.
int shellStatus(const std::string& command);

// An executable of the build run with `arguments` (quoted as a shell needs them): its exit
// status (-1 when it did not exit normally) and what it printed on standard output and error.
struct ProgramRun {
    int status = -1;
    std::string output;
};
ProgramRun runBuiltProgram(const std::string& name, const std::string& arguments);
// The whole of a file, as bytes ("" when it cannot be read).
std::string readFile(const std::filesystem::path& path);
// Its lines, without their line feeds.
std::vector<std::string> readLines(const std::filesystem::path& path);
// A path in single quotes, for the arguments above.
std::string shellQuoted(const std::filesystem::path& path);

// Changes the working directory for the lifetime of the object.
class ScopedWorkingDirectory {
public:
    explicit ScopedWorkingDirectory(const std::filesystem::path& dir);
    ~ScopedWorkingDirectory();
    ScopedWorkingDirectory(const ScopedWorkingDirectory&) = delete;
    ScopedWorkingDirectory& operator=(const ScopedWorkingDirectory&) = delete;

private:
    std::filesystem::path previous_;
};

// A fresh empty directory under the system temp folder (or `parent`), removed with the object.
class TempDirectory {
public:
    explicit TempDirectory(const std::filesystem::path& parent = std::filesystem::temp_directory_path());
    ~TempDirectory();
    const std::filesystem::path& path() const { return path_; }
    void write(const std::string& name, const std::string& contents) const;

private:
    std::filesystem::path path_;
};

}  // namespace testsupport
