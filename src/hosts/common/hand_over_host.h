#pragma once
// Continue where the player left off: a kept session is replayed at full speed by a host that
// runs its script (the game is deterministic), then the live host takes over at the very poll
// where the script ends, so that the player finds the same picture. Nothing of either host's
// kind here: the window's --continue joins its own.
#include <cstdint>
#include <functional>

#include "hosts/common/program_run.h"

namespace hosts {

class HandOverHost : public ProgramHost {
public:
    // `replay` runs the session, whose waits cover `replayedPolls` polls; at the poll after them
    // `handOver` is called and `live` takes over, its clock joined to the replay's.
    HandOverHost(platform::Host& replay, std::uint64_t replayedPolls, ProgramHost& live,
                 std::function<void()> handOver);

    void poll() override;
    void frameFinished() override;
    double now() override;
    void sleepUntil(double time) override;
    double secondsSinceMidnight() override;
    void startTone(float frequency, double seconds) override;
    bool finishRecording() override { return live_.finishRecording(); }
    void showErrorReport(const std::string& report, const std::string& lastLine) override {
        live_.showErrorReport(report, lastLine);
    }

    // Still replaying: the live host has not taken over (yet).
    bool replaying() const { return replaying_; }
    std::uint64_t polls() const { return polls_; }

private:
    platform::Host& replay_;
    std::uint64_t replayedPolls_;
    ProgramHost& live_;
    std::function<void()> handOver_;
    std::uint64_t polls_ = 0;
    bool replaying_ = true;
    double clockOffset_ = 0;  // the replay's time at the hand-over, less the live host's
};

}  // namespace hosts
