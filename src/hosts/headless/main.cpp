// marvolantica-headless: the game with no window and no sound, driven by a script, on a virtual clock.
#include <exception>
#include <iostream>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "hosts/common/atomic_file.h"
#include "hosts/common/data_search.h"
#include "hosts/common/guarded_run.h"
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
    int status = 0;
    try {
        const hosts::RunEnd end = hosts::runGuarded(
            [&] {
                std::string error;
                auto reader = hosts::ScriptReader::open(scriptPath, error);
                if (!reader) {
                    std::cerr << "marvolantica-headless: cannot read script " << hosts::printable(scriptPath)
                              << ": " << error << "\n";
                    status = 2;
                    return;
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
                const hosts::InstalledHost installed(host);
                shell::runProgram(language.value_or(platform::Language::Spanish));
            },
            data, "marvolantica-headless");
        if (!end.message.empty()) std::cerr << end.message << "\n";
        return status != 0 ? status : end.status;
    } catch (const hosts::ScriptError& scriptError) {
        std::cerr << "marvolantica-headless: script " << hosts::printable(scriptPath) << ", "
                  << scriptError.message << "\n";
        return 2;
    }
}
