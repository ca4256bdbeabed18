#pragma once
// Continue where the player left off: the session kept by the page, a recorded script, is
// replayed at full speed by the headless host (the game is deterministic), then the page's host
// takes over at the very poll where the script ends, so the player finds the same picture.
#include <cstdint>
#include <string>

#include "hosts/browser/browser_host.h"
#include "hosts/headless/headless_host.h"
#include "platform/host.h"

namespace hosts {

class ContinuingHost : public platform::Host {
public:
    // `script` is a recorded session without its closing `quit`. ScriptError if it cannot be read.
    ContinuingHost(const std::string& script, BrowserHost& live);

    void poll() override;
    void frameFinished() override;
    double now() override;
    void sleepUntil(double time) override;
    double secondsSinceMidnight() override;
    void startTone(float frequency, double seconds) override;

private:
    std::uint64_t replayedPolls_ = 0;  // the polls the script's waits cover (set by replay_'s making)
    HeadlessHost replay_;
    BrowserHost& live_;
    std::uint64_t polls_ = 0;
    bool replaying_ = true;
    double clockOffset_ = 0;  // the replay's virtual time at the hand-over, less the page's
};

// A recorded session as the replay takes it: without the `quit` that ends it.
std::string withoutQuit(const std::string& script);

}  // namespace hosts
