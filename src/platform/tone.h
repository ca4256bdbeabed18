#pragma once
// The speaker: tones queued to play in the background.

namespace platform {

constexpr double kTicksPerSecond = 18.2;

// Queues a square-wave tone of `frequency` Hz for `ticks` clock ticks. First waits as long as two
// or more tones are still queued or playing. A frequency the output cannot represent is silent.
void playTone(float frequency, float ticks);

void resetTones();

}  // namespace platform
