// marvolantica: the game in a window.
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bridge/controls.h"
#include "hosts/common/atomic_file.h"
#include "hosts/common/hand_over_host.h"
#include "hosts/common/printable.h"
#include "hosts/common/program_arguments.h"
#include "hosts/common/program_run.h"
#include "hosts/common/version.h"
#include "hosts/headless/headless_host.h"
#include "hosts/headless/session_replay.h"
#include "hosts/window/options.h"
#include "hosts/window/session_keeper.h"
#include "hosts/window/settings.h"
#include "hosts/window/start_failure.h"
#include "hosts/window/user_folders.h"
#include "hosts/window/window_host.h"
#include "platform/game_texts.h"
#include "platform/paths.h"
#include "shell/driver.h"

namespace {

// The kept session, to be replayed before the window takes over (--continue).
struct Continuation {
    hosts::SessionReplay replay;
    std::string text;  // the session, which the kept one goes on from
};

// Reads and checks the kept session; a new game (nullopt) when there is none or it cannot be
// continued, which is said, and such a session is put aside.
std::optional<Continuation> continuation(const std::filesystem::path& file) {
    const std::optional<std::string> text = hosts::readKeptSession(file);
    if (!text) {
        std::cerr << "marvolantica: no session is kept to continue ("
                  << hosts::printable(file.empty() ? std::string("no HOME") : platform::utf8FromPath(file))
                  << "); a new game starts\n";
        return std::nullopt;
    }
    try {
        return Continuation{hosts::sessionReplay(*text), hosts::withoutQuit(*text)};
    } catch (const hosts::ScriptError& error) {
        std::string why;
        const auto aside = hosts::keepSessionAside(file, why);
        std::cerr << "marvolantica: the kept session cannot be continued (" << hosts::printable(error.message)
                  << "); " << (aside ? "it is kept as " + hosts::printable(aside->string()) : why)
                  << "; a new game starts\n";
        return std::nullopt;
    }
}

// The parts of a continued game, made before the hand-over that joins them.
struct ContinuedParts {
    std::unique_ptr<hosts::HeadlessHost> replay;
    std::unique_ptr<hosts::WindowHost> live;
};

// The kept session replayed at full speed, then the window from the poll where it ends.
class ContinuedWindow : private ContinuedParts, public hosts::HandOverHost {
public:
    ContinuedWindow(ContinuedParts parts, std::uint64_t polls, std::filesystem::path file)
        : ContinuedParts(std::move(parts)),
          HandOverHost(*replay, polls, *live, [this] { live->handOver(); }),
          file_(std::move(file)) {}

    bool finishRecording() override {
        if (replaying()) {
            // The game ended (or failed) before the session's end: it cannot be continued.
            std::string why;
            const auto aside = hosts::keepSessionAside(file_, why);
            std::cerr << "marvolantica: the kept session ended before it was replayed to its end; "
                      << (aside ? "it is kept as " + hosts::printable(aside->string()) : why) << "\n";
        }
        return HandOverHost::finishRecording();
    }

private:
    std::filesystem::path file_;
};

}  // namespace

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
    hosts::WindowOptions run = hosts::mergeOptions(*options, settings);

    // The session played is kept for --continue; a continued one goes on in its own language.
    const auto keptFile = hosts::userKeptSessionFile();
    std::optional<Continuation> continued;
    if (options->continueSession) {
        continued = continuation(keptFile);
    } else if (hosts::readKeptSession(keptFile)) {
        // What the player did last time is not replaced without a word.
        std::cerr << "marvolantica: the game left off last time can be continued with --continue; this "
                     "game is kept instead once a key is pressed\n";
    }
    if (continued && continued->replay.language) run.language = *continued->replay.language;
    const hosts::SessionKeeping keeping{keptFile, continued ? continued->text : std::string()};

    // An error stays on screen until the player has seen it.
    const hosts::ProgramRun program{"marvolantica", run.dataFolder,
                                    std::string(platform::gameTexts(run.language).endPrompt), run.language,
                                    hosts::tellStartFailure};
    return hosts::runProgramInHost(
        program,
        [&]() -> std::unique_ptr<hosts::ProgramHost> {
            auto live = std::make_unique<hosts::WindowHost>(
                run, settings, settingsFile, hosts::battleActionsOf(bridge::kControlKeys), keeping);
            if (!continued) return live;
            const std::uint64_t polls = continued->replay.polls;
            auto replay = std::make_unique<hosts::HeadlessHost>(std::move(continued->replay.commands),
                                                                continued->replay.clockBeforeFirstPoll);
            return std::make_unique<ContinuedWindow>(ContinuedParts{std::move(replay), std::move(live)},
                                                     polls, keptFile);
        },
        [&] {
            shell::runProgram({run.language, run.pauseOnFocusLoss});
        });
}
