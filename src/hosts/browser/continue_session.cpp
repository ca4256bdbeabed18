#include "hosts/browser/continue_session.h"

#include <emscripten.h>

#include <string_view>
#include <utility>
#include <vector>

#include "hosts/browser/script_run.h"
#include "hosts/headless/script.h"

namespace hosts {

namespace {

std::vector<ScriptCommand> replayOf(const std::string& script, std::uint64_t& polls,
                                    std::vector<ReplayLine>& lines) {
    std::vector<ScriptCommand> commands = parseScript(script);
    lines = replayLines(commands, polls);
    // Past its end the script holds the game still instead of ending it; by then the page's host
    // has taken over.
    ScriptCommand hold;
    hold.kind = ScriptCommand::Kind::Wait;
    hold.number = static_cast<double>(kMaxWait);
    commands.push_back(hold);
    return commands;
}

// A clock read before the first poll has no script line to reach it: the recorder names it in a
// comment, for --clock.
double clockBeforeFirstPoll(const std::string& script) {
    constexpr std::string_view kNote = "# The clock was read before the first poll: replay with --clock ";
    const std::size_t at = script.find(kNote);
    double seconds = 0;
    if (at == std::string::npos) return 0;
    const std::size_t end = script.find('\n', at);
    const std::string_view value =
        std::string_view(script).substr(at + kNote.size(), end - at - kNote.size());
    return parseClockSeconds(value, seconds) ? seconds : 0;
}

}  // namespace

std::vector<ReplayLine> replayLines(const std::vector<ScriptCommand>& commands, std::uint64_t& polls) {
    std::vector<ReplayLine> lines;
    polls = 0;
    for (const ScriptCommand& command : commands) {
        lines.push_back({polls + 1, command.line});
        if (command.kind != ScriptCommand::Kind::Wait) continue;
        polls += static_cast<std::uint64_t>(command.number);
        if (polls > kMostReplayPolls) {
            throw ScriptError{"line " + std::to_string(command.line) +
                              ": the session would replay for more than " + std::to_string(kMostReplayPolls) +
                              " polls"};
        }
    }
    return lines;
}

void checkReplayable(const std::string& session) {
    std::uint64_t polls = 0;
    replayLines(parseScript(withoutQuit(session)), polls);
}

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

ContinuingHost::ContinuingHost(const std::string& script, BrowserHost& live)
    : replay_(replayOf(script, replayedPolls_, lines_), clockBeforeFirstPoll(script)), live_(live) {}

std::uint64_t ContinuingHost::lineReached() const {
    std::uint64_t line = 0;
    for (const ReplayLine& reached : lines_) {
        if (reached.poll > polls_) break;
        line = reached.line;
    }
    return line;
}

void ContinuingHost::poll() {
    ++polls_;
    if (replaying_) {
        // The poll after the script's last: the replay hands over the breaks of its last keys,
        // and the page's host goes on from here, its clock joined to the replay's.
        replay_.poll();
        if (polls_ <= replayedPolls_) {
            if (polls_ % kPollsBetweenYields == 0) emscripten_sleep(0);
            return;
        }
        replaying_ = false;
        clockOffset_ = replay_.now() - live_.now();
        live_.handOver();
    }
    live_.poll();
}

void ContinuingHost::frameFinished() {
    if (replaying_)
        replay_.frameFinished();
    else
        live_.frameFinished();
}

double ContinuingHost::now() { return replaying_ ? replay_.now() : live_.now() + clockOffset_; }

void ContinuingHost::sleepUntil(double time) {
    if (replaying_)
        replay_.sleepUntil(time);
    else
        live_.sleepUntil(time - clockOffset_);
}

double ContinuingHost::secondsSinceMidnight() {
    return replaying_ ? replay_.secondsSinceMidnight() : live_.secondsSinceMidnight();
}

void ContinuingHost::startTone(float frequency, double seconds) {
    if (!replaying_) live_.startTone(frequency, seconds);
}

}  // namespace hosts
