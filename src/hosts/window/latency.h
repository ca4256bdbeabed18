#pragma once
// Key-to-picture latency, measured in the window itself (MARVOLANTICA_LATENCY_LOG=FILE): from the
// time a key press arrived to the present of the first picture drawn after the game read it.
// A loop that only polls (the menu, the title, a pause) draws its answer right after the poll that
// read the key, so the next present shows it. A battle or credits frame reads its keys after it
// has drawn: the frame it is in goes out unchanged and the one after shows the key.
// No SDL here: this is the window host's pure logic, kept in the portable library so it is tested.
#include <cstddef>
#include <fstream>
#include <vector>

namespace hosts {

struct LatencyLog {
    struct Waiting {
        double pressed = 0;  // seconds, on the clock of the presents
        bool framePoll = false;
        int framesToGo = 0;  // frames still to be shown before a present shows the key
    };
    struct Measured {
        double seconds = 0;
        bool framePoll = false;
    };
    std::vector<Waiting> waiting;
    std::vector<Measured> measured;  // in the order the keys were shown
};

// A key press handed to the game at a poll; `framePoll` when that poll belongs to a frame.
void noteKeyRead(LatencyLog& log, double pressed, bool framePoll);
// A frame was shown (the game copied it onto the visible page).
void noteFrameShown(LatencyLog& log);
// A changed picture was presented at `now`: the keys it shows are measured. Returns how many.
std::size_t notePictureShown(LatencyLog& log, double now);

struct LatencySummary {
    std::size_t count = 0;
    double median = 0, p95 = 0, max = 0;  // seconds; nearest rank
};
LatencySummary summarizeLatency(std::vector<double> seconds);

// The log file (MARVOLANTICA_LATENCY_LOG): one line a key as it is shown, a summary at the end.
class LatencyFile {
public:
    // Nothing is logged when `path` is null or empty. Throws std::runtime_error when the file
    // cannot be written.
    LatencyFile(const char* path, int fps);
    // Writes the summary lines.
    ~LatencyFile();
    LatencyFile(const LatencyFile&) = delete;
    LatencyFile& operator=(const LatencyFile&) = delete;

    bool on() const { return file_.is_open(); }
    // As noteKeyRead, noteFrameShown and notePictureShown; the shown keys are written at once.
    void keyRead(double pressed, bool framePoll);
    void frameShown();
    void pictureShown(double now);

private:
    std::ofstream file_;
    LatencyLog log_;
};

}  // namespace hosts
