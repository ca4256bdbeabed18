#pragma once
// Test support: a fresh platform with a headless host for every test.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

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

// An executable of the build run with `arguments` (quoted as a shell needs them): its exit
// status (-1 when it did not exit normally) and what it printed on standard output and error.
struct ProgramRun {
    int status = -1;
    std::string output;
};
ProgramRun runBuiltProgram(const std::string& name, const std::string& arguments);
// The whole of a file, as bytes ("" when it cannot be read).
std::string readFile(const std::filesystem::path& path);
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

// A fresh empty directory under the system temp folder, removed with the object.
class TempDirectory {
public:
    TempDirectory();
    ~TempDirectory();
    const std::filesystem::path& path() const { return path_; }
    void write(const std::string& name, const std::string& contents) const;

private:
    std::filesystem::path path_;
};

}  // namespace testsupport
