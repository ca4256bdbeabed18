/*
 * Turns gamepad buttons, sticks and triggers into presses and releases of the game's keys. Each
 * input is first mapped to a control number, which a GamepadLayout ties to a key name. The button,
 * axis and removal functions all pass through controlChanged, which records what is down on each
 * controller and counts the holders of each key across all controllers. That state lives in the
 * GamepadInput, so the caller must pass the same one every time, and call gamepadRemoved when a
 * controller goes away. The key events are returned in the order they are to be played.
 */
#include "hosts/common/gamepad.h"

#include <cmath>

#include "platform/letters.h"

namespace hosts {

namespace {

// A control's number is its index here, so the order is fixed: the buttons as gamepadButton
// numbers them, then the negative and positive half of each stick axis from index kGamepadButtons,
// then the two triggers. The names must be in lower case, because gamepadControlByName lowers only
// the name it is asked for.
constexpr std::array<std::string_view, kGamepadControls> kControlNames = {"a",
                                                                          "b",
                                                                          "x",
                                                                          "y",
                                                                          "back",
                                                                          "guide",
                                                                          "start",
                                                                          "leftstick",
                                                                          "rightstick",
                                                                          "leftshoulder",
                                                                          "rightshoulder",
                                                                          "dpup",
                                                                          "dpdown",
                                                                          "dpleft",
                                                                          "dpright",
                                                                          "misc1",
                                                                          "paddle1",
                                                                          "paddle2",
                                                                          "paddle3",
                                                                          "paddle4",
                                                                          "touchpad",
                                                                          "leftx-",
                                                                          "leftx+",
                                                                          "lefty-",
                                                                          "lefty+",
                                                                          "rightx-",
                                                                          "rightx+",
                                                                          "righty-",
                                                                          "righty+",
                                                                          "lefttrigger",
                                                                          "righttrigger"};

// Four stick axes take two controls each, hence the 8; a trigger moves one way and takes one.
constexpr int kFirstTrigger = kGamepadButtons + 8;

// The standard layout's buttons in its own order: south, east, west, north, the shoulders, the
// triggers, back, start, the sticks, the d-pad, the centre button; past them, what SDL has more.
constexpr std::string_view kStandardButtons[] = {"a",
                                                 "b",
                                                 "x",
                                                 "y",
                                                 "leftshoulder",
                                                 "rightshoulder",
                                                 "lefttrigger",
                                                 "righttrigger",
                                                 "back",
                                                 "start",
                                                 "leftstick",
                                                 "rightstick",
                                                 "dpup",
                                                 "dpdown",
                                                 "dpleft",
                                                 "dpright",
                                                 "guide",
                                                 "misc1",
                                                 "paddle1",
                                                 "paddle2",
                                                 "paddle3",
                                                 "paddle4",
                                                 "touchpad"};

// One control goes down or up: the key it presses, counted by holders.
void controlChanged(GamepadInput& input, const GamepadLayout& layout,
                    std::array<bool, kGamepadControls>& down, int control, bool pressed,
                    std::vector<GameKey>& out) {
    bool& isDown = down[static_cast<std::size_t>(control)];
    // An axis can report many times while its control stays down. Stopping here counts each
    // control once as a holder, however often its state is repeated.
    if (isDown == pressed) return;
    isDown = pressed;
    // The key is looked up again on release, so the layout must still give this control the key it
    // had when it went down; otherwise the holder count of the first key is not lowered.
    const std::string& name = layout.key[static_cast<std::size_t>(control)];
    if (name.empty()) return;
    // A name that gives no key is passed over like an empty one, though the control's state has
    // been recorded by then.
    const auto key = gameKeyPress(name);
    if (!key) return;
    // By the key itself, not by how the settings spell it: "UP" on the stick and "up" on the
    // d-pad are one key, pressed once and let go when the last of them lets go.
    if (holdKey(input.holders, key->makeCode, pressed)) out.push_back(pressed ? *key : releaseOf(*key));
}

}  // namespace

std::string_view gamepadControlName(int control) {
    if (control < 0 || control >= kGamepadControls) return {};
    return kControlNames[static_cast<std::size_t>(control)];
}

// Letter case in the request does not matter. An unknown name gives -1, which callers must test
// before using it as an index.
int gamepadControlByName(std::string_view name) {
    const std::string wanted = platform::lowerLetters(name);
    for (int i = 0; i < kGamepadControls; ++i) {
        if (kControlNames[static_cast<std::size_t>(i)] == wanted) return i;
    }
    return -1;
}

int gamepadAxisControl(int axis, bool positive) {
    if (axis < 0 || axis > 5) return -1;
    // The triggers are axes 4 and 5, and `positive` makes no difference to them.
    if (axis >= 4) return kFirstTrigger + (axis - 4);
    // Axis 1 pushed to its positive side gives kGamepadButtons + 3, which is "lefty+" in
    // kControlNames.
    return kGamepadButtons + axis * 2 + (positive ? 1 : 0);
}

int standardGamepadControl(int index) {
    if (index < 0 || index >= static_cast<int>(std::size(kStandardButtons))) return -1;
    // The two orders differ, so the index is translated by name: index 4 is "leftshoulder" here,
    // while control 4 is "back".
    return gamepadControlByName(kStandardButtons[index]);
}

GamepadLayout defaultGamepadLayout() {
    GamepadLayout layout;
    // Everything starts as ENTER and the table below overrides it, so controls it leaves out, such
    // as the triggers and the stick buttons, confirm. The right stick is listed with empty names
    // because it would otherwise press ENTER too.
    for (int i = 0; i < kFirstTrigger + 2; ++i) layout.key[static_cast<std::size_t>(i)] = "ENTER";
    const std::pair<std::string_view, std::string_view> keys[] = {
        {"dpup", "UP"},
        {"dpdown", "DOWN"},
        {"dpleft", "LEFT"},
        {"dpright", "RIGHT"},
        {"lefty-", "UP"},
        {"lefty+", "DOWN"},
        {"leftx-", "LEFT"},
        {"leftx+", "RIGHT"},
        {"leftshoulder", "z"},
        {"rightshoulder", "c"},
        {"a", "SPACE"},
        {"x", "v"},
        {"b", "n"},
        {"y", "b"},
        {"start", "p"},
        {"back", "ESC"},
        {"guide", "F1"},
        {"rightx-", ""},
        {"rightx+", ""},
        {"righty-", ""},
        {"righty+", ""},
    };
    // Each control named in the table must exist in kControlNames: the -1 for an unknown name
    // would index outside the array.
    for (const auto& [control, key] : keys)
        layout.key[static_cast<std::size_t>(gamepadControlByName(control))] = key;
    return layout;
}

// Returns true only when the key itself changes. With two holders, the presses take the count from
// 0 to 1 (true) and 1 to 2 (false), and the releases from 2 to 1 (false) and 1 to 0 (true).
bool holdKey(KeyHolders& holders, int makeCode, bool pressed) {
    int& count = holders[makeCode];
    if (pressed) return count++ == 0;
    // The test for a positive count keeps a release without a press from taking the count below
    // zero, which would swallow a later press.
    return count > 0 && --count == 0;
}

int axisFromUnit(double value) {
    if (!(value == value)) return 0;  // NaN: a pad that reports nothing there
    // Full deflection of 1.0 gives 32767 and -1.0 gives -32767; values outside that range are
    // clamped before the cast, as converting a double that does not fit an int is undefined.
    const double scaled = std::round(value * 32767.0);
    return static_cast<int>(std::fmax(-32768.0, std::fmin(32767.0, scaled)));
}

std::vector<GameKey> gamepadButton(GamepadInput& input, const GamepadLayout& layout, int controller,
                                   int button, bool pressed) {
    std::vector<GameKey> out;
    // Checked before input.down[controller], so that an unknown button does not create a record
    // for the controller.
    if (button < 0 || button >= kGamepadButtons) return out;
    controlChanged(input, layout, input.down[controller], button, pressed, out);
    return out;
}

std::vector<GameKey> standardGamepadButton(GamepadInput& input, const GamepadLayout& layout, int controller,
                                           int index, bool pressed) {
    std::vector<GameKey> out;
    const int control = standardGamepadControl(index);
    // Triggers arrive here as plain buttons, already judged pressed or not, and skip the
    // thresholds of gamepadAxis.
    if (control >= 0) controlChanged(input, layout, input.down[controller], control, pressed, out);
    return out;
}

std::vector<GameKey> gamepadAxis(GamepadInput& input, const GamepadLayout& layout, int controller, int axis,
                                 int value) {
    std::vector<GameKey> out;
    auto& down = input.down[controller];
    const auto update = [&](int control, int amount) {
        if (control < 0) return;
        const bool wasDown = down[static_cast<std::size_t>(control)];
        // Two thresholds: a control goes down at kAxisPress and stays down until the amount falls
        // below kAxisRelease. With the release threshold the lower one, a stick trembling around
        // the press point does not repeat the key.
        const bool isDown = wasDown ? amount >= kAxisRelease : amount >= kAxisPress;
        controlChanged(input, layout, down, control, isDown, out);
    };
    if (axis >= 4) {
        update(gamepadAxisControl(axis, true), value);
    } else {
        // Release first, so that a stick swung across gives the one key up, then the other down.
        const int negative = gamepadAxisControl(axis, false), positive = gamepadAxisControl(axis, true);
        if (value >= 0) {
            // Each half gets the deflection towards its own side: at -20000 the negative half sees
            // 20000 and the positive half -20000, which lets it go. An axis number out of range
            // gives control -1, which update ignores.
            update(negative, -value);
            update(positive, value);
        } else {
            update(positive, value);
            update(negative, -value);
        }
    }
    return out;
}

std::vector<GameKey> gamepadRemoved(GamepadInput& input, const GamepadLayout& layout, int controller) {
    std::vector<GameKey> out;
    // find is used instead of [] so that removing a controller that sent nothing does not add a
    // record for it.
    auto found = input.down.find(controller);
    if (found == input.down.end()) return out;
    for (int control = 0; control < kGamepadControls; ++control) {
        // Controls already up are skipped, and a key that another controller still holds gets no
        // release.
        controlChanged(input, layout, found->second, control, false, out);
    }
    // Erased only after the loop, which works on this record; a controller that comes back under
    // the same number starts with everything up.
    input.down.erase(found);
    return out;
}

}  // namespace hosts
