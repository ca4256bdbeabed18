#pragma once
// Continue where the player left off, in the page: the session kept by the page, a recorded
// script, is replayed at full speed by the headless host (the game is deterministic), then the
// page's host takes over at the very poll where the script ends (hosts/common/hand_over_host.h),
// so the player finds the same picture. The replay yields to the browser as it goes.
#include <cstdint>
#include <vector>

#include "hosts/browser/browser_host.h"
#include "hosts/browser/script_run.h"
#include "hosts/common/hand_over_host.h"
#include "hosts/headless/headless_host.h"
#include "hosts/headless/session_replay.h"

namespace hosts {

class ContinuingHost {
public:
    // `replay` as sessionReplay read it (ScriptError is thrown there).
    ContinuingHost(SessionReplay replay, BrowserHost& live);

    // The host the game runs in: the replay's, then the page's.
    platform::Host& host() { return handOver_; }
    // The page's host has taken over.
    bool handedOver() const { return !handOver_.replaying(); }
    // The script line the replay is at (0 before its first command).
    std::uint64_t lineReached() const;

private:
    // A command of the session: the first poll that runs it, and its line.
    struct ReplayLine {
        std::uint64_t poll;
        std::uint64_t line;
    };
    std::vector<ReplayLine> lines_;
    HeadlessHost replay_;
    YieldingHeadlessHost yielding_;
    HandOverHost handOver_;
};

}  // namespace hosts
