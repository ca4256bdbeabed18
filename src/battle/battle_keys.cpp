// The key-text tests at the end of every battle frame.
#include "battle/battle_keys.h"

#include <string>

#include "battle/help_screen.h"
#include "battle/hidden_keys.h"
#include "battle/pause_screen.h"

namespace battle {

namespace {

constexpr char kF1 = 59;

std::string extendedKey(char code) { return std::string{'\0', code}; }

}  // namespace

FrameOutcome handleMenuKeys(world::BattleState& state) {
    state.lastKey = state.keyText;
    const std::string& key = state.lastKey;

    // The first key that matches acts; the order and the exact case are part of the game.
    if (key == "\x1b") {
        return FrameOutcome::Captured;
    }
    if (key == extendedKey(kHiddenShapeKey)) {
        // A mission whose vehicle table stops short of shape 8 has nothing to show there.
        if (state.vehicleCount >= kHiddenShape) {
            for (int j = 1; j <= 4; ++j) {
                state.object[j].shape = kHiddenShape;
            }
        }
        return FrameOutcome::Continue;
    }
    if (key == extendedKey(kHiddenProgressKey)) {
        state.missionProgress = 199;
        return FrameOutcome::Continue;
    }
    if (key == "p" || key == "P") {
        showPause();
        return FrameOutcome::Continue;
    }
    if (key == extendedKey(kF1)) {
        showHelp();
    }
    return FrameOutcome::Continue;
}

}  // namespace battle
