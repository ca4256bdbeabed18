/*
 * Carries a key between three notations: HID usages, set-1 make codes, and the names and texts
 * that lookUpKey and keyNameForScanCode deal in. One compile-time table, kSet1, gives the make
 * code of a usage and is searched by value for the way back. keyPressText decides what a press
 * types when text input must not supply it, while gameKeyPress, pressAt and releaseOf build the
 * game's key events. scriptKeyForPress goes from make code and text back to a name, through a list
 * that namedKeys fills on first use and that stays unchanged afterwards.
 */
#include "hosts/common/keys.h"

#include <array>
#include <cctype>
#include <vector>

#include "hosts/common/key_names.h"
#include "platform/keyboard.h"

namespace hosts {

namespace {

// USB HID usage -> PC set-1 make code. E0-prefixed keys give the byte that follows E0, which is
// what the keyboard controller delivered last.
constexpr std::array<std::uint8_t, 232> makeSet1Table() {
    // Zero-filled, so a usage that gets no entry below reads as 0, "no make code".
    std::array<std::uint8_t, 232> t{};
    // Letters a-z (usages 4-29).
    constexpr std::uint8_t letters[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                          49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
    // The table is in alphabetical order, the codes follow the rows of the keyboard: a (usage 4)
    // gives 30, q (usage 20) gives 16.
    for (int i = 0; i < 26; ++i) t[static_cast<std::size_t>(4 + i)] = letters[i];
    // Digits 1-9, 0 (usages 30-39) are codes 2-11.
    for (int i = 0; i < 10; ++i) t[static_cast<std::size_t>(30 + i)] = static_cast<std::uint8_t>(2 + i);
    t[40] = 28;  // Return
    t[41] = 1;   // Escape
    t[42] = 14;  // Backspace
    t[43] = 15;  // Tab
    t[44] = 57;  // Space
    t[45] = 12;  // - _
    t[46] = 13;  // = +
    t[47] = 26;  // [ {
    t[48] = 27;  // ] }
    t[49] = 43;  // backslash |
    t[50] = 43;  // the ISO key beside Return sits where the US backslash is
    t[51] = 39;  // ; :
    t[52] = 40;  // ' "
    t[53] = 41;  // ` ~
    t[54] = 51;  // , <
    t[55] = 52;  // . >
    t[56] = 53;  // / ?
    t[57] = 58;  // Caps Lock
    for (int i = 0; i < 10; ++i)
        t[static_cast<std::size_t>(58 + i)] = static_cast<std::uint8_t>(59 + i);       // F1-F10
    t[68] = 87;                                                                        // F11
    t[69] = 88;                                                                        // F12
    t[71] = 70;                                                                        // Scroll Lock
    t[73] = 82;                                                                        // Insert
    t[74] = 71;                                                                        // Home
    t[75] = 73;                                                                        // Page Up
    t[76] = 83;                                                                        // Delete
    t[77] = 79;                                                                        // End
    t[78] = 81;                                                                        // Page Down
    t[79] = 77;                                                                        // Right
    t[80] = 75;                                                                        // Left
    t[81] = 80;                                                                        // Down
    t[82] = 72;                                                                        // Up
    t[83] = 69;                                                                        // Num Lock
    t[84] = 53;                                                                        // keypad /
    t[85] = 55;                                                                        // keypad *
    t[86] = 74;                                                                        // keypad -
    // Shares 28 with Return: without the E0 byte the two keys cannot be told apart by code.
    t[87] = 78;                                                                        // keypad +
    t[88] = 28;                                                                        // keypad Enter
    // The same codes as the cursor and editing keys above, so keypad 7 and Home both give 71.
    // Which one a press means is settled by usage and Num Lock in keyPressText, not by the code.
    constexpr std::uint8_t keypad[11] = {79, 80, 81, 75, 76, 77, 71, 72, 73, 82, 83};  // 1-9, 0, .
    for (int i = 0; i < 11; ++i) t[static_cast<std::size_t>(89 + i)] = keypad[i];
    t[100] = 86;  // the ISO key left of Z
    t[101] = 93;  // Menu
    t[135] = 115;
    t[136] = 112;
    t[137] = 125;
    t[138] = 121;
    t[139] = 123;  // Japanese keys
    t[224] = 29;   // left Ctrl
    t[225] = 42;   // left Shift
    t[226] = 56;   // left Alt
    t[227] = 91;   // left Windows
    t[228] = 29;   // right Ctrl
    t[229] = 54;   // right Shift
    t[230] = 56;   // right Alt
    t[231] = 92;   // right Windows
    return t;
}
constexpr auto kSet1 = makeSet1Table();

// PC extended codes of F1-F12: plain, with Shift, with Ctrl, with Alt.
int functionKeyCode(int index, const KeyModifiers& m) {  // index 0-11
    // F11 and F12 are not numbered on from F10, hence the two halves. When several modifiers are
    // held, Alt wins over Ctrl and Ctrl over Shift: Ctrl+Shift+F1 gives 94, Alt+F12 gives 140.
    if (index < 10) {
        if (m.leftAlt) return 104 + index;
        if (m.ctrl) return 94 + index;
        if (m.shift) return 84 + index;
        return 59 + index;
    }
    const int k = index - 10;
    if (m.leftAlt) return 139 + k;
    if (m.ctrl) return 137 + k;
    if (m.shift) return 135 + k;
    return 133 + k;
}

// Cursor and editing keys by usage; Ctrl changes some of them, as on a PC.
std::optional<std::string> editingKeyText(int usage, const KeyModifiers& m) {
    switch (usage) {
        case hid::kInsert:
            return platform::extendedKey(82);
        case hid::kDelete:
            return platform::extendedKey(83);
        case hid::kHome:
            return platform::extendedKey(m.ctrl ? 119 : 71);
        case hid::kEnd:
            return platform::extendedKey(m.ctrl ? 117 : 79);
        case hid::kPageUp:
            return platform::extendedKey(m.ctrl ? 132 : 73);
        case hid::kPageDown:
            return platform::extendedKey(m.ctrl ? 118 : 81);
        case hid::kLeft:
            return platform::extendedKey(m.ctrl ? 115 : 75);
        case hid::kRight:
            return platform::extendedKey(m.ctrl ? 116 : 77);
        case hid::kUp:
            return platform::extendedKey(72);
        case hid::kDown:
            return platform::extendedKey(80);
        default:
            return std::nullopt;
    }
}

// What lookUpKey gave for a name, kept with it so that a press can be matched back to the name.
struct NamedKey {
    std::string name;
    KeyDefinition definition;
};

// Built by asking lookUpKey for each candidate, so a name it does not know is left out. The order
// matters: scriptKeyForPress takes the first match, so the word names win over single characters.
const std::vector<NamedKey>& namedKeys() {
    static const std::vector<NamedKey> keys = [] {
        std::vector<NamedKey> all;
        const char* names[] = {"ESC",  "ENTER", "SPACE", "TAB",  "BACKSPACE", "UP",  "DOWN", "LEFT", "RIGHT",
                               "HOME", "END",   "PGUP",  "PGDN", "INS",       "DEL", "F1",   "F2",   "F3",
                               "F4",   "F5",    "F6",    "F7",   "F8",        "F9",  "F10",  "F11",  "F12"};
        for (const char* name : names) {
            if (auto def = lookUpKey(name)) all.push_back({name, *def});
        }
        // Starts after the blank, which is in the list as SPACE.
        for (char c = '!'; c <= '~'; ++c) {
            std::string name(1, c);
            if (auto def = lookUpKey(name)) all.push_back({name, *def});
        }
        return all;
    }();
    return keys;
}

}  // namespace

int set1MakeCode(int hidUsage) {
    // Callers may pass any usage; one outside 0-231 gives 0, like an empty slot.
    if (hidUsage < 0 || hidUsage >= static_cast<int>(kSet1.size())) return 0;
    return kSet1[static_cast<std::size_t>(hidUsage)];
}

int usageForSet1MakeCode(int makeCode) {
    if (makeCode <= 0) return 0;
    // Several usages share a code and the lowest wins, which makes the result the main key: 28
    // gives Return (40), not keypad Enter (88), and 71 gives Home (74), not keypad 7 (95). Adding
    // a lower usage with an existing code would change the answer.
    for (std::size_t usage = 0; usage < kSet1.size(); ++usage) {
        if (kSet1[usage] == makeCode) return static_cast<int>(usage);
    }
    return 0;
}

bool isModifierKey(int hidUsage) { return hidUsage >= hid::kLeftCtrl && hidUsage <= hid::kRightGui; }

// The order of the tests sets the priorities. Escape, Enter, Backspace, Tab, the function keys and
// the cursor block are settled before the general Alt rule, so Alt+Enter still gives "\r" and
// Alt+F1 its own code instead of an empty text.
std::optional<std::string> keyPressText(int usage, int layoutKey, KeyModifiers m) {
    switch (usage) {
        case hid::kEscape:
            return std::string(platform::kEscapeKey);
        case hid::kReturn:
        case hid::kKeypadEnter:
            return std::string("\r");
        case hid::kBackspace:
            return std::string("\b");
        case hid::kTab:
            return m.shift ? platform::extendedKey(15) : std::string("\t");
        default:
            break;
    }
    if (usage >= hid::kF1 && usage <= hid::kF10)
        return platform::extendedKey(functionKeyCode(usage - hid::kF1, m));
    // F11 and F12 continue the index after F10, so F11 is passed on as 10.
    if (usage == hid::kF11 || usage == hid::kF12)
        return platform::extendedKey(functionKeyCode(usage - hid::kF11 + 10, m));
    if (auto text = editingKeyText(usage, m)) return text;
    if (usage >= hid::kKeypad1 && usage <= hid::kKeypadPeriod && !m.numLock) {
        // Without Num Lock the keypad is the cursor block; its 5 types nothing.
        constexpr int asEditing[11] = {hid::kEnd,   hid::kDown, hid::kPageDown, hid::kLeft,   0,
                                       hid::kRight, hid::kHome, hid::kUp,       hid::kPageUp, hid::kInsert,
                                       hid::kDelete};
        // The array runs in usage order, 1-9, 0 and the period. Keypad 7 is usage 95, index 6, and
        // acts as Home; with Ctrl it gives 119 just as Home does. Entry 0 marks the 5.
        const int as = asEditing[usage - hid::kKeypad1];
        if (as == 0) return std::string();
        return editingKeyText(as, m);
    }
    // A press of Alt itself arrives with leftAlt set, so modifier keys are excepted and fall
    // through to nullopt.
    if (m.leftAlt && !isModifierKey(usage)) {
        // Alt chords type nothing; letters and the digit row give their PC extended codes.
        if (layoutKey >= 'a' && layoutKey <= 'z')
            return platform::extendedKey(set1MakeCode(hid::kA + (layoutKey - 'a')));
        // The digit row runs 1-9 then 0 in usages and in codes: Alt+1 gives 120, Alt+0 gives 129,
        // and minus and equals follow with 130 and 131.
        if (usage >= hid::k1 && usage <= hid::k0) return platform::extendedKey(120 + (usage - hid::k1));
        if (usage == hid::kMinus) return platform::extendedKey(130);
        if (usage == hid::kEquals) return platform::extendedKey(131);
        // Empty but not nullopt: the caller must drop any character the host's text input produces
        // for this chord.
        return std::string();
    }
    // Reached by ordinary typing keys, by the keypad digits with Num Lock on, and by the
    // modifiers.
    return std::nullopt;
}

std::optional<GameKey> gameKeyPress(std::string_view scriptName) {
    const auto definition = lookUpKey(scriptName);
    if (!definition) return std::nullopt;
    GameKey key;
    key.text = definition->text;
    key.makeCode = definition->scanCode;
    // Derived from the text alone: one upper case letter counts as shifted, other texts do not.
    // The cast is needed because isupper is undefined for negative char values.
    key.shifted =
        definition->text.size() == 1 && std::isupper(static_cast<unsigned char>(definition->text[0]));
    return key;
}

// Only the make code is carried over; text stays empty and shifted false even when the press had
// them.
GameKey releaseOf(const GameKey& press) {
    GameKey release;
    release.press = false;
    release.makeCode = press.makeCode;
    return release;
}

// Goes from usage to make code to script name to key. Since the make code is the only link, keys
// that share one give the same press, as Return and keypad Enter do.
GameKey pressAt(int usage, bool shifted) {
    const int make = set1MakeCode(usage);
    std::string name = keyNameForScanCode(make);
    // Only letters are turned into their shifted name; a digit or punctuation key keeps its plain
    // name here.
    if (shifted && name.size() == 1 && std::isalpha(static_cast<unsigned char>(name[0]))) {
        name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    }
    if (auto key = gameKeyPress(name)) return *key;
    // The key has a position but no known name, so the event carries no text, just the code and
    // the shift state as given.
    GameKey bare;
    bare.makeCode = make;
    bare.shifted = shifted;
    return bare;
}

KeyRemap identityRemap() {
    KeyRemap remap;
    // Needed because actsAs starts out all zero, which would make every key act as usage 0.
    for (std::size_t i = 0; i < remap.actsAs.size(); ++i) remap.actsAs[i] = static_cast<int>(i);
    return remap;
}

int actingUsage(const KeyRemap& remap, int usage) {
    // A usage outside the table cannot be bound, so it acts as itself.
    if (usage < 0 || usage >= static_cast<int>(remap.actsAs.size())) return usage;
    return remap.actsAs[static_cast<std::size_t>(usage)];
}

// Tries three answers in turn: a name with both this code and this text, then the shifted name of
// the physical key, then its plain name. Only the first may report sameText, since the others
// match by code alone.
ScriptKey scriptKeyForPress(int makeCode, std::string_view text, bool shifted) {
    const auto& keys = namedKeys();
    for (const NamedKey& key : keys) {
        if (key.definition.scanCode == makeCode && key.definition.text == text) return {key.name, true};
    }
    const std::string plain = keyNameForScanCode(makeCode);
    if (plain.empty()) return {"", false};
    // For a layout whose text has no script name: code 30 with shift has the plain name "a", and
    // the search then finds the other one-character name on that code, "A". If there is none, the
    // plain name is used.
    if (shifted && plain.size() == 1) {
        for (const NamedKey& key : keys) {
            if (key.definition.scanCode == makeCode && key.name.size() == 1 && key.name != plain) {
                return {key.name, false};
            }
        }
    }
    return {plain, false};
}

}  // namespace hosts
