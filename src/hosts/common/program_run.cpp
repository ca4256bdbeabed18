#include "hosts/common/program_run.h"

#include <exception>
#include <iostream>
#include <new>

#include "platform/errors.h"

namespace hosts {

int runInstalledCall(ProgramHost& host, void (*call)(const void*), const void* game, const DataSearch& data,
                     std::string_view program, const std::string& reportLastLine) {
    const RunEnd end = runGuardedCall(call, game, data, program);
    bool recorded = false;
    try {
        recorded = host.finishRecording();
    } catch (const std::bad_alloc&) {
        std::cerr << program << ": Out of memory\n";
    }
    if (!end.message.empty()) std::cerr << end.message << "\n";
    if (!end.report.empty()) {
        try {
            host.showErrorReport(end.report, reportLastLine);
        } catch (const platform::ProgramExit&) {
            // Closed while the report was on screen: it was seen, and the status stays the error's.
        } catch (const std::exception&) {
            // The screen failed: the report on standard error has to do.
        }
    }
    // A recording asked for and lost (a full disk) is no clean end, whatever the game did.
    return end.status == 0 && !recorded ? 1 : end.status;
}

int runProgramInHostCall(const ProgramRun& run, std::unique_ptr<ProgramHost> (*make)(const void*),
                         const void* maker, void (*call)(const void*), const void* game) {
    std::unique_ptr<ProgramHost> host;
    DataSearch data;
    try {
        platform::resetPlatform();
        data = useDataFolder(run.dataOption, run.language);
        host = make(maker);
    } catch (const platform::ProgramExit& exit) {
        return exit.status;
    } catch (const std::bad_alloc&) {
        std::cerr << run.program << ": Out of memory\n";
        return 1;
    } catch (const std::exception& error) {
        std::cerr << run.program << ": " << error.what() << "\n";
        if (run.tellStartFailure) run.tellStartFailure(error.what());
        return 1;
    }
    const InstalledHost installed(*host);
    return runInstalledCall(*host, call, game, data, run.program, run.reportLastLine);
}

}  // namespace hosts
