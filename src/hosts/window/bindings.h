#pragma once
// Key remapping and the gamepad: both end as the key presses and releases of a PC keyboard, the
// same text and scan codes the keys themselves give, so the battle, the recorder and the replays
// cannot tell them from the keyboard.
// No SDL here: this is the window host's pure logic, kept in the portable library so it is tested.
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/window/settings.h"

namespace hosts {

// A key event as the game sees it.
struct GameKey {
    bool press = true;
    std::string text;  // what readKey gets from a press (code page 437); "" for a release
    int makeCode = 0;  // PC set-1
    bool shifted = false;
    bool operator==(const GameKey&) const = default;
};

// The key a script name presses ("z", "SPACE", "F1"), or nothing for an unknown name.
std::optional<GameKey> gameKeyPress(std::string_view scriptName);
GameKey releaseOf(const GameKey& press);

// ---- key remapping --------------------------------------------------------------------------

// The battle's keys that act while held, by the name of the settings, with their own place.
struct BattleAction {
    std::string_view name;
    int usage;  // USB HID usage (SDL scancode) of the key that does it by default
};
const std::vector<BattleAction>& battleActions();

// Physical key -> the key it acts as in the battle. The key bound to an action gives, while the
// battle runs, what the action's own key gives (text and scan codes), so recordings replay it
// exactly; the action's own key keeps working, and outside the battle every key is itself, so
// the menu's letters stay where they are.
struct KeyRemap {
    std::array<int, 232> actsAs{};  // by HID usage; identity when nothing is bound
};
KeyRemap identityRemap();

// Resolves a key name of the settings to its HID usage, 0 when there is no such key (the window
// host asks SDL). Each binding that cannot be used is a warning with its line.
using KeyNameResolver = std::function<int(const std::string&)>;
KeyRemap buildKeyRemap(const std::vector<Binding>& bindings, const KeyNameResolver& resolve,
                       const std::string& fileName, std::vector<std::string>& warnings);

// The usage a physical key acts as.
int actingUsage(const KeyRemap& remap, int usage);

// A press of the key at `usage` as the game gets it: the script key there (upper case letters
// with `shifted`), else its bare scan code.
GameKey pressAt(int usage, bool shifted);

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
