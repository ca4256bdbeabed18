/*
 * Measures the time from a key press to the present that shows it. noteKeyRead queues a press with
 * the frames it must wait, noteFrameShown counts them down, and notePictureShown moves the presses
 * that have none left from `waiting` to `measured`. LatencyFile passes its calls on to these
 * functions while its file is open, writes each measured press and adds a summary when destroyed.
 */
#include "hosts/window/latency.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace hosts {

// A press read in frame N starts at 2: showing frame N makes it 1, so that present passes it by;
// frame N+1 makes it 0 and its present measures it. One read by a polling loop starts at 0.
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
    // Presses still waiting are moved down in place: `kept` never passes the one being read, and
    // their order stays.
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
        // With 10 values, 0.5 gives rank 5, index 4, and 0.95 gives 9.5, rounded up to rank 10,
        // index 9. The max keeps the rank from 0 before the 1 is taken off.
        const auto at = static_cast<std::size_t>(std::max(1.0, std::ceil(share * n))) - 1;
        return seconds[std::min(at, seconds.size() - 1)];
    };
    s.median = rank(0.5);
    s.p95 = rank(0.95);
    s.max = seconds.back();
    return s;
}

LatencyFile::LatencyFile(const char* path, int fps) {
    // The file stays closed, on() is false, and the other methods do nothing.
    if (path == nullptr || *path == '\0') return;
    file_.open(path, std::ios::binary | std::ios::trunc);
    if (!file_) throw std::runtime_error(std::string("cannot write the latency log ") + path);
    file_ << "# key press to the present that shows it, ms; " << fps
          << " frames a second; frame = read by a battle or credits frame, poll = by a loop that polls\n";
}

LatencyFile::~LatencyFile() {
    if (!on()) return;
    auto line = [&](const char* what, bool framePoll) {
        std::vector<double> seconds;
        for (const LatencyLog::Measured& m : log_.measured) {
            if (m.framePoll == framePoll) seconds.push_back(m.seconds);
        }
        const LatencySummary s = summarizeLatency(seconds);
        if (s.count == 0) return;
        file_ << "# " << what << ": " << s.count << " presses, median " << s.median * 1000
              << " ms, 95th percentile " << s.p95 * 1000 << " ms, max " << s.max * 1000 << " ms\n";
    };
    // An exception leaving a destructor would end the program, so the summary is given up instead.
    try {
        line("frame", true);
        line("poll", false);
    } catch (...) {
        // Out of memory at the very end: the summary is missing, the lines are written.
    }
}

void LatencyFile::keyRead(double pressed, bool framePoll) {
    if (on()) noteKeyRead(log_, pressed, framePoll);
}

void LatencyFile::frameShown() {
    if (on()) noteFrameShown(log_);
}

void LatencyFile::pictureShown(double now) {
    if (!on()) return;
    const std::size_t shown = notePictureShown(log_, now);
    if (shown == 0) return;
    // notePictureShown appends, so the new entries are the last `shown`: with 5 measured and 2
    // shown, indexes 3 and 4.
    for (std::size_t i = log_.measured.size() - shown; i < log_.measured.size(); ++i) {
        const LatencyLog::Measured& m = log_.measured[i];
        file_ << m.seconds * 1000 << (m.framePoll ? " frame\n" : " poll\n");
    }
    file_.flush();
}

}  // namespace hosts
