#pragma once
// What the page and the program say to each other, written once: the kinds of the page's events,
// the names of their fields, the modifier bits, and the keys by the browser's names
// (KeyboardEvent.code) as USB HID usages. The page asks for all of it at start
// (`pageProtocolJson`) and writes none of it itself.
#include <optional>
#include <string>
#include <string_view>

namespace hosts {

enum class PageEventKind {
    None = 0,
    KeyDown,          // modifiers, repeat, layoutKey, text (KeyboardEvent.key), label (its code)
    KeyUp,            // label
    FocusLost,        // the picture lost the focus: every key held goes up
    TouchDown,        // a touch control holds its key: label
    TouchUp,          // and lets it go
    PictureDown,      // a finger on the picture: the key the game waits for (the host picks it)
    PictureUp,        // and off it
    PadButton,        // pad, index (of the browser's standard layout), value (1 down, 0 up)
    PadAxis,          // pad, index, value (-1 to 1)
    PadGone,          // pad: unplugged
    Restart,          // text: the data folder the next run reads
    ContinueSession,  // text: likewise, for the session the page left in /continue.script
    Recording,        // the player asked for the session so far
    Screenshot,       // the player asked for the picture
    Repaint,          // the page changed size: the picture again
};

// An event is its kind by name (`event`), these numbers, and two texts: `text` and `label` (the
// key's KeyboardEvent.code, whose usage the program looks up itself).
inline constexpr std::string_view kPageEventFields[] = {"modifiers", "repeat", "layoutKey",
                                                        "pad",       "index",  "value"};
constexpr int kPageEventNumbers = 6;

// The modifiers of a key event as the browser has them (KeyboardEvent.getModifierState).
enum PageModifierBits { kPageShift = 1, kPageCtrl = 2, kPageAlt = 4, kPageAltGraph = 8, kPageNumLock = 16 };

// The HID usage of a key by its KeyboardEvent.code, nothing for a key no PC keyboard has.
std::optional<int> usageOfKeyCode(std::string_view code);

// The protocol for the page, as JSON, with the game's speed (its default and bounds), so that the
// page checks its query without a copy of them.
std::string pageProtocolJson();

}  // namespace hosts
