#pragma once
// Running a program of the game in a host, the same for every program: reset the platform, find
// the data, start the host, install it, run the game guarded, finish the recording, tell how it
// ended (standard error, and the player's error screen) and give the exit status.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "hosts/common/data_search.h"
#include "hosts/common/guarded_run.h"
#include "platform/host.h"

namespace hosts {

// A host a program runs in: the platform's host, and what the end of the program asks of it.
class ProgramHost : public platform::Host {
public:
    // The program ended, on its own or with an error, after the last poll: ends the recording.
    // False when one was asked for and could not be written whole (the status then says so).
    virtual bool finishRecording() { return true; }
    // Shows a run-time error report to the player until seen, `lastLine` under it (the window:
    // the player may have started the game from an icon and see no terminal).
    virtual void showErrorReport(const std::string& report, const std::string& lastLine) {
        static_cast<void>(report);
        static_cast<void>(lastLine);
    }
};

struct ProgramRun {
    std::string_view program;               // heads the messages ("marvolantica: ...")
    std::optional<std::string> dataOption;  // --data DIR
    std::string reportLastLine;             // under the error report on the player's screen
    platform::Language language = platform::Language::Spanish;  // of the report's own lines
    // A host that cannot start is told on standard error and, where the program may have no
    // terminal (the window on Windows), also through this.
    void (*tellStartFailure)(const std::string& message) = nullptr;
};

// The part after the start, for a host made and installed by its program: runs `game` guarded,
// finishes the recording, writes the message to standard error, shows the report; the status
// (1 for a clean end whose recording was lost).
int runInstalledCall(ProgramHost& host, void (*call)(const void*), const void* game, const DataSearch& data,
                     std::string_view program, const std::string& reportLastLine);

// The whole run: resets the platform, searches the data folder, makes the host, installs it for
// the run and runs `game` in it as runInstalledCall does. A host that cannot start (no display,
// a recording that cannot be written) ends the program with 1 and "PROGRAM: WHY".
// What a host throws of its own (a script's error) passes through, the host uninstalled.
int runProgramInHostCall(const ProgramRun& run, std::unique_ptr<ProgramHost> (*make)(const void*),
                         const void* maker, void (*call)(const void*), const void* game);

// `makeHost()` returns a std::unique_ptr to the host (a ProgramHost); `game()` runs the game.
// Both are called through plain function pointers (see runGuarded for why).
template <typename MakeHost, typename Game>
int runProgramInHost(const ProgramRun& run, const MakeHost& makeHost, const Game& game) {
    return runProgramInHostCall(
        run,
        [](const void* m) -> std::unique_ptr<ProgramHost> { return (*static_cast<const MakeHost*>(m))(); },
        std::addressof(makeHost), [](const void* g) { (*static_cast<const Game*>(g))(); },
        std::addressof(game));
}

template <typename Game>
int runInstalled(ProgramHost& host, const Game& game, const DataSearch& data, std::string_view program,
                 const std::string& reportLastLine) {
    return runInstalledCall(
        host, [](const void* g) { (*static_cast<const Game*>(g))(); }, std::addressof(game), data, program,
        reportLastLine);
}

}  // namespace hosts
