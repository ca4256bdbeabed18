/*
 * Gives each fuzz input a new host and a reset platform, and keeps data files in one temporary
 * directory per process, made current so that bare file names resolve there.
 */
#include "fuzz_support.h"

#include <unistd.h>
#include <cstdlib>
#include <fstream>
#include <memory>

#include "hosts/headless/headless_host.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/host.h"

namespace fuzzsupport {

void runIsolated(const std::function<void()>& body, bool keepPolling) {
    // Static because the host stays installed after this function returns.
    static std::unique_ptr<hosts::HeadlessHost> host;
    std::vector<hosts::ScriptCommand> script;
    if (keepPolling) {
        hosts::ScriptCommand wait;
        wait.kind = hosts::ScriptCommand::Kind::Wait;
        wait.number = 1e15;
        script.push_back(wait);
    }
    host = std::make_unique<hosts::HeadlessHost>(std::move(script), 0.0);
    platform::installHost(host.get());
    platform::resetPlatform();
    try {
        body();
    } catch (const platform::RuntimeError&) {
    } catch (const platform::ProgramExit&) {
    }
    // Also reached after either caught exception, so files the body left open do not carry over to
    // the next input.
    platform::closeAllFiles();
}

const std::filesystem::path& scratchDirectory() {
    static const std::filesystem::path dir = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "marvolantica-fuzz-XXXXXX").string();
        // mkdtemp fills in the X's in place, so pattern then holds the real name.
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        std::filesystem::current_path(pattern);
        return std::filesystem::path(pattern);
    }();
    return dir;
}

void writeFile(const std::string& name, std::string_view contents) {
    // Truncating keeps the tail of a longer earlier input out.
    std::ofstream out(scratchDirectory() / name, std::ios::binary | std::ios::trunc);
    out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
}

}  // namespace fuzzsupport
