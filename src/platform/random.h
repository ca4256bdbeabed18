#pragma once
// The clock-seeded pseudo-random generator.

namespace platform {

// Next number of the sequence, uniform in [0, 1), single precision.
float randomUnit();
// Reseeds from the host's time of day, in seconds since midnight.
void seedRandomFromClock();
// Back to the fixed start-up sequence.
void resetRandom();

}  // namespace platform
