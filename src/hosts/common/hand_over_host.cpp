#include "hosts/common/hand_over_host.h"

#include <utility>

namespace hosts {

HandOverHost::HandOverHost(platform::Host& replay, std::uint64_t replayedPolls, ProgramHost& live,
                           std::function<void()> handOver)
    : replay_(replay), replayedPolls_(replayedPolls), live_(live), handOver_(std::move(handOver)) {}

void HandOverHost::poll() {
    ++polls_;
    if (replaying_) {
        // The poll after the script's last: the replay hands over the breaks of its last keys,
        // and the live host goes on from here.
        replay_.poll();
        if (polls_ <= replayedPolls_) return;
        replaying_ = false;
        clockOffset_ = replay_.now() - live_.now();
        if (handOver_) handOver_();
    }
    live_.poll();
}

void HandOverHost::frameFinished() {
    if (replaying_)
        replay_.frameFinished();
    else
        live_.frameFinished();
}

double HandOverHost::now() { return replaying_ ? replay_.now() : live_.now() + clockOffset_; }

void HandOverHost::sleepUntil(double time) {
    if (replaying_)
        replay_.sleepUntil(time);
    else
        live_.sleepUntil(time - clockOffset_);
}

double HandOverHost::secondsSinceMidnight() {
    return replaying_ ? replay_.secondsSinceMidnight() : live_.secondsSinceMidnight();
}

void HandOverHost::startTone(float frequency, double seconds) {
    if (!replaying_) live_.startTone(frequency, seconds);
}

}  // namespace hosts
