/*
 * Numbers a kept session's commands by the poll that runs each, chains the replay to the page's
 * host, and finds the script line reached, which names the place of a failed replay.
 */
#include "hosts/browser/continue_session.h"

#include <utility>

namespace hosts {

// Members initialise in declaration order: lines_ must read the commands before replay_ moves them
// away.
ContinuingHost::ContinuingHost(SessionReplay replay, BrowserHost& live)
    : lines_([&] {
          std::vector<ReplayLine> lines;
          std::uint64_t polls = 0;
          for (const ScriptCommand& command : replay.commands) {
              // After a wait of 5, the next command gets poll 6.
              lines.push_back({polls + 1, command.line});
              if (command.kind == ScriptCommand::Kind::Wait)
                  polls += static_cast<std::uint64_t>(command.number);
          }
          return lines;
      }()),
      replay_(std::move(replay.commands), replay.clockBeforeFirstPoll),
      yielding_(replay_),
      handOver_(yielding_, replay.polls, live, [&live] { live.handOver(); }) {}

std::uint64_t ContinuingHost::lineReached() const {
    const std::uint64_t polls = handOver_.polls();
    std::uint64_t line = 0;
    for (const ReplayLine& reached : lines_) {
        if (reached.poll > polls) break;
        line = reached.line;
    }
    return line;
}

}  // namespace hosts
