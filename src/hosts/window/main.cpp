// marvolantica: the game in a window.
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "bridge/controls.h"
#include "hosts/common/atomic_file.h"
#include "hosts/common/printable.h"
#include "hosts/common/program_arguments.h"
#include "hosts/common/program_run.h"
#include "hosts/common/version.h"
#include "hosts/window/options.h"
#include "hosts/window/settings.h"
#include "hosts/window/start_failure.h"
#include "hosts/window/user_folders.h"
#include "hosts/window/window_host.h"
#include "platform/game_texts.h"
#include "platform/paths.h"
#include "shell/driver.h"

int main(int argc, char** argv) {
    hosts::ignoreFileSizeSignal();
    const std::vector<std::string> args = hosts::programArguments(argc, argv);
    std::string refused;
    const auto options = hosts::parseWindowOptions(args, &refused);
    if (!options) {
        std::cerr << "marvolantica: " << refused << "\n" << hosts::windowUsage() << "\n";
        return 2;
    }
    if (options->help || options->version) {
        std::cout << (options->help ? hosts::windowHelp() : hosts::versionLine() + "\n");
        return 0;
    }
    if (const auto refusal = hosts::recordingRefusal(*options)) {
        std::cerr << "marvolantica: " << hosts::printable(*refusal) << "\n";
        return 2;
    }
    // Where the recording goes is tried before anything starts: a folder, a device or a place we
    // may not write is refused now, not found when the session ends.
    if (!options->recordPath.empty()) {
        hosts::PendingFile probe;
        std::string error;
        if (!probe.open(platform::pathFromUtf8(options->recordPath), error)) {
            std::cerr << "marvolantica: cannot write the recording " << hosts::printable(error) << "\n";
            return 2;
        }
    }
    // The settings file never stops the game: what it cannot give is a warning and the default.
    const auto settingsFile = hosts::userSettingsFile();
    std::vector<std::string> warnings;
    const hosts::Settings settings = hosts::loadSettings(settingsFile, warnings);
    hosts::limitWarnings(warnings, platform::utf8FromPath(settingsFile));
    for (const std::string& warning : warnings) std::cerr << "marvolantica: " << warning << "\n";
    const hosts::WindowOptions run = hosts::mergeOptions(*options, settings);

    // An error stays on screen until the player has seen it.
    const hosts::ProgramRun program{"marvolantica", run.dataFolder,
                                    std::string(platform::gameTexts(run.language).endPrompt), run.language,
                                    hosts::tellStartFailure};
    return hosts::runProgramInHost(
        program,
        [&] {
            return std::make_unique<hosts::WindowHost>(run, settings, settingsFile,
                                                       hosts::battleActionsOf(bridge::kControlKeys));
        },
        [&] {
            shell::runProgram({run.language, run.pauseOnFocusLoss});
        });
}
