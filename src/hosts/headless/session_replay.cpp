#include "hosts/headless/session_replay.h"

#include <string_view>

namespace hosts {

namespace {

// A clock read before the first poll has no script line to reach it: the recorder names it in a
// comment, for --clock.
double clockBeforeFirstPoll(const std::string& script) {
    constexpr std::string_view kNote = "# The clock was read before the first poll: replay with --clock ";
    const std::size_t at = script.find(kNote);
    double seconds = 0;
    if (at == std::string::npos) return 0;
    const std::size_t end = script.find('\n', at);
    const std::string_view value = std::string_view(script).substr(
        at + kNote.size(), end == std::string::npos ? std::string_view::npos : end - at - kNote.size());
    return parseClockSeconds(value, seconds) ? seconds : 0;
}

}  // namespace

std::string withoutQuit(const std::string& script) {
    std::string text = script;
    for (;;) {
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        const std::size_t start = text.rfind('\n') + 1;  // 0 when there is one line
        if (std::string_view(text).substr(start) != "quit") break;
        text.erase(start);
    }
    return text.empty() ? text : text + "\n";
}

SessionReplay sessionReplay(const std::string& script) {
    if (script.size() > kMaxSessionBytes)
        throw ScriptError{"the session is longer than " + std::to_string(kMaxSessionBytes >> 20) +
                          " MiB, which no kept session is"};
    const std::string text = withoutQuit(script);
    SessionReplay replay;
    replay.commands = parseScript(text);
    replay.language = takeLeadingLanguage(replay.commands);
    for (const ScriptCommand& command : replay.commands) {
        switch (command.kind) {
            case ScriptCommand::Kind::Shot:
            case ScriptCommand::Kind::Text:
                // The recorder writes neither; a session must not write files where it is replayed.
                throw ScriptError{"line " + std::to_string(command.line) + ": a session writes no files (" +
                                  (command.kind == ScriptCommand::Kind::Shot ? "shot" : "text") + ")"};
            case ScriptCommand::Kind::Lang:
                // A session is played in one language, named first; later, the replay would stop.
                throw ScriptError{"line " + std::to_string(command.line) +
                                  ": lang comes before every other command"};
            case ScriptCommand::Kind::Quit:
                throw ScriptError{"line " + std::to_string(command.line) +
                                  ": the session ends before its end"};
            case ScriptCommand::Kind::Wait:
                replay.polls += static_cast<std::uint64_t>(command.number);
                if (replay.polls > kMaxReplayPolls)
                    throw ScriptError{"line " + std::to_string(command.line) +
                                      ": the session runs more than " + std::to_string(kMaxReplayPolls) +
                                      " polls, which no kept session does"};
                break;
            default:
                break;
        }
    }
    // Past its end the script holds the game still instead of ending it; by then the live host
    // has taken over.
    ScriptCommand hold;
    hold.kind = ScriptCommand::Kind::Wait;
    hold.number = static_cast<double>(kMaxWait);
    replay.commands.push_back(hold);
    replay.clockBeforeFirstPoll = clockBeforeFirstPoll(text);
    return replay;
}

}  // namespace hosts
