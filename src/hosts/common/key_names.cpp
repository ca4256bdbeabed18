/*
 * Translates between key names and what a PC key gives: its text and its set-1 scan code. Two
 * constant tables hold the data, one for keys that type a character and one for keys known by a
 * word, and both directions of lookup scan them. No scan code stands in both tables, so the order
 * of the scans does not affect the result.
 */
#include "hosts/common/key_names.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "platform/keyboard.h"

namespace hosts {

namespace {

struct PrintableKey {
    char unshifted;
    char shifted;
    int scanCode;
};

// The printable keys of a US keyboard with their set-1 make codes.
constexpr std::array<PrintableKey, 47> kPrintable = {{
    {'`', '~', 41},  {'1', '!', 2},  {'2', '@', 3},  {'3', '#', 4},  {'4', '$', 5},  {'5', '%', 6},
    {'6', '^', 7},   {'7', '&', 8},  {'8', '*', 9},  {'9', '(', 10}, {'0', ')', 11}, {'-', '_', 12},
    {'=', '+', 13},  {'q', 'Q', 16}, {'w', 'W', 17}, {'e', 'E', 18}, {'r', 'R', 19}, {'t', 'T', 20},
    {'y', 'Y', 21},  {'u', 'U', 22}, {'i', 'I', 23}, {'o', 'O', 24}, {'p', 'P', 25}, {'[', '{', 26},
    {']', '}', 27},  {'a', 'A', 30}, {'s', 'S', 31}, {'d', 'D', 32}, {'f', 'F', 33}, {'g', 'G', 34},
    {'h', 'H', 35},  {'j', 'J', 36}, {'k', 'K', 37}, {'l', 'L', 38}, {';', ':', 39}, {'\'', '"', 40},
    {'\\', '|', 43}, {'z', 'Z', 44}, {'x', 'X', 45}, {'c', 'C', 46}, {'v', 'V', 47}, {'b', 'B', 48},
    {'n', 'N', 49},  {'m', 'M', 50}, {',', '<', 51}, {'.', '>', 52}, {'/', '?', 53},
}};

struct NamedKey {
    std::string_view name;
    int scanCode;
    int extendedCode;  // the code after NUL in the key text; 0 when the text is `text`
    std::string_view text;
};

// The two codes can differ: F11 has scan code 87 but 133 in its key text. The array size must
// match the rows, since a spare blank entry would match an empty name.
constexpr std::array<NamedKey, 27> kNamed = {{
    {"ESC", 1, 0, platform::kEscapeKey},
    {"ENTER", 28, 0, "\r"},
    {"SPACE", 57, 0, " "},
    {"TAB", 15, 0, "\t"},
    {"BACKSPACE", 14, 0, "\b"},
    {"UP", 72, 72, ""},
    {"DOWN", 80, 80, ""},
    {"LEFT", 75, 75, ""},
    {"RIGHT", 77, 77, ""},
    {"HOME", 71, 71, ""},
    {"END", 79, 79, ""},
    {"PGUP", 73, 73, ""},
    {"PGDN", 81, 81, ""},
    {"INS", 82, 82, ""},
    {"DEL", 83, 83, ""},
    {"F1", 59, 59, ""},
    {"F2", 60, 60, ""},
    {"F3", 61, 61, ""},
    {"F4", 62, 62, ""},
    {"F5", 63, 63, ""},
    {"F6", 64, 64, ""},
    {"F7", 65, 65, ""},
    {"F8", 66, 66, ""},
    {"F9", 67, 67, ""},
    {"F10", 68, 68, ""},
    {"F11", 87, 133, ""},
    {"F12", 88, 134, ""},
}};

std::string upper(std::string_view s) {
    std::string out(s);
    // The cast to unsigned char is needed because toupper is undefined for negative values other
    // than EOF.
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

std::optional<KeyDefinition> lookUpKey(std::string_view name) {
    // A single character is taken exactly as written: "a" and "A" share scan code 30 but keep
    // their own text. Longer names ignore case.
    if (name.size() == 1) {
        const char c = name[0];
        if (c == ' ') return KeyDefinition{" ", 57};
        for (const PrintableKey& key : kPrintable)
            if (key.unshifted == c || key.shifted == c) return KeyDefinition{std::string(1, c), key.scanCode};
        return std::nullopt;
    }
    const std::string wanted = upper(name);
    for (const NamedKey& key : kNamed) {
        if (key.name != wanted) continue;
        // "enter" gives "\r" with scan code 28, while "up" has no text of its own and gets the
        // extended key text for 72.
        if (key.extendedCode == 0) return KeyDefinition{std::string(key.text), key.scanCode};
        return KeyDefinition{platform::extendedKey(key.extendedCode), key.scanCode};
    }
    return std::nullopt;
}

// Gives the unshifted character, so 30 is "a" even if the key was looked up as "A"; 57 is "SPACE".
// A code in neither table gives an empty string.
std::string keyNameForScanCode(int scanCode) {
    for (const PrintableKey& key : kPrintable)
        if (key.scanCode == scanCode) return std::string(1, key.unshifted);
    for (const NamedKey& key : kNamed)
        if (key.scanCode == scanCode) return std::string(key.name);
    return {};
}

}  // namespace hosts
