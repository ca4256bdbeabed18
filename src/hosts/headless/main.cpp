// marvolantica-headless: the game with no window and no sound, driven by a script, on a virtual clock.
#include <exception>
#include <iostream>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "hosts/common/atomic_file.h"
#include "hosts/common/data_search.h"
#include "hosts/common/version.h"
#include "hosts/headless/headless_host.h"
#include "hosts/headless/options.h"
#include "platform/errors.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "shell/driver.h"

int main(int argc, char** argv) {
    hosts::ignoreFileSizeSignal();
    const auto options = hosts::parseHeadlessOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!options) {
        std::cerr << hosts::usageText(hosts::headlessProgramDoc()) << "\n";
        return 2;
    }
    if (options->help) {
        std::cout << hosts::helpText(hosts::headlessProgramDoc());
        return 0;
    }
    if (options->version) {
        std::cout << hosts::versionLine() << "\n";
        return 0;
    }
    const std::string& scriptPath = options->scriptPath;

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
        const std::optional<platform::Language> language =
            options->language ? options->language : scriptLanguage;
        // Read as the game runs: a command's errors come when it is reached.
        hosts::HeadlessHost host(*reader, options->clockSeconds);
        platform::resetPlatform();
        // A script says the player left the game only where the window paused for it.
        platform::setPauseOnFocusLoss(true);
        data = hosts::useDataFolder(options->dataFolder);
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
