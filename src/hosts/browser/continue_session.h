#pragma once
// Continue where the player left off: the session kept by the page, a recorded script, is
// replayed at full speed by the headless host (the game is deterministic), then the page's host
// takes over at the very poll where the script ends, so the player finds the same picture.
#include <cstdint>
#include <string>
#include <vector>

#include "hosts/browser/browser_host.h"
#include "hosts/headless/headless_host.h"
#include "hosts/headless/script.h"
#include "platform/host.h"

namespace hosts {

// A command of a replayed script: the first poll that runs it, and its line.
struct ReplayLine {
    std::uint64_t poll;
    std::uint64_t line;
};

class ContinuingHost : public platform::Host {
public:
    // `script` is a recorded session without its closing `quit`. ScriptError if it cannot be read,
    // or if it would not hand over within kMostReplayPolls.
    ContinuingHost(const std::string& script, BrowserHost& live);

    // The page's host has taken over.
    bool handedOver() const { return !replaying_; }
    // The script line the replay is at (0 before its first command).
    std::uint64_t lineReached() const;

    void poll() override;
    void frameFinished() override;
    double now() override;
    void sleepUntil(double time) override;
    double secondsSinceMidnight() override;
    void startTone(float frequency, double seconds) override;

private:
    std::uint64_t replayedPolls_ = 0;  // the polls the script's waits cover (set by replay_'s making)
    std::vector<ReplayLine> lines_;    // likewise
    HeadlessHost replay_;
    BrowserHost& live_;
    std::uint64_t polls_ = 0;
    bool replaying_ = true;
    double clockOffset_ = 0;  // the replay's virtual time at the hand-over, less the page's
};

// A session replays at full speed, but not for ever: one that would take more polls than this
// (about eleven hours of the game's polling loops, far past any kept session) is refused at once,
// rather than leaving the page without a picture while it runs.
constexpr std::uint64_t kMostReplayPolls = 10'000'000;

// The commands' lines by the poll that runs them, and the polls the replay takes (`polls`).
// ScriptError past kMostReplayPolls.
std::vector<ReplayLine> replayLines(const std::vector<ScriptCommand>& commands, std::uint64_t& polls);
// ScriptError, naming the line, when `session` cannot be continued.
void checkReplayable(const std::string& session);

// A recorded session as the replay takes it: without the `quit` that ends it.
std::string withoutQuit(const std::string& script);

}  // namespace hosts
