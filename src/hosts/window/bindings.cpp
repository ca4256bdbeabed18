#include "hosts/window/bindings.h"

#include "hosts/common/key_names.h"
#include "hosts/common/keys.h"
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
    int& holders = input.holders[name];
    const auto key = gameKeyPress(name);
    if (!key) return;
    if (pressed) {
        if (holders++ == 0) out.push_back(*key);
    } else if (holders > 0 && --holders == 0) {
        out.push_back(releaseOf(*key));
    }
}

}  // namespace

std::optional<GameKey> gameKeyPress(std::string_view scriptName) {
    const auto definition = lookUpKey(scriptName);
    if (!definition) return std::nullopt;
    GameKey key;
    key.text = definition->text;
    key.makeCode = definition->scanCode;
    key.shifted =
        definition->text.size() == 1 && std::isupper(static_cast<unsigned char>(definition->text[0]));
    return key;
}

GameKey releaseOf(const GameKey& press) {
    GameKey release;
    release.press = false;
    release.makeCode = press.makeCode;
    return release;
}

// ---- key remapping --------------------------------------------------------------------------

const std::vector<BattleAction>& battleActions() {
    static const std::vector<BattleAction> actions = {
        {"turn-left", hid::kZ},     {"turn-right", 6 /* C */},  {"ship-left", 25 /* V */},
        {"ship-right", 17 /* N */}, {"ship-centre", 5 /* B */}, {"sight-up", hid::kUp},
        {"sight-down", hid::kDown}, {"sight-left", hid::kLeft}, {"sight-right", hid::kRight},
        {"fire", hid::kSpace},
    };
    return actions;
}

KeyRemap identityRemap() {
    KeyRemap remap;
    for (std::size_t i = 0; i < remap.actsAs.size(); ++i) remap.actsAs[i] = static_cast<int>(i);
    return remap;
}

KeyRemap buildKeyRemap(const std::vector<Binding>& bindings, const KeyNameResolver& resolve,
                       const std::string& fileName, std::vector<std::string>& warnings) {
    KeyRemap remap = identityRemap();
    std::map<int, int> placeOf;             // bound physical key -> the action key's usage
    std::map<std::string_view, int> bound;  // action -> its line
    for (const Binding& binding : bindings) {
        const auto warn = [&](const std::string& what) {
            warnings.push_back(fileName + ":" + std::to_string(binding.line) + ": " + what +
                               "; the default is used");
        };
        const BattleAction* action = nullptr;
        for (const BattleAction& a : battleActions()) {
            if (a.name == binding.name) action = &a;
        }
        if (action == nullptr) {
            warn("no battle key \"" + binding.name + "\"");
            continue;
        }
        if (bound.count(action->name) != 0) {
            warn(binding.name + " is bound on line " + std::to_string(bound[action->name]) + " already");
            continue;
        }
        const int usage = resolve(binding.value);
        if (usage <= 0 || usage >= static_cast<int>(remap.actsAs.size()) || set1MakeCode(usage) == 0) {
            warn("no key \"" + binding.value + "\" the game can use");
            continue;
        }
        if (placeOf.count(usage) != 0) {
            warn("\"" + binding.value + "\" does another battle key already");
            continue;
        }
        bound[action->name] = binding.line;
        placeOf[usage] = action->usage;
    }
    for (const auto& [physical, place] : placeOf) remap.actsAs[static_cast<std::size_t>(physical)] = place;
    return remap;
}

int actingUsage(const KeyRemap& remap, int usage) {
    if (usage < 0 || usage >= static_cast<int>(remap.actsAs.size())) return usage;
    return remap.actsAs[static_cast<std::size_t>(usage)];
}

GameKey pressAt(int usage, bool shifted) {
    const int make = set1MakeCode(usage);
    std::string name = keyNameForScanCode(make);
    if (shifted && name.size() == 1 && std::isalpha(static_cast<unsigned char>(name[0]))) {
        name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    }
    if (auto key = gameKeyPress(name)) return *key;
    GameKey bare;
    bare.makeCode = make;
    bare.shifted = shifted;
    return bare;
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
            warnings.push_back(fileName + ":" + std::to_string(binding.line) + ": " + what +
                               "; the default is used");
        };
        const int control = controlByName(binding.name);
        if (control < 0) {
            warn("no gamepad control \"" + binding.name + "\"");
            continue;
        }
        if (platform::lowerLetters(binding.value) == "none") {
            layout.key[static_cast<std::size_t>(control)].clear();
            continue;
        }
        if (!gameKeyPress(binding.value)) {
            warn("no key \"" + binding.value + "\" (a character, or ESC, ENTER, SPACE, UP, F1 ...)");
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
