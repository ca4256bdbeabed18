#pragma once
// A kept session replayed to where the player left it (the window's --continue, the fuzz target
// of the hand-over): the recorder's script, read as the replay takes it. Only what the recorder
// writes is taken: a session that would write files (shot, text) or never end is refused.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "hosts/common/session_bounds.h"
#include "hosts/headless/script.h"
#include "platform/game_texts.h"

namespace hosts {

struct SessionReplay {
    std::vector<ScriptCommand> commands;  // ending in a wait that holds the game still
    std::uint64_t polls = 0;              // the polls the session's waits cover: the hand-over follows them
    double clockBeforeFirstPoll = 0;      // a clock read before any poll (the recorder notes it)
    std::optional<platform::Language> language;  // the session's leading `lang`
};

// The session `script` (its closing `quit`s dropped) as the replay takes it. ScriptError naming
// the line of what it refuses.
SessionReplay sessionReplay(const std::string& script);

// A recorded session without the `quit` that ends it.
std::string withoutQuit(const std::string& script);

}  // namespace hosts
