#include "platform/tone.h"

#include <cmath>
#include <deque>

#include "platform/errors.h"
#include "platform/host.h"

namespace platform {

namespace {

// End times (host clock) of the tones queued or playing, oldest first.
std::deque<double> toneEnds;

void dropEnded(double now) {
    while (!toneEnds.empty() && toneEnds.front() <= now) toneEnds.pop_front();
}

}  // namespace

void playTone(float frequency, float ticks) {
    // The speaker's range: the lowest note the timer divides down to, and a 16-bit tick count.
    if (!(frequency >= 37.0f && frequency <= 32767.0f) || !(ticks >= 0.0f && ticks <= 65535.0f))
        illegalFunctionCall();
    Host& h = host();
    double now = h.now();
    dropEnded(now);
    while (toneEnds.size() >= 2) {
        h.sleepUntil(toneEnds.front());
        now = std::max(h.now(), toneEnds.front());
        dropEnded(now);
    }
    const double start = toneEnds.empty() ? now : std::max(now, toneEnds.back());
    const double seconds = static_cast<double>(ticks) / kTicksPerSecond;
    toneEnds.push_back(start + seconds);
    h.startTone(frequency, seconds);
}

void resetTones() { toneEnds.clear(); }

}  // namespace platform
