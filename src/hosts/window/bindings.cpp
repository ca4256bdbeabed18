/*
 * Turns the bindings of a settings file into a KeyRemap for the battle's keys and a GamepadLayout
 * for the gamepad. Both builders start from a default and go through the bindings in order; one
 * that cannot be used adds a warning with its file and line and changes nothing, so the rest still
 * count. They treat repeats differently: in buildKeyRemap the first usable line for an action or a
 * key stands, in buildGamepadLayout the last usable line for a control does.
 */
#include "hosts/window/bindings.h"

#include "hosts/common/key_names.h"
#include "hosts/common/keys.h"
#include "hosts/common/printable.h"
#include "platform/letters.h"

namespace hosts {

namespace {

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
    // The keys are views of the names in `actions`, which must outlive this call's use of them.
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
        // The upper bound also keeps the index into actsAs valid at the end. A usage without a set
        // 1 make code is refused, as there would be no scan code to give the game.
        if (usage <= 0 || usage >= static_cast<int>(remap.actsAs.size()) || set1MakeCode(usage) == 0) {
            warn("no key \"" + printablePrefix(binding.value) + "\" the game can use");
            continue;
        }
        // Compared by make code, not by name, so another spelling of a kept key is refused too.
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
    // Only the bound keys change, so an action's own key keeps its entry unless it is bound
    // itself. Two actions can swap keys: each key then points at the other.
    for (const auto& [physical, place] : placeOf) remap.actsAs[static_cast<std::size_t>(physical)] = place;
    return remap;
}

// ---- gamepad --------------------------------------------------------------------------------

GamepadLayout buildGamepadLayout(const std::vector<Binding>& bindings, const std::string& fileName,
                                 std::vector<std::string>& warnings) {
    GamepadLayout layout = defaultGamepadLayout();
    for (const Binding& binding : bindings) {
        const auto warn = [&](const std::string& what) {
            warnings.push_back(printable(fileName + ":" + std::to_string(binding.line) + ": " + what +
                                         "; the default is used"));
        };
        const int control = gamepadControlByName(binding.name);
        if (control < 0) {
            warn("no gamepad control \"" + printablePrefix(binding.name) + "\"");
            continue;
        }
        if (platform::lowerLetters(binding.value) == "none") {
            // An empty entry leaves the control without a key, which is different from leaving it
            // out of the settings: that keeps the default.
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

}  // namespace hosts
