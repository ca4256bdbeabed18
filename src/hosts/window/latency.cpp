#include "hosts/window/latency.h"

#include <algorithm>
#include <cmath>

namespace hosts {

void noteKeyRead(LatencyLog& log, double pressed, bool framePoll) {
    // Read in a frame: this frame's copy goes out first, the next frame shows the key.
    log.waiting.push_back({pressed, framePoll, framePoll ? 2 : 0});
}

void noteFrameShown(LatencyLog& log) {
    for (LatencyLog::Waiting& key : log.waiting) key.framesToGo = std::max(0, key.framesToGo - 1);
}

std::size_t notePictureShown(LatencyLog& log, double now) {
    std::size_t shown = 0;
    auto kept = log.waiting.begin();
    for (const LatencyLog::Waiting& key : log.waiting) {
        if (key.framesToGo == 0) {
            log.measured.push_back({now - key.pressed, key.framePoll});
            ++shown;
        } else {
            *kept++ = key;
        }
    }
    log.waiting.erase(kept, log.waiting.end());
    return shown;
}

LatencySummary summarizeLatency(std::vector<double> seconds) {
    LatencySummary s;
    s.count = seconds.size();
    if (seconds.empty()) return s;
    std::sort(seconds.begin(), seconds.end());
    // Nearest rank: the smallest value with at least that share of the values at or below it.
    auto rank = [&](double share) {
        const auto n = static_cast<double>(seconds.size());
        const auto at = static_cast<std::size_t>(std::max(1.0, std::ceil(share * n))) - 1;
        return seconds[std::min(at, seconds.size() - 1)];
    };
    s.median = rank(0.5);
    s.p95 = rank(0.95);
    s.max = seconds.back();
    return s;
}

}  // namespace hosts
