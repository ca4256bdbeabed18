/*
 * Turns tones into 16-bit samples appended to the caller's vector; the phase and sample fraction
 * kept in the SquareWave tie one call to the next.
 */
#include "hosts/common/sound.h"

#include <cmath>

namespace hosts {

void appendTone(SquareWave& wave, float frequency, double seconds, std::vector<std::int16_t>& samples) {
    // Written as a negation so that NaN is turned away too.
    if (!(seconds > 0) || wave.sampleRate <= 0) return;
    // Whole samples, the fraction carried to the next tone, so a run of tones keeps time.
    const double exact = seconds * wave.sampleRate + wave.sampleCarry;
    // At 44100 Hz, 0.0001 s is 4.41 samples: 4 are appended and 0.41 carried.
    const double whole = std::floor(exact);
    wave.sampleCarry = exact - whole;
    const auto count = static_cast<std::size_t>(whole);
    const bool audible = frequency > 0 && static_cast<double>(frequency) < wave.sampleRate / 2.0;
    if (!audible) {
        samples.insert(samples.end(), count, std::int16_t{0});
        return;
    }
    const double step = static_cast<double>(frequency) / wave.sampleRate;
    samples.reserve(samples.size() + count);
    for (std::size_t i = 0; i < count; ++i) {
        samples.push_back(wave.phase < 0.5 ? wave.amplitude : static_cast<std::int16_t>(-wave.amplitude));
        wave.phase += step;
        if (wave.phase >= 1.0) wave.phase -= std::floor(wave.phase);
    }
}

}  // namespace hosts
