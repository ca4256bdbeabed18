#pragma once
// Key remapping and the gamepad's settings: both end as the key presses and releases of a PC
// keyboard, the same text and scan codes the keys themselves give, so the battle, the recorder
// and the replays cannot tell them from the keyboard (the gamepad itself: hosts/common/gamepad.h).
// No SDL here: this is the window host's pure logic, kept in the portable library so it is tested.
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/common/gamepad.h"
#include "hosts/common/keys.h"
#include "hosts/window/settings.h"

namespace hosts {

// ---- key remapping --------------------------------------------------------------------------

// A battle key that acts while held, by the name of the settings, with its scan code (the
// game's own table of them is handed in: bridge::kControlKeys).
struct BattleAction {
    std::string_view name;
    int scanCode;
};
template <typename Table>  // any table of {name, scanCode}
std::vector<BattleAction> battleActionsOf(const Table& keys) {
    std::vector<BattleAction> actions;
    for (const auto& key : keys) actions.push_back({key.name, key.scanCode});
    return actions;
}

// The key bound to an action gives, where the game reads the bound keys (its battle), what the
// action's own key gives (text and scan codes); the action's own key keeps working, and every
// other screen reads every key as itself, so the menu's letters stay where they are.
// Resolves a key name of the settings to its HID usage, 0 when there is no such key (the window
// host asks SDL). Each binding that cannot be used is a warning with its line.
using KeyNameResolver = std::function<int(const std::string&)>;
KeyRemap buildKeyRemap(const std::vector<Binding>& bindings, std::span<const BattleAction> actions,
                       const KeyNameResolver& resolve, const std::string& fileName,
                       std::vector<std::string>& warnings);

// ---- gamepad --------------------------------------------------------------------------------

// The default layout (hosts/common/gamepad.h, shared with the page) with the settings' [gamepad].
GamepadLayout buildGamepadLayout(const std::vector<Binding>& bindings, const std::string& fileName,
                                 std::vector<std::string>& warnings);

}  // namespace hosts
