#pragma once
// Key remapping and the gamepad: both end as the key presses and releases of a PC keyboard, the
// same text and scan codes the keys themselves give, so the battle, the recorder and the replays
// cannot tell them from the keyboard.
// No SDL here: this is the window host's pure logic, kept in the portable library so it is tested.
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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

// The controls by SDL's names: the buttons in SDL_GameControllerButton order, then the two
// directions of each stick axis and the triggers.
constexpr int kGamepadButtons = 21;
constexpr int kGamepadControls = kGamepadButtons + 10;
std::string_view gamepadControlName(int control);
int gamepadAxisControl(int axis, bool positive);  // axis in SDL_GameControllerAxis order

// The key name each control presses; "" for none.
struct GamepadLayout {
    std::array<std::string, kGamepadControls> key;
};
GamepadLayout defaultGamepadLayout();
GamepadLayout buildGamepadLayout(const std::vector<Binding>& bindings, const std::string& fileName,
                                 std::vector<std::string>& warnings);

// What is held on every controller, so that two controls on one key (the d-pad and the stick)
// press it once and release it when the last lets go.
struct GamepadInput {
    std::map<int, std::array<bool, kGamepadControls>> down;  // by controller
    std::map<int, int> holders;                              // by the key's make code
};

// A stick is a key pressed past half way and released back under a quarter, so that a stick
// resting near the threshold does not chatter.
constexpr int kAxisPress = 16384;
constexpr int kAxisRelease = 8192;

std::vector<GameKey> gamepadButton(GamepadInput& input, const GamepadLayout& layout, int controller,
                                   int button, bool pressed);
std::vector<GameKey> gamepadAxis(GamepadInput& input, const GamepadLayout& layout, int controller, int axis,
                                 int value);
// A controller unplugged: everything it held is released.
std::vector<GameKey> gamepadRemoved(GamepadInput& input, const GamepadLayout& layout, int controller);

}  // namespace hosts
