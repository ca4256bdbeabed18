// marvolantica-headless: the game with no window and no sound, driven by a script, on a virtual clock.
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hosts/common/atomic_file.h"
#include "hosts/common/printable.h"
#include "hosts/common/program_arguments.h"
#include "hosts/common/program_run.h"
#include "hosts/common/version.h"
#include "hosts/headless/headless_host.h"
#include "hosts/headless/options.h"
#include "shell/driver.h"

int main(int argc, char** argv) {
    hosts::ignoreFileSizeSignal();
    std::string refused;
    const auto options = hosts::parseHeadlessOptions(hosts::programArguments(argc, argv), &refused);
    if (!options) {
        std::cerr << "marvolantica-headless: " << refused << "\n"
                  << hosts::usageText(hosts::headlessProgramDoc()) << "\n";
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

    std::string error;
    auto reader = hosts::ScriptReader::open(scriptPath, error);
    if (!reader) {
        std::cerr << "marvolantica-headless: cannot read script " << hosts::printable(scriptPath) << ": "
                  << error << "\n";
        return 2;
    }
    try {
        // A session recorded in a language replays in it, unless the command line says otherwise.
        const std::optional<platform::Language> scriptLanguage = hosts::takeLeadingLanguage(*reader);
        const platform::Language language =
            options->language.value_or(scriptLanguage.value_or(platform::Language::Spanish));
        const hosts::ProgramRun run{"marvolantica-headless", options->dataFolder, "", language};
        return hosts::runProgramInHost(
            run,
            [&] {
                // Read as the game runs: a command's errors come when it is reached.
                return std::make_unique<hosts::HeadlessHost>(*reader, options->clockSeconds);
            },
            // A script says the player left the game only where the window paused for it.
            [&] {
                shell::runProgram({language, true});
            });
    } catch (const hosts::ScriptError& scriptError) {
        std::cerr << "marvolantica-headless: script " << hosts::printable(scriptPath) << ", "
                  << scriptError.message << "\n";
        return 2;
    }
}
