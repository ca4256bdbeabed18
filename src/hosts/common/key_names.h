#pragma once
// The keys of a PC keyboard by name, as the headless scripts and the session recorder write them.
#include <optional>
#include <string>
#include <string_view>

namespace hosts {

struct KeyDefinition {
    std::string text;  // what readKey returns for a press (may be empty for keys with no text)
    int scanCode = 0;  // PC set-1 make code
};

// A single printable character ("a", "A", ";") or a name: ESC, ENTER, SPACE, TAB, BACKSPACE,
// UP, DOWN, LEFT, RIGHT, HOME, END, PGUP, PGDN, INS, DEL, F1 ... F12.
std::optional<KeyDefinition> lookUpKey(std::string_view name);

// The script name of a physical key by its make code ("a", "SPACE", "F1"), or "" if it has none.
std::string keyNameForScanCode(int scanCode);

}  // namespace hosts
