#pragma once
// What a host's program hands the game at start: the player's choices made outside the game.
#include "platform/game_texts.h"

namespace shell {

struct ProgramStart {
    platform::Language language = platform::Language::Spanish;  // of every word shown
    bool pauseOnFocusLoss = false;  // hold a battle in its pause box when the player leaves the game
};

}  // namespace shell
