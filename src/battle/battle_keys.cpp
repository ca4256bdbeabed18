// The key-text tests at the end of every battle frame.
#include "battle/battle_keys.h"

#include <string>

#include "battle/help_screen.h"
#include "battle/hidden_keys.h"
#include "battle/pause_screen.h"
#include "platform/keyboard.h"

namespace battle {

namespace {

constexpr int kF1 = 59;

}  // namespace

FrameOutcome handleMenuKeys(world::BattleState& state) {
    state.lastKey = state.keyText;
    const std::string& key = state.lastKey;

    // The first key that matches acts; the order and the exact case are part of the game.
    if (key == platform::kEscapeKey) {
        return FrameOutcome::Captured;
    }
    if (key == platform::extendedKey(kHiddenShapeKey)) {
        // A mission whose vehicle table stops short of shape 8 has nothing to show there.
        if (state.vehicleCount >= kHiddenShape) {
            for (int j = 1; j <= 4; ++j) {
                state.object[j].shape = kHiddenShape;
            }
        }
        return FrameOutcome::Continue;
    }
    if (key == platform::extendedKey(kHiddenProgressKey)) {
        state.missionProgress = 199;
        return FrameOutcome::Continue;
    }
    if (key == "p" || key == "P") {
        showPause(state.language);
        return FrameOutcome::Continue;
    }
    if (key == platform::extendedKey(kF1)) {
        showHelp(state.language);
    }
    return FrameOutcome::Continue;
}

}  // namespace battle
