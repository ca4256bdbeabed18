#pragma once
// A headless script run in the page: the headless host itself, with the same polling rules and
// outputs, handing the tab back to the browser now and then so that a long script does not
// freeze it (the game cannot tell: the headless clock is virtual).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/game_texts.h"

namespace hosts {

// A replay at full speed hands the tab back to the browser once in this many polls.
constexpr std::uint64_t kPollsBetweenYields = 20000;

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
