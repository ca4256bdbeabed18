/*
 * Reads and parses a script, then runs the game in the script's language on a headless host
 * wrapped in one that yields to the browser. Failures come back in the result: status 2 for an
 * unreadable script or a ScriptError, otherwise what the guarded run ended with.
 */
#include "hosts/browser/script_run.h"

#include <emscripten.h>

#include <cstdint>
#include <exception>
#include <fstream>
#include <new>
#include <sstream>

#include "hosts/common/forwarding_host.h"
#include "hosts/common/guarded_run.h"
#include "hosts/headless/headless_host.h"
#include "platform/errors.h"
#include "platform/host.h"
#include "platform/keyboard.h"

namespace hosts {

namespace {}  // namespace

ScriptRunResult runScriptInPage(const std::string& scriptPath, double clockSeconds,
                                void (*runProgram)(platform::Language)) {
    ScriptRunResult result;
    // The page's data are in its current folder: no other was searched.
    const DataSearch data{{}, ""};
    try {
        const RunEnd end = runGuarded(
            [&] {
                std::ifstream in(scriptPath, std::ios::binary);
                if (!in) {
                    result.status = 2;
                    result.message = "marvolantica-headless: cannot read script " + scriptPath;
                    return;
                }
                std::ostringstream text;
                text << in.rdbuf();
                std::vector<ScriptCommand> commands = parseScript(text.str());
                // Gathered before the commands are moved into the host, so the names are there
                // even when the run ends badly; a name used twice is listed twice.
                for (const ScriptCommand& command : commands) {
                    if (command.kind == ScriptCommand::Kind::Shot ||
                        command.kind == ScriptCommand::Kind::Text)
                        result.outputs.push_back(command.argument);
                }
                const platform::Language language =
                    takeLeadingLanguage(commands).value_or(platform::Language::Spanish);
                HeadlessHost headless(std::move(commands), clockSeconds);
                YieldingHeadlessHost host(headless);
                platform::resetPlatform();
                // Declared last, so destroyed first: both hosts outlive it, also when the game
                // throws.
                const InstalledHost installed(host);
                runProgram(language);
            },
            data, "marvolantica-headless");
        // An unreadable script leaves the lambda by a plain return, so its status 2 must not be
        // overwritten by the guarded run's own.
        if (result.status == 0) {
            result.status = end.status;
            result.message = end.message;
        }
    } catch (const ScriptError& error) {
        result.status = 2;
        result.message = "marvolantica-headless: script " + scriptPath + ", " + error.message;
    }
    return result;
}

}  // namespace hosts
