#pragma once
// The gamepad of the window and the page: its controls (by SDL's names and numbers), the keys
// they press, the stick's thresholds and the holders of each key. Every control ends as the key
// presses and releases of a PC keyboard, the same text and scan codes the keys themselves give,
// so the battle, the recorder and the replays cannot tell them from the keyboard. The window
// hands in SDL's buttons and axes, the page the browser's standard layout
// (`standardGamepadControl`); neither host holds a mapping of its own.
#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/common/keys.h"

namespace hosts {

// The controls by SDL's names: the buttons in SDL_GameControllerButton order, then the two
// directions of each stick axis and the triggers.
constexpr int kGamepadButtons = 21;
constexpr int kGamepadControls = kGamepadButtons + 10;
std::string_view gamepadControlName(int control);
int gamepadControlByName(std::string_view name);  // any letter case; -1 for none
int gamepadAxisControl(int axis, bool positive);  // axis in SDL_GameControllerAxis order

// The browser's standard gamepad layout (the Gamepad API's "standard" mapping) numbers its
// buttons its own way and has the triggers as buttons: the control of its button `index`, -1
// for none. Its four axes are SDL's first four.
int standardGamepadControl(int index);
constexpr int kStandardGamepadAxes = 4;

// The key name each control presses; "" for none.
struct GamepadLayout {
    std::array<std::string, kGamepadControls> key;
};
GamepadLayout defaultGamepadLayout();

// How many holders each key has, by its make code: two controls on one key (the d-pad and the
// stick, or a finger on the page's button) press it once and release it when the last lets go.
using KeyHolders = std::map<int, int>;
// One holder more (`pressed`) or less: true when that presses or releases the key itself.
bool holdKey(KeyHolders& holders, int makeCode, bool pressed);

// What is held on every controller.
struct GamepadInput {
    std::map<int, std::array<bool, kGamepadControls>> down;  // by controller
    KeyHolders holders;
};

// A stick is a key pressed past half way and released back under a quarter, so that a stick
// resting near the threshold does not chatter. The axes run from -32768 to 32767.
constexpr int kAxisPress = 16384;
constexpr int kAxisRelease = 8192;
// An axis of the browser's (-1 to 1) on SDL's scale.
int axisFromUnit(double value);

std::vector<GameKey> gamepadButton(GamepadInput& input, const GamepadLayout& layout, int controller,
                                   int button, bool pressed);
std::vector<GameKey> gamepadAxis(GamepadInput& input, const GamepadLayout& layout, int controller, int axis,
                                 int value);
// The page's gamepad: button `index` of the browser's standard layout, by `standardGamepadControl`.
std::vector<GameKey> standardGamepadButton(GamepadInput& input, const GamepadLayout& layout, int controller,
                                           int index, bool pressed);
// A controller unplugged: everything it held is released.
std::vector<GameKey> gamepadRemoved(GamepadInput& input, const GamepadLayout& layout, int controller);

}  // namespace hosts
