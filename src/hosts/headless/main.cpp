// marvolantica-headless: the game with no window and no sound, driven by a script, on a virtual clock.
#include <cmath>
#include <cstdio>
#include <exception>
#include <iostream>
#include <new>
#include <optional>
#include <sstream>
#include <string>

#include "hosts/common/data_search.h"
#include "hosts/common/version.h"
#include "hosts/headless/headless_host.h"
#include "platform/errors.h"
#include "platform/host.h"
#include "shell/driver.h"

namespace {

const char* const kUsage =
    "usage: marvolantica-headless --script FILE [--clock SECONDS_SINCE_MIDNIGHT] [--data DIR] [--lang "
    "en|es]\n"
    "       marvolantica-headless --help | --version\n";

int usage() {
    std::cerr << kUsage;
    return 2;
}

int help() {
    std::cout
        << kUsage
        << "\n"
           "The game with no window and no sound, on a virtual clock, driven by a script of one\n"
           "command a line (key, down, up, wait, shot, text, clock, quit, lang); marvolantica --record\n"
           "writes one.\n"
           "\n"
           "  --script FILE   the script to run\n"
           "  --clock S       seconds since midnight that the random generator is first seeded\n"
           "                  from (default 0)\n"
           "  --data DIR      read the data files from DIR when the current folder lacks them,\n"
           "                  instead of the usual data folders\n"
           "  --lang en|es    the language of the game's texts: English or Spanish; without it the\n"
           "                  script's own lang command, else Spanish\n"
           "  --help          print this help and exit\n"
           "  --version       print the version and exit\n"
           "\n"
           "Exit status: 0 when the game or the script ends, 1 on a run-time error, 2 on a bad\n"
           "option or script. See marvolantica(6).\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string scriptPath;
    double clockSeconds = 0;
    std::optional<std::string> dataFolder;
    std::optional<platform::Language> language;
    bool wantHelp = false, wantVersion = false;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--help") {
            wantHelp = true;
        } else if (option == "--version") {
            wantVersion = true;
        } else if (option == "--data" && i + 1 < argc && argv[i + 1][0] != '\0') {
            dataFolder = argv[++i];
        } else if (option == "--lang" && i + 1 < argc) {
            language = platform::languageFromCode(argv[++i]);
            if (!language) return usage();
        } else if (option == "--script" && i + 1 < argc) {
            scriptPath = argv[++i];
        } else if (option == "--clock" && i + 1 < argc) {
            try {
                std::size_t used = 0;
                const std::string value = argv[++i];
                clockSeconds = std::stod(value, &used);
                if (used != value.size() || !(clockSeconds >= 0) || !std::isfinite(clockSeconds))
                    return usage();
            } catch (const std::exception&) {
                return usage();
            }
        } else {
            return usage();
        }
    }
    if (wantHelp) return help();
    if (wantVersion) {
        std::cout << hosts::versionLine() << "\n";
        return 0;
    }
    if (scriptPath.empty()) return usage();

    hosts::DataSearch data;
    try {
        std::string error;
        auto reader = hosts::ScriptReader::open(scriptPath, error);
        if (!reader) {
            std::cerr << "marvolantica-headless: cannot read script " << hosts::printable(scriptPath) << ": "
                      << error << "\n";
            return 2;
        }
        // A session recorded in a language replays in it, unless the command line says otherwise.
        const std::optional<platform::Language> scriptLanguage = hosts::takeLeadingLanguage(*reader);
        if (!language) language = scriptLanguage;
        // Read as the game runs: a command's errors come when it is reached.
        hosts::HeadlessHost host(*reader, clockSeconds);
        platform::resetPlatform();
        data = hosts::useDataFolder(dataFolder);
        platform::installHost(&host);
        try {
            shell::runProgram(language.value_or(platform::Language::Spanish));
        } catch (...) {
            platform::installHost(nullptr);
            throw;
        }
        platform::installHost(nullptr);
        return 0;
    } catch (const platform::ProgramExit& exit) {
        return exit.status;
    } catch (const platform::RuntimeError& error) {
        std::cerr << hosts::errorReport(error, data) << "\n";
        return 1;
    } catch (const hosts::ScriptError& error) {
        std::cerr << "marvolantica-headless: script " << hosts::printable(scriptPath) << ", " << error.message
                  << "\n";
        return 2;
    } catch (const std::bad_alloc&) {
        std::cerr << "Out of memory\n";
        return 1;
    } catch (const std::exception& error) {
        std::cerr << "marvolantica-headless: " << error.what() << "\n";
        return 1;
    }
}
