#pragma once
// How large a kept session may be, for every host that keeps one and every replay of one.
#include <cstddef>
#include <cstdint>

namespace hosts {

// A session longer than this is no session kept by the game (a few kilobytes an hour of play).
constexpr std::size_t kMaxSessionBytes = 4 << 20;
// Nor one whose waits run this many polls: about eleven hours of the game's polling loops, far
// more than any kept session holds, and the replay (at full speed) still ends in bounded time.
// (The page's bound, kMostReplayPolls in hosts/browser/continue_session.h, is the same.)
constexpr std::uint64_t kMaxReplayPolls = 10'000'000;

}  // namespace hosts
