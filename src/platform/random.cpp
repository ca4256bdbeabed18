#include "platform/random.h"

#include <cstdint>
#include <cstring>

#include "platform/host.h"

namespace platform {

namespace {

constexpr std::uint64_t kStartUpState = 0x4D617276'6F6C616EULL;
std::uint64_t state = kStartUpState;

// SplitMix64: a counter walked through a strong mixer; small, fast, and good enough for a game.
std::uint64_t next() {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

}  // namespace

float unitFromRandomBits(std::uint64_t bits) {
    // 24 bits fill a float's mantissa exactly, so the result is never rounded up to 1.
    return static_cast<float>(bits >> 40) * (1.0f / 16777216.0f);
}

float randomUnit() { return unitFromRandomBits(next()); }

void seedRandomFromClock() {
    const double seconds = host().secondsSinceMidnight();
    // The whole value picks the sequence: every bit of it goes into the seed.
    // (memcpy rather than std::bit_cast: the browser build's library lacks it; same bits.)
    const double value = seconds + 0.0;
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    state = bits ^ kStartUpState;
    next();
}

void resetRandom() { state = kStartUpState; }

}  // namespace platform
