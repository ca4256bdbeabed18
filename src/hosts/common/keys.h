#pragma once
// The keyboard of the window and the page: physical keys (USB HID usages, which is what SDL's scancodes are)
// turned into PC set-1 scan codes, and the readKey texts of keys that the host's text input does not give.
// Shared by the window and the browser host; no SDL or browser here, so it is tested headless.
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace hosts {

// USB HID keyboard usages of the keys the window treats specially (SDL_SCANCODE_* has the same values).
namespace hid {
constexpr int kA = 4, kZ = 29;
constexpr int k1 = 30, k0 = 39;
constexpr int kReturn = 40, kEscape = 41, kBackspace = 42, kTab = 43, kSpace = 44;
constexpr int kMinus = 45, kEquals = 46;
constexpr int kF1 = 58, kF10 = 67, kF11 = 68, kF12 = 69;
constexpr int kPrintScreen = 70;
constexpr int kInsert = 73, kHome = 74, kPageUp = 75, kDelete = 76, kEnd = 77, kPageDown = 78;
constexpr int kRight = 79, kLeft = 80, kDown = 81, kUp = 82;
constexpr int kKeypadEnter = 88, kKeypad1 = 89, kKeypad9 = 97, kKeypad0 = 98, kKeypadPeriod = 99;
constexpr int kLeftCtrl = 224, kLeftShift = 225, kLeftAlt = 226, kLeftGui = 227;
constexpr int kRightCtrl = 228, kRightShift = 229, kRightAlt = 230, kRightGui = 231;
}  // namespace hid

// PC set-1 make code of a physical key (for E0-prefixed keys the byte after E0), 0 if it has none.
int set1MakeCode(int hidUsage);
// The main key that gives a make code (the cursor keys, not the keypad's), 0 if none does.
int usageForSet1MakeCode(int makeCode);

// True for Shift, Ctrl, Alt and the Windows keys: they change other keys and type nothing.
bool isModifierKey(int hidUsage);

struct KeyModifiers {
    bool shift = false;
    bool ctrl = false;
    bool leftAlt = false;  // the right Alt is AltGr on many layouts: it types, it is no Alt here
    bool numLock = false;
};

// The readKey text of a key press that the host's text input does not deliver: ESC, Enter,
// Backspace, Tab, the function, cursor and editing keys (NUL + PC extended code), Alt+letter and
// Alt+digit (NUL + code). `layoutKey` is the character the player's layout puts on the key
// (SDL keycode), so Alt+A follows the layout. nullopt: the key types through text input (or types
// nothing); a value, possibly empty: this is the press's text and any text input for it is dropped.
std::optional<std::string> keyPressText(int hidUsage, int layoutKey, KeyModifiers modifiers);

// The script name of a key press that gave readKey `text` (code page 437) with make code
// `makeCode`: the name whose press gives that text and scan code; else the name of the same
// physical key (its shifted name when `shifted`), since the scan code is what the battle acts on.
struct ScriptKey {
    std::string name;       // "" when the physical key has no script name (Shift, Ctrl, CapsLock ...)
    bool sameText = false;  // replaying `down name` gives readKey exactly `text`
};
ScriptKey scriptKeyForPress(int makeCode, std::string_view text, bool shifted);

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

// A press of the key at `usage` as the game gets it: the script key there (upper case letters
// with `shifted`), else its bare scan code.
GameKey pressAt(int usage, bool shifted);

// Physical key -> the key it is as the player bound the keys (the settings' [keys]): it gives
// what that key gives (text and scan codes) where the game reads the bound keys, its battle.
struct KeyRemap {
    std::array<int, 232> actsAs{};  // by HID usage; identity when nothing is bound
};
KeyRemap identityRemap();
// The usage a physical key acts as.
int actingUsage(const KeyRemap& remap, int usage);

}  // namespace hosts
