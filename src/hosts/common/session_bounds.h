#pragma once
// How large a kept session may be, for every host that keeps one and every replay of one.
#include <cstddef>
#include <cstdint>

namespace hosts {

// A session longer than this is no session kept by the game (a few kilobytes an hour of play).
constexpr std::size_t kMaxSessionBytes = 4 << 20;
// Nor one whose waits run this many polls: some hours of play at the fastest pace, far more than
// any kept session holds, and the replay (at full speed) still ends in bounded time.
constexpr std::uint64_t kMaxReplayPolls = 20'000'000;

}  // namespace hosts
