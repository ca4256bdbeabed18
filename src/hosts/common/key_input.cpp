#include "hosts/common/key_input.h"

#include <algorithm>
#include <utility>

#include "hosts/common/key_names.h"
#include "platform/cp437.h"
#include "platform/keyboard.h"

namespace hosts {

namespace {

// What a text typed on the player's layout is in code page 437; characters no PC keyboard could
// type are left out.
std::string cp437Typed(std::string_view utf8) {
    std::string out;
    for (char32_t c : platform::decodeUtf8(utf8)) {
        if (c == platform::kNotUtf8) continue;
        const std::uint8_t code = platform::unicodeToCp437(c);
        if (code == '?' && c != U'?') continue;
        out += static_cast<char>(code);
    }
    return out;
}

KeyEventRecord recordOf(const GameKey& key, bool repeat, const std::string& label) {
    KeyEventRecord record;
    record.press = key.press;
    record.repeat = repeat;
    record.makeCode = key.makeCode;
    record.text = key.press ? key.text : "";
    record.shifted = key.shifted;
    record.label = label;
    return record;
}

bool sameForTheGame(const KeyEventRecord& a, const KeyEventRecord& b) {
    return a.press == b.press && a.makeCode == b.makeCode && a.text == b.text;
}

// The script lines of one event: the key as it is, then, when the bindings make another key of
// it, what it is as bound.
void recordEvent(SessionRecording& recording, const KeyInput::Event& e, int scanCodeBefore,
                 int boundScanCodeBefore) {
    bool command = false;
    for (std::string& line : scriptLinesForKey(e.plain, scanCodeBefore)) {
        command = command || line[0] != '#';
        recordLine(recording, std::move(line));
    }
    if (sameForTheGame(e.plain, e.bound) || e.bound.makeCode == 0) return;
    const ScriptKey key = scriptKeyForPress(e.bound.makeCode, e.bound.text, e.bound.shifted);
    if (key.name.empty()) return;  // the bound keys are the battle's own, which all have names
    // A repeat adds its text only: `bound down` is the same while the bound scan code is the latest.
    if (!command || (e.bound.repeat && e.bound.makeCode != boundScanCodeBefore)) {
        recordLine(recording, "# " + e.plain.label + " as bound: " + key.name + ", not replayable");
        return;
    }
    recordLine(recording, (e.bound.press ? "bound down " : "bound up ") + key.name);
}

void hand(KeyInput& input, const KeyInput::Event& e, SessionRecording* recording) {
    const int before = input.scanCode, boundBefore = input.boundScanCode;
    if (e.plain.press) platform::queueKeyText(e.plain.text, e.bound.text);
    if (e.newScanCode) {
        input.scanCode = e.plain.press ? e.plain.makeCode : e.plain.makeCode + 128;
        input.boundScanCode = e.bound.press ? e.bound.makeCode : e.bound.makeCode + 128;
        platform::deliverScanCode(input.scanCode, input.boundScanCode);
    }
    if (recording != nullptr) recordEvent(*recording, e, before, boundBefore);
}

bool isNewPress(const KeyInput::Event& e) { return e.newScanCode && e.plain.press; }

}  // namespace

void keyPressed(KeyInput& input, int usage, int layoutKey, KeyModifiers m, bool repeat,
                const std::string& label, const std::string* typed) {
    if (input.swallowed.count(usage) != 0) return;  // a host key's own auto-repeat
    const auto ownText = keyPressText(usage, layoutKey, m);
    KeyInput::Event e;
    e.plain.press = true;
    e.plain.repeat = repeat;
    e.plain.makeCode = set1MakeCode(usage);
    e.plain.shifted = m.shift;
    e.plain.label = label;
    if (ownText) {
        e.plain.text = *ownText;
    } else if (typed != nullptr) {
        if (!isModifierKey(usage) && !m.ctrl) e.plain.text = cp437Typed(*typed);
    } else {
        e.awaitingText = !isModifierKey(usage);  // Shift and the like type nothing themselves
    }
    input.dropText = ownText.has_value();
    // The host's auto-repeat may type again, like a PC's typematic, but is no new key event.
    e.newScanCode = !repeat && e.plain.makeCode != 0;
    const int acting = actingUsage(input.remap, usage);
    if (acting != usage && acting != 0) {
        e.bound = recordOf(pressAt(acting, m.shift), repeat, label);
        e.boundText = true;
    } else {
        e.bound = e.plain;
    }
    input.waiting.push_back(std::move(e));
}

void keyReleased(KeyInput& input, int usage, const std::string& label) {
    if (input.swallowed.erase(usage) != 0) return;
    KeyInput::Event e;
    e.plain.press = false;
    e.plain.makeCode = set1MakeCode(usage);
    e.plain.label = label;
    if (e.plain.makeCode == 0) return;
    e.newScanCode = true;
    const int acting = actingUsage(input.remap, usage);
    e.bound =
        acting != usage && acting != 0 ? recordOf(releaseOf(pressAt(acting, false)), false, label) : e.plain;
    input.waiting.push_back(std::move(e));
}

void textTyped(KeyInput& input, std::string_view utf8, SessionRecording* recording) {
    if (std::exchange(input.dropText, false)) return;
    for (char c : cp437Typed(utf8)) {
        const std::string text(1, c);
        auto waiting = std::find_if(input.waiting.rbegin(), input.waiting.rend(),
                                    [](const KeyInput::Event& e) { return e.awaitingText; });
        if (waiting != input.waiting.rend()) {
            waiting->plain.text = text;
            if (!waiting->boundText) waiting->bound.text = text;
            waiting->awaitingText = false;
            continue;
        }
        // Typed with no key press of its own (an input method, a key whose press went before).
        KeyInput::Event e;
        e.plain.press = true;
        e.plain.text = text;
        e.bound = e.plain;
        input.waiting.push_back(std::move(e));
        if (recording != nullptr) {
            recordLine(*recording, "# text input " + platform::cp437ToUtf8(text) +
                                       " without a key press: not replayable");
        }
    }
}

HostKey hostKeyOf(int usage, bool alt) {
    if ((usage == hid::kReturn || usage == hid::kKeypadEnter) && alt) return HostKey::Fullscreen;
    return usage == hid::kPrintScreen ? HostKey::Screenshot : HostKey::None;
}

void hostKeyPressed(KeyInput& input, int usage) {
    input.swallowed.insert(usage);
    input.dropText = true;
}

bool isHostKeyHeld(const KeyInput& input, int usage) { return input.swallowed.count(usage) != 0; }

void gameKeyEvent(KeyInput& input, const GameKey& key, const std::string& label) {
    KeyInput::Event e;
    e.plain = recordOf(key, false, label);
    e.bound = e.plain;
    e.newScanCode = key.makeCode != 0;
    input.waiting.push_back(std::move(e));
}

void focusChanged(KeyInput& input, bool hasFocus, SessionRecording* recording) {
    platform::reportFocus(hasFocus);
    if (recording != nullptr && input.recordFocus)
        recordLine(*recording, hasFocus ? "focus back" : "focus lost");
}

void handKeysToGame(KeyInput& input, SessionRecording* recording) {
    std::size_t pressesWaiting =
        static_cast<std::size_t>(std::count_if(input.waiting.begin(), input.waiting.end(), isNewPress));
    bool pressHanded = false;
    while (!input.waiting.empty()) {
        const KeyInput::Event& e = input.waiting.front();
        // The game reads the scan code once a frame: a press handed over now is what it sees at
        // this poll, and what would change it waits for the next.
        if (e.newScanCode && pressHanded && pressesWaiting <= kMostWaitingPresses) break;
        hand(input, e, recording);
        if (isNewPress(e)) {
            pressHanded = true;
            --pressesWaiting;
        }
        input.waiting.pop_front();
    }
    // A press still waiting for its text input gets none now: that comes on its own.
    for (KeyInput::Event& e : input.waiting) e.awaitingText = false;
}

}  // namespace hosts
