// marvolantica: the game in a window.
#include <cstdlib>
#include <exception>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "bridge/controls.h"
#include "hosts/common/atomic_file.h"
#include "hosts/common/data_search.h"
#include "hosts/common/guarded_run.h"
#include "hosts/common/printable.h"
#include "hosts/common/version.h"
#include "hosts/window/options.h"
#include "hosts/window/settings.h"
#include "hosts/window/window_host.h"
#include "platform/errors.h"
#include "platform/game_texts.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "shell/driver.h"

namespace {

// Runs the game in the open window; an error stays on screen until the player has seen it.
int runGame(hosts::WindowHost& host, const hosts::DataSearch& data, platform::Language language) {
    const hosts::RunEnd end =
        hosts::runGuarded([language] { shell::runProgram(language); }, data, "marvolantica");
    host.finishRecording();
    if (!end.message.empty()) std::cerr << end.message << "\n";
    if (!end.report.empty())
        host.showErrorReport(end.report, std::string(platform::gameTexts(language).endPrompt));
    return end.status;
}

}  // namespace

int main(int argc, char** argv) {
    hosts::ignoreFileSizeSignal();
    const std::vector<std::string> args(argv + 1, argv + argc);
    const auto options = hosts::parseWindowOptions(args);
    if (!options) {
        std::cerr << hosts::windowUsage() << "\n";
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
        if (!probe.open(options->recordPath, error)) {
            std::cerr << "marvolantica: cannot write the recording " << hosts::printable(error) << "\n";
            return 2;
        }
    }
    // The settings file never stops the game: what it cannot give is a warning and the default.
    const auto settingsFile = hosts::settingsFilePath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
    std::vector<std::string> warnings;
    const hosts::Settings settings = hosts::loadSettings(settingsFile, warnings);
    hosts::limitWarnings(warnings, settingsFile.string());
    for (const std::string& warning : warnings) std::cerr << "marvolantica: " << warning << "\n";
    const hosts::WindowOptions run = hosts::mergeOptions(*options, settings);
    try {
        platform::resetPlatform();
        platform::setPauseOnFocusLoss(run.pauseOnFocusLoss);
        const hosts::DataSearch data = hosts::useDataFolder(run.dataFolder);
        hosts::WindowHost host(run, settings, settingsFile, hosts::battleActionsOf(bridge::kControlKeys));
        platform::installHost(&host);
        const int status = runGame(host, data, run.language);
        platform::installHost(nullptr);
        // A recording asked for and lost (a full disk) is no clean end, whatever the game did.
        return status == 0 && !host.finishRecording() ? 1 : status;
    } catch (const platform::ProgramExit& exit) {
        // Closed while the error report was on screen.
        platform::installHost(nullptr);
        return exit.status;
    } catch (const std::bad_alloc&) {
        platform::installHost(nullptr);
        std::cerr << "marvolantica: out of memory\n";
        return 1;
    } catch (const std::exception& error) {
        platform::installHost(nullptr);
        std::cerr << "marvolantica: " << error.what() << "\n";
        return 1;
    } catch (...) {
        platform::installHost(nullptr);
        std::cerr << "marvolantica: unexpected error\n";
        return 1;
    }
}
