#pragma once
// Two ways of reading the keyboard: queued key texts, and the latest raw scan code.
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// Never waits. "" when no key waits; one character (code page 437) for an ordinary key;
// NUL plus the PC extended code for function, cursor, Home/End/PgUp/PgDn/Ins/Del and Alt keys.
// Every call is one keyboard poll: the host pumps its events and paces polling loops here.
std::string readKey();

// The byte most recently delivered by the keyboard: make code while down, make + 128 after
// release. Consumes nothing.
int readScanCode();

// The key text of ESC, and of an extended key (NUL, then its PC extended code: F1 is 59).
constexpr std::string_view kEscapeKey = "\x1b";
inline std::string extendedKey(int code) { return std::string{'\0', static_cast<char>(code)}; }
// The battle's frame loop says while it runs, so that a host can pause it as the P key does
// (P means something else, or nothing, on every other screen). Off after resetKeyboard.
void setBattleRunning(bool running);
bool battleRunning();

// Host side: deliver input.
void queueKeyText(std::string_view text);  // one key press as readKey will return it
void deliverScanCode(int code);            // the newest keyboard event
void resetKeyboard();                      // empty queue, scan code 0

}  // namespace platform
