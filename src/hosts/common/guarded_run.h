#pragma once
// How every program of the game ends: the one place where what the game threw becomes an exit
// status and the words for the player.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "hosts/common/data_search.h"
#include "platform/host.h"

namespace hosts {

struct RunEnd {
    int status = 0;
    std::string report;   // for the player's error screen; "" when the game ended cleanly
    std::string message;  // for standard error; "" when there is nothing to say
};

// Runs `game` (the game, or a script of it) and tells how it ended:
//   returned, or ended the program (platform::ProgramExit): that status, nothing to say;
//   a run-time error: 1, its report (naming the folders searched when the data was not found);
//   out of memory: 1, "Out of memory"; another exception: 1, "Internal error: WHAT".
// `program` heads the message of the last two ("marvolantica: Out of memory"). What a host
// throws of its own (a script's error, the page's restart) passes through.
// The game is called through a plain function pointer, not std::function: the browser build
// leaves the standard library out of Asyncify, and a wait inside a call through one of its frames
// could not be resumed (the page's script runs failed at their first yield).
RunEnd runGuardedCall(void (*call)(const void*), const void* game, const DataSearch& data,
                      std::string_view program);
template <typename Game>
RunEnd runGuarded(const Game& game, const DataSearch& data, std::string_view program) {
    return runGuardedCall([](const void* g) { (*static_cast<const Game*>(g))(); }, std::addressof(game), data,
                          program);
}

// The host the platform calls for the lifetime of the object, whichever way the game leaves.
class InstalledHost {
public:
    explicit InstalledHost(platform::Host& host) { platform::installHost(&host); }
    ~InstalledHost() { platform::installHost(nullptr); }
    InstalledHost(const InstalledHost&) = delete;
    InstalledHost& operator=(const InstalledHost&) = delete;
};

}  // namespace hosts
