#pragma once
// How every program of the game ends: the one place where what the game threw becomes an exit
// status and the words for the player.
#include <functional>
#include <string>
#include <string_view>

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
RunEnd runGuarded(const std::function<void()>& game, const DataSearch& data, std::string_view program);

// The host the platform calls for the lifetime of the object, whichever way the game leaves.
class InstalledHost {
public:
    explicit InstalledHost(platform::Host& host) { platform::installHost(&host); }
    ~InstalledHost() { platform::installHost(nullptr); }
    InstalledHost(const InstalledHost&) = delete;
    InstalledHost& operator=(const InstalledHost&) = delete;
};

}  // namespace hosts
