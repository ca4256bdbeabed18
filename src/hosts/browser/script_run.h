#pragma once
// A headless script run in the page: the headless host itself, with the same polling rules and
// outputs, handing the tab back to the browser now and then so that a long script does not
// freeze it (the game cannot tell: the headless clock is virtual).
#include <emscripten.h>

#include <cstdint>
#include <string>
#include <vector>

#include "hosts/common/forwarding_host.h"
#include "hosts/headless/headless_host.h"
#include "platform/game_texts.h"

namespace hosts {

// A replay at full speed hands the tab back to the browser once in this many polls.
constexpr std::uint64_t kPollsBetweenYields = 20000;

// The headless host, handing the tab back now and then. (In a virtual call: Asyncify cannot
// resume a sleep inside the standard library's frames, such as a std::function's.)
class YieldingHeadlessHost : public ForwardingHost {
public:
    explicit YieldingHeadlessHost(HeadlessHost& inner) : ForwardingHost(inner) {}
    void poll() override {
        if (++polls_ % kPollsBetweenYields == 0) emscripten_sleep(0);
        ForwardingHost::poll();
    }

private:
    std::uint64_t polls_ = 0;
};

struct ScriptRunResult {
    int status = 0;
    std::string message;               // what marvolantica-headless would print on standard error
    std::vector<std::string> outputs;  // the files the script's shot and text commands name
};

// As `marvolantica-headless --script FILE --clock SECONDS` in the current folder; `runProgram`
// is the game (shell::runProgram, which a host does not see), in the script's language.
ScriptRunResult runScriptInPage(const std::string& scriptPath, double clockSeconds,
                                void (*runProgram)(platform::Language));

}  // namespace hosts
