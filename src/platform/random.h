#pragma once
// The clock-seeded pseudo-random generator.
#include <cstdint>

namespace platform {

// Next number of the sequence, uniform in [0, 1), single precision.
float randomUnit();
// Reseeds from the host's time of day, in seconds since midnight.
void seedRandomFromClock();
// Back to the fixed start-up sequence.
void resetRandom();

// A number of the sequence from the generator's 64 bits: their top 24 as a fraction, so never 1.
float unitFromRandomBits(std::uint64_t bits);

}  // namespace platform
