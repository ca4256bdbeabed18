#include "hosts/window/bindings.h"

#include "hosts/common/key_names.h"
#include "hosts/common/keys.h"
#include "hosts/common/printable.h"
#include "platform/letters.h"

namespace hosts {

namespace {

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

constexpr int kFirstTrigger = kGamepadButtons + 8;

int controlByName(std::string_view name) {
    const std::string wanted = platform::lowerLetters(name);
    for (int i = 0; i < kGamepadControls; ++i) {
        if (kControlNames[static_cast<std::size_t>(i)] == wanted) return i;
    }
    return -1;
}

// One control goes down or up: the key it presses, counted by holders.
void controlChanged(GamepadInput& input, const GamepadLayout& layout,
                    std::array<bool, kGamepadControls>& down, int control, bool pressed,
                    std::vector<GameKey>& out) {
    bool& isDown = down[static_cast<std::size_t>(control)];
    if (isDown == pressed) return;
    isDown = pressed;
    const std::string& name = layout.key[static_cast<std::size_t>(control)];
    if (name.empty()) return;
    const auto key = gameKeyPress(name);
    if (!key) return;
    // By the key itself, not by how the settings spell it: "UP" on the stick and "up" on the
    // d-pad are one key, pressed once and let go when the last of them lets go.
    int& holders = input.holders[key->makeCode];
    if (pressed) {
        if (holders++ == 0) out.push_back(*key);
    } else if (holders > 0 && --holders == 0) {
        out.push_back(releaseOf(*key));
    }
}

// The keys the battle keeps for what they do: bound to an action, they would stop doing it.
struct KeptKey {
    int makeCode;
    const char* does;
};
constexpr KeptKey kKeptKeys[] = {
    {0x19, "pauses the battle"}, {0x3B, "shows the help"}, {0x01, "gives the battle up"}};

const KeptKey* keptKey(int makeCode) {
    for (const KeptKey& key : kKeptKeys)
        if (key.makeCode == makeCode) return &key;
    return nullptr;
}

}  // namespace

// ---- key remapping --------------------------------------------------------------------------

KeyRemap buildKeyRemap(const std::vector<Binding>& bindings, std::span<const BattleAction> actions,
                       const KeyNameResolver& resolve, const std::string& fileName,
                       std::vector<std::string>& warnings) {
    KeyRemap remap = identityRemap();
    std::map<int, int> placeOf;             // bound physical key -> the action key's usage
    std::map<std::string_view, int> bound;  // action -> its line
    for (const Binding& binding : bindings) {
        const auto warn = [&](const std::string& what) {
            warnings.push_back(printable(fileName + ":" + std::to_string(binding.line) + ": " + what +
                                         "; the default is used"));
        };
        const BattleAction* action = nullptr;
        for (const BattleAction& a : actions) {
            if (a.name == binding.name) action = &a;
        }
        if (action == nullptr) {
            warn("no battle key \"" + printablePrefix(binding.name) + "\"");
            continue;
        }
        if (bound.count(action->name) != 0) {
            warn(binding.name + " is bound on line " + std::to_string(bound[action->name]) + " already");
            continue;
        }
        const int usage = resolve(binding.value);
        if (usage <= 0 || usage >= static_cast<int>(remap.actsAs.size()) || set1MakeCode(usage) == 0) {
            warn("no key \"" + printablePrefix(binding.value) + "\" the game can use");
            continue;
        }
        if (const KeptKey* kept = keptKey(set1MakeCode(usage))) {
            warn("\"" + binding.value + "\" " + kept->does + " and keeps that");
            continue;
        }
        if (placeOf.count(usage) != 0) {
            warn("\"" + binding.value + "\" does another battle key already");
            continue;
        }
        bound[action->name] = binding.line;
        placeOf[usage] = usageForSet1MakeCode(action->scanCode);
    }
    for (const auto& [physical, place] : placeOf) remap.actsAs[static_cast<std::size_t>(physical)] = place;
    return remap;
}

// ---- gamepad --------------------------------------------------------------------------------

std::string_view gamepadControlName(int control) {
    if (control < 0 || control >= kGamepadControls) return {};
    return kControlNames[static_cast<std::size_t>(control)];
}

int gamepadAxisControl(int axis, bool positive) {
    if (axis < 0 || axis > 5) return -1;
    if (axis >= 4) return kFirstTrigger + (axis - 4);
    return kGamepadButtons + axis * 2 + (positive ? 1 : 0);
}

GamepadLayout defaultGamepadLayout() {
    GamepadLayout layout;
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
    for (const auto& [control, key] : keys)
        layout.key[static_cast<std::size_t>(controlByName(control))] = key;
    return layout;
}

GamepadLayout buildGamepadLayout(const std::vector<Binding>& bindings, const std::string& fileName,
                                 std::vector<std::string>& warnings) {
    GamepadLayout layout = defaultGamepadLayout();
    for (const Binding& binding : bindings) {
        const auto warn = [&](const std::string& what) {
            warnings.push_back(printable(fileName + ":" + std::to_string(binding.line) + ": " + what +
                                         "; the default is used"));
        };
        const int control = controlByName(binding.name);
        if (control < 0) {
            warn("no gamepad control \"" + printablePrefix(binding.name) + "\"");
            continue;
        }
        if (platform::lowerLetters(binding.value) == "none") {
            layout.key[static_cast<std::size_t>(control)].clear();
            continue;
        }
        if (!gameKeyPress(binding.value)) {
            warn("no key \"" + printablePrefix(binding.value) +
                 "\" (a character, or ESC, ENTER, SPACE, UP, F1 ...)");
            continue;
        }
        layout.key[static_cast<std::size_t>(control)] = binding.value;
    }
    return layout;
}

std::vector<GameKey> gamepadButton(GamepadInput& input, const GamepadLayout& layout, int controller,
                                   int button, bool pressed) {
    std::vector<GameKey> out;
    if (button < 0 || button >= kGamepadButtons) return out;
    controlChanged(input, layout, input.down[controller], button, pressed, out);
    return out;
}

std::vector<GameKey> gamepadAxis(GamepadInput& input, const GamepadLayout& layout, int controller, int axis,
                                 int value) {
    std::vector<GameKey> out;
    auto& down = input.down[controller];
    const auto update = [&](int control, int amount) {
        if (control < 0) return;
        const bool wasDown = down[static_cast<std::size_t>(control)];
        const bool isDown = wasDown ? amount >= kAxisRelease : amount >= kAxisPress;
        controlChanged(input, layout, down, control, isDown, out);
    };
    if (axis >= 4) {
        update(gamepadAxisControl(axis, true), value);
    } else {
        // Release first, so that a stick swung across gives the one key up, then the other down.
        const int negative = gamepadAxisControl(axis, false), positive = gamepadAxisControl(axis, true);
        if (value >= 0) {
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
    auto found = input.down.find(controller);
    if (found == input.down.end()) return out;
    for (int control = 0; control < kGamepadControls; ++control) {
        controlChanged(input, layout, found->second, control, false, out);
    }
    input.down.erase(found);
    return out;
}

}  // namespace hosts
