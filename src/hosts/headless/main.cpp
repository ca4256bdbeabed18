// marvolantica-headless: the game with no window and no sound, driven by a script, on a virtual clock.
#include <cmath>
#include <cstdio>
#include <exception>
#include <iostream>
#include <new>
#include <string>

#include "platform/errors.h"
#include "hosts/headless/headless_host.h"
#include "platform/host.h"
#include "shell/driver.h"

namespace {

int usage() {
    std::cerr << "usage: marvolantica-headless --script FILE [--clock SECONDS_SINCE_MIDNIGHT]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string scriptPath;
    double clockSeconds = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--script" && i + 1 < argc) {
            scriptPath = argv[++i];
        } else if (option == "--clock" && i + 1 < argc) {
            try {
                std::size_t used = 0;
                const std::string value = argv[++i];
                clockSeconds = std::stod(value, &used);
                if (used != value.size() || !(clockSeconds >= 0) || !std::isfinite(clockSeconds)) return usage();
            } catch (const std::exception&) {
                return usage();
            }
        } else {
            return usage();
        }
    }
    if (scriptPath.empty()) return usage();

    try {
        std::string error;
        auto reader = hosts::ScriptReader::open(scriptPath, error);
        if (!reader) {
            std::cerr << "marvolantica-headless: cannot read script " << hosts::printable(scriptPath) << ": " << error
                      << "\n";
            return 2;
        }
        // Read as the game runs: a command's errors come when it is reached.
        hosts::HeadlessHost host(*reader, clockSeconds);
        platform::resetPlatform();
        platform::installHost(&host);
        try {
            shell::runProgram();
        } catch (...) {
            platform::installHost(nullptr);
            throw;
        }
        platform::installHost(nullptr);
        return 0;
    } catch (const platform::ProgramExit& exit) {
        return exit.status;
    } catch (const platform::RuntimeError& error) {
        std::cerr << error.report() << "\n";
        return 1;
    } catch (const hosts::ScriptError& error) {
        std::cerr << "marvolantica-headless: script " << hosts::printable(scriptPath) << ", " << error.message << "\n";
        return 2;
    } catch (const std::bad_alloc&) {
        std::cerr << "Out of memory\n";
        return 1;
    } catch (const std::exception& error) {
        std::cerr << "marvolantica-headless: " << error.what() << "\n";
        return 1;
    }
}
