#pragma once
// The headless host: no window, no audio, a virtual clock; driven by a script.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "hosts/common/program_run.h"
#include "hosts/headless/script.h"

namespace hosts {

class HeadlessHost : public ProgramHost {
public:
    explicit HeadlessHost(std::vector<ScriptCommand> script, double clockSeconds = 0);
    // A script read as it runs, so its length costs no memory; `reader` outlives the host.
    explicit HeadlessHost(ScriptReader& reader, double clockSeconds = 0);
    void poll() override;
    void frameFinished() override;
    double now() override;
    void sleepUntil(double time) override;
    double secondsSinceMidnight() override;
    void startTone(float frequency, double seconds) override;

    std::uint64_t polls() const { return polls_; }

private:
    void runCommands();
    std::function<std::optional<ScriptCommand>()> script_;  // the next command; nullopt at the end
    std::uint64_t waitLeft_ = 0;
    std::uint64_t polls_ = 0;
    bool commandsRun_ = false;  // a command other than lang has run
    double clock_ = 0;
    double now_ = 0;
    std::vector<int> pendingBreaks_;  // break codes of `key` presses, delivered at the next poll
    bool lastQueuedText_ = false;     // the key command before queued a text (for `bound down`)
};

}  // namespace hosts
