#pragma once
// The keyboard path that the window and the page share: the host's key events go in, the PC's
// key texts and scan codes go to the game at its polls (as they are, and as the player bound
// them), and the session's script lines to the recorder.
// No press is lost: the scan code of a press stays for the poll that hands it over, so a key
// pressed and released between two polls is seen pressed at one and released at the next, as the
// headless host plays `key`. No SDL or browser here, so it is tested headless.
#include <deque>
#include <set>
#include <string>
#include <string_view>

#include "hosts/common/keys.h"
#include "hosts/common/recorder.h"

namespace hosts {

struct KeyInput {
    // One key event, as it is and as the player bound the keys, waiting for a poll.
    struct Event {
        KeyEventRecord plain;
        KeyEventRecord bound;
        bool awaitingText = false;  // a press whose text comes as the host's text input
        bool boundText = false;     // the bound form's text is its own: text input leaves it
        bool newScanCode = false;   // a press or release the keyboard controller would deliver
    };

    KeyRemap remap = identityRemap();  // the settings' [keys]
    bool recordFocus = false;          // write the player's leaving and coming back in the script

    std::deque<Event> waiting;  // taken from the host, not handed to the game yet, in order
    std::set<int> swallowed;    // host keys held down: their repeats and releases stay with the host
    bool dropText = false;      // the last key press gave its own text: its text input goes
    int scanCode = 0;           // the latest handed to the game, as it is and as bound
    int boundScanCode = 0;
};

// At most this many presses wait for a poll; beyond that the oldest go through together, as a
// poll that comes late would have seen them (a game stopped by its window manager, say).
constexpr std::size_t kMostWaitingPresses = 16;

// A key went down (`repeat`: the host's auto-repeat of a held key, which types again but is no
// new scan code). `label` is the host's name of the key, for the script's comments. `typed` is
// the key's text when the host gives it with the event (the page's KeyboardEvent.key, UTF-8);
// nullptr when it comes after as text input (the window's).
void keyPressed(KeyInput& input, int usage, int layoutKey, KeyModifiers modifiers, bool repeat,
                const std::string& label, const std::string* typed = nullptr);
void keyReleased(KeyInput& input, int usage, const std::string& label);
// The text a key typed, UTF-8, as the window's text input gives it after the key press.
void textTyped(KeyInput& input, std::string_view utf8, SessionRecording* recording);
// The keys the window and the page keep for themselves: Alt+Enter (either Alt, either Enter)
// switches fullscreen, PrintScreen saves the picture.
enum class HostKey { None, Fullscreen, Screenshot };
HostKey hostKeyOf(int usage, bool alt);
// A key the host keeps for itself (fullscreen, screenshot): nothing of it reaches the game.
void hostKeyPressed(KeyInput& input, int usage);
bool isHostKeyHeld(const KeyInput& input, int usage);
// A key event no keyboard key gave as such (a gamepad's): the game gets what the key gives.
void gameKeyEvent(KeyInput& input, const GameKey& key, const std::string& label);
// The player left the game (the window lost the focus) or came back: reported to the game now.
void focusChanged(KeyInput& input, bool hasFocus, SessionRecording* recording);

// At the end of a poll's events: hands the game what is due (every waiting event up to the
// second that would change the scan code after a press) and writes their script lines.
void handKeysToGame(KeyInput& input, SessionRecording* recording);

}  // namespace hosts
