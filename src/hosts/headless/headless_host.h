#pragma once
// The headless host: no window, no audio, a virtual clock; driven by a script.
#include <cstdint>
#include <string>
#include <vector>

#include "hosts/headless/script.h"
#include "platform/host.h"

namespace hosts {

class HeadlessHost : public platform::Host {
public:
    explicit HeadlessHost(std::vector<ScriptCommand> script, double clockSeconds = 0);
    void poll() override;
    void frameShown() override;
    double now() override;
    void sleepUntil(double time) override;
    double secondsSinceMidnight() override;
    void startTone(float frequency, double seconds) override;

    std::uint64_t polls() const { return polls_; }

private:
    void runCommands();
    std::vector<ScriptCommand> script_;
    std::size_t next_ = 0;
    std::uint64_t waitLeft_ = 0;
    std::uint64_t polls_ = 0;
    double clock_ = 0;
    double now_ = 0;
    std::vector<int> pendingBreaks_;  // break codes of `key` presses, delivered at the next poll
};

}  // namespace hosts
