/*
 * Calls the game inside one try block and turns each way it can end into a status, a report and a
 * message.
 */
#include "hosts/common/guarded_run.h"

#include <exception>
#include <new>

#include "platform/errors.h"

namespace hosts {

namespace {

RunEnd failed(std::string report, std::string_view program) {
    // The message copies the report, so it has to be built before the report is moved away below.
    std::string message = std::string(program) + ": " + report;
    return {1, std::move(report), std::move(message)};
}

}  // namespace

RunEnd runGuardedCall(void (*call)(const void*), const void* game, const DataSearch& data,
                      std::string_view program) {
    try {
        call(game);
        return {};
    } catch (const platform::ProgramExit& exit) {
        return {exit.status, "", ""};
    } catch (const platform::RuntimeError& error) {
        // The game's own report, as the game always printed it.
        std::string report = errorReport(error, data);
        return {1, report, report};
    } catch (const std::bad_alloc&) {
        // Caught before std::exception, its base class, which would otherwise report it as an
        // internal error.
        return failed("Out of memory", program);
    } catch (const std::exception& error) {
        return failed(std::string("Internal error: ") + error.what(), program);
    }
}

}  // namespace hosts
