#pragma once
// The player's side of a frame: the keyboard, the one control action, the gun and its hits.
#include <array>
#include <string_view>

#include "world/battle_state.h"

namespace bridge {

// Make codes of the control keys.
constexpr int kScanV = 47, kScanB = 48, kScanN = 49, kScanZ = 44, kScanC = 46;
constexpr int kScanUp = 72, kScanLeft = 75, kScanRight = 77, kScanDown = 80, kScanSpace = 57;

// The control keys by the names the settings bind them with; the hosts take their keys from here.
struct ControlKey {
    std::string_view name;
    int scanCode;
};
constexpr std::array<ControlKey, 10> kControlKeys = {{
    {"turn-left", kScanZ},
    {"turn-right", kScanC},
    {"ship-left", kScanV},
    {"ship-right", kScanN},
    {"ship-centre", kScanB},
    {"sight-up", kScanUp},
    {"sight-down", kScanDown},
    {"sight-left", kScanLeft},
    {"sight-right", kScanRight},
    {"fire", kScanSpace},
}};

// Reads the key text (kept for the menu keys) and the scan code; applies at most one action.
void handleControls(world::BattleState& state);
// One shot: counts it, draws tracer and flash, damages every vessel under the sight.
void fireGun(world::BattleState& state);
// Vessel k sunk: a new vessel with random motion, full health, and one kill's share of progress.
void respawnTarget(world::BattleState& state, int k);

}  // namespace bridge
