#pragma once
// The speaker's square wave, as samples for the audio of the window and the page.
// Shared by the window and the browser host; no SDL or browser here, so it is tested headless.
#include <cstdint>
#include <vector>

namespace hosts {

struct SquareWave {
    int sampleRate = 44100;
    std::int16_t amplitude = 6000;
    double phase = 0;        // of the wave, in cycles [0, 1), carried so tones join cleanly
    double sampleCarry = 0;  // the fraction of a sample left over by the last tone
};

// Appends `seconds` of a square wave of `frequency` Hz (mono, signed 16 bit). A frequency the
// output cannot represent (at or above half the sample rate, or not above 0) appends silence of
// the same length, never an alias.
void appendTone(SquareWave& wave, float frequency, double seconds, std::vector<std::int16_t>& samples);

}  // namespace hosts
