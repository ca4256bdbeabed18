#include "hosts/browser/script_run.h"

#include <emscripten.h>

#include <cstdint>
#include <exception>
#include <fstream>
#include <new>
#include <sstream>

#include "hosts/common/forwarding_host.h"
#include "hosts/headless/headless_host.h"
#include "platform/errors.h"
#include "platform/host.h"
#include "platform/keyboard.h"

namespace hosts {

namespace {

constexpr std::uint64_t kPollsBetweenYields = 20000;

class YieldingHeadlessHost : public hosts::ForwardingHost {
public:
    explicit YieldingHeadlessHost(hosts::HeadlessHost& inner) : ForwardingHost(inner) {}
    void poll() override {
        if (++polls_ % kPollsBetweenYields == 0) emscripten_sleep(0);
        ForwardingHost::poll();
    }

private:
    std::uint64_t polls_ = 0;
};

}  // namespace

ScriptRunResult runScriptInPage(const std::string& scriptPath, double clockSeconds,
                                void (*runProgram)(platform::Language)) {
    ScriptRunResult result;
    try {
        std::ifstream in(scriptPath, std::ios::binary);
        if (!in) {
            result.status = 2;
            result.message = "marvolantica-headless: cannot read script " + scriptPath;
            return result;
        }
        std::ostringstream text;
        text << in.rdbuf();
        std::vector<hosts::ScriptCommand> commands = hosts::parseScript(text.str());
        for (const hosts::ScriptCommand& command : commands) {
            if (command.kind == hosts::ScriptCommand::Kind::Shot ||
                command.kind == hosts::ScriptCommand::Kind::Text)
                result.outputs.push_back(command.argument);
        }
        const platform::Language language =
            hosts::takeLeadingLanguage(commands).value_or(platform::Language::Spanish);
        hosts::HeadlessHost headless(std::move(commands), clockSeconds);
        YieldingHeadlessHost host(headless);
        platform::resetPlatform();
        // A script says the player left the game only where the window paused for it.
        platform::setPauseOnFocusLoss(true);
        platform::installHost(&host);
        try {
            runProgram(language);
        } catch (...) {
            platform::installHost(nullptr);
            throw;
        }
        platform::installHost(nullptr);
    } catch (const platform::ProgramExit& exit) {
        result.status = exit.status;
    } catch (const platform::RuntimeError& error) {
        result.status = 1;
        result.message = error.report();
    } catch (const hosts::ScriptError& error) {
        result.status = 2;
        result.message = "marvolantica-headless: script " + scriptPath + ", " + error.message;
    } catch (const std::bad_alloc&) {
        result.status = 1;
        result.message = "Out of memory";
    } catch (const std::exception& error) {
        result.status = 1;
        result.message = std::string("marvolantica-headless: ") + error.what();
    }
    return result;
}

}  // namespace hosts
