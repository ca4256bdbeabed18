/*
 * Gives each test a reset platform driven by a scripted host, with helpers that read back the
 * display and work on files and folders. The fixture owns the host and the platform gets a plain
 * pointer to it, so the pointer is always replaced before the old host is destroyed. The display
 * helpers read the platform's current state, so a test calls them after the code that draws.
 */
#include "support/headless_fixture.h"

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
    platform::installHost(nullptr);
    platform::resetPlatform();
    host_.reset();
}

void HeadlessTest::useScript(const std::string& script, double clockSeconds) {
    // The script is parsed before anything changes, so if that throws, the old host stays
    // installed.
    auto replacement = std::make_unique<hosts::HeadlessHost>(hosts::parseScript(script), clockSeconds);
    platform::installHost(replacement.get());
    host_ = std::move(replacement);
}

// Pixels lie row by row: with a width of 640, (5, 2) is index 1285. Only page and index are
// checked, so x must lie within the row.
int pixel(int page, int x, int y) {
    return platform::display()
        .pages.at(static_cast<std::size_t>(page))
        .pixels.at(static_cast<std::size_t>(y * platform::kScreenWidth + x));
}

std::string textRow(int row) {
    const platform::TextCells& cells = platform::textOnDisplay();
    std::string line;
    for (int column = 0; column < platform::kTextColumns; ++column) {
        const auto index = static_cast<std::size_t>((row - 1) * platform::kTextColumns + column);
        // The row is gathered as CP437 bytes and converted at the end, so the result can have more
        // bytes than columns.
        line += static_cast<char>(cells.at(index).character);
    }
    return platform::cp437ToUtf8(line);
}

std::vector<std::string> readLines(const std::filesystem::path& path) {
    std::istringstream text(readFile(path));
    std::vector<std::string> lines;
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    return lines;
}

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
    // With an error code the call reports failure without throwing, which a destructor must not
    // do.
    std::error_code ec;
    std::filesystem::current_path(previous_, ec);
}

TempDirectory::TempDirectory(const std::filesystem::path& parent) {
    std::random_device seed;
    std::mt19937_64 random(seed() ^ static_cast<std::uint64_t>(::getpid()));
    for (;;) {
        path_ = parent / ("marvolantica-test-" + std::to_string(random()));
        // False means the name is already taken, so another is drawn; other errors throw and end
        // the loop.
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
