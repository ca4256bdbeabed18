#pragma once
// An SDL call failed: its words and SDL's reason, for the program's message.
#include <SDL.h>

#include <stdexcept>
#include <string>

namespace hosts {

inline std::runtime_error sdlFailure(const std::string& what) {
    return std::runtime_error(what + ": " + SDL_GetError());
}

}  // namespace hosts
