#pragma once
// Two ways of reading the keyboard: queued key texts, and the latest raw scan code. Each comes
// twice: as the keys are, and as the player bound them (the settings may move a battle key onto
// another key); the game decides where the bindings apply (its battle reads the bound form).
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// Never waits. "" when no key waits; one character (code page 437) for an ordinary key;
// NUL plus the PC extended code for function, cursor, Home/End/PgUp/PgDn/Ins/Del and Alt keys.
// Every call is one keyboard poll: the host pumps its events and paces polling loops here.
std::string readKey();

// Whether the poll under way (or the last one) is readBoundKey's: the game reading its battle
// keys. A host that turns one gesture into different keys by where the game is asks this.
bool pollingBoundKeys();

// The byte most recently delivered by the keyboard: make code while down, make + 128 after
// release. Consumes nothing.
int readScanCode();

// The same two, as the player bound the keys: a key bound to another's place gives that key's
// text and scan codes here. readBoundKey takes from the same queue as readKey (each press is
// read once, in either form) and is a keyboard poll too.
std::string readBoundKey();
int readBoundScanCode();

// The key text of ESC, and of an extended key (NUL, then its PC extended code: F1 is 59).
constexpr std::string_view kEscapeKey = "\x1b";
inline std::string extendedKey(int code) { return std::string{'\0', static_cast<char>(code)}; }

// The player left the game (the window lost the focus), as the host reports it. True once for
// each loss, unless the player came back before it was taken.
bool takeFocusLost();

// Host side: deliver input.
void queueKeyText(std::string_view text);  // one key press as readKey will return it
void queueKeyText(std::string_view text, std::string_view boundText);  // ... and readBoundKey
void rebindLastKey(std::string_view boundText);  // the bound text of the press queued last
void deliverScanCode(int code);                  // the newest keyboard event
void deliverScanCode(int code, int boundCode);
void deliverBoundScanCode(int boundCode);  // the newest event, as bound, when only that differs
void reportFocus(bool hasFocus);           // the player left the game, or came back
void resetKeyboard();                      // empty queue, scan codes 0, no lost focus waiting

}  // namespace platform
