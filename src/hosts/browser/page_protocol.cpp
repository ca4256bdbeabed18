/*
 * Holds the tables of names and numbers that the page and the program share, and writes them out
 * as one JSON object. The page can thus look up event kinds, modifier bits, key usages and the
 * frame rate limits by name rather than keep its own copies. The key table is built once, on first
 * use, and serves both the JSON and the lookup of a single key code, so the two cannot disagree.
 */
#include "hosts/browser/page_protocol.h"

#include <array>
#include <utility>
#include <vector>

#include "hosts/common/game_speed.h"
#include "hosts/common/keys.h"

namespace hosts {

namespace {

// The JSON carries the enum's integer value, so reordering PageEventKind changes the numbers on
// both sides together. A kind without a row here has no number the page could look up.
constexpr std::pair<std::string_view, PageEventKind> kKinds[] = {
    {"keyDown", PageEventKind::KeyDown},     {"keyUp", PageEventKind::KeyUp},
    {"focusLost", PageEventKind::FocusLost}, {"touchDown", PageEventKind::TouchDown},
    {"touchUp", PageEventKind::TouchUp},     {"padButton", PageEventKind::PadButton},
    {"padAxis", PageEventKind::PadAxis},     {"padGone", PageEventKind::PadGone},
    {"restart", PageEventKind::Restart},     {"continueSession", PageEventKind::ContinueSession},
    {"recording", PageEventKind::Recording}, {"screenshot", PageEventKind::Screenshot},
    {"repaint", PageEventKind::Repaint},     {"pictureDown", PageEventKind::PictureDown},
    {"pictureUp", PageEventKind::PictureUp}};

// Each value is one bit of a mask, so that several modifiers can be sent in a single number.
constexpr std::pair<std::string_view, int> kModifiers[] = {{"shift", kPageShift},
                                                           {"ctrl", kPageCtrl},
                                                           {"alt", kPageAlt},
                                                           {"altGraph", kPageAltGraph},
                                                           {"numLock", kPageNumLock}};

// The keys of a PC keyboard by the browser's names; letters, digits, F-keys and the keypad's
// digits are counted out below.
constexpr std::pair<std::string_view, int> kNamedKeys[] = {{"Enter", 40},          {"Escape", 41},
                                                           {"Backspace", 42},      {"Tab", 43},
                                                           {"Space", 44},          {"Minus", 45},
                                                           {"Equal", 46},          {"BracketLeft", 47},
                                                           {"BracketRight", 48},   {"Backslash", 49},
                                                           {"IntlHash", 50},       {"Semicolon", 51},
                                                           {"Quote", 52},          {"Backquote", 53},
                                                           {"Comma", 54},          {"Period", 55},
                                                           {"Slash", 56},          {"CapsLock", 57},
                                                           {"PrintScreen", 70},    {"ScrollLock", 71},
                                                           {"Pause", 72},          {"Insert", 73},
                                                           {"Home", 74},           {"PageUp", 75},
                                                           {"Delete", 76},         {"End", 77},
                                                           {"PageDown", 78},       {"ArrowRight", 79},
                                                           {"ArrowLeft", 80},      {"ArrowDown", 81},
                                                           {"ArrowUp", 82},        {"NumLock", 83},
                                                           {"NumpadDivide", 84},   {"NumpadMultiply", 85},
                                                           {"NumpadSubtract", 86}, {"NumpadAdd", 87},
                                                           {"NumpadEnter", 88},    {"Numpad0", 98},
                                                           {"NumpadDecimal", 99},  {"IntlBackslash", 100},
                                                           {"ContextMenu", 101},   {"ControlLeft", 224},
                                                           {"ShiftLeft", 225},     {"AltLeft", 226},
                                                           {"MetaLeft", 227},      {"ControlRight", 228},
                                                           {"ShiftRight", 229},    {"AltRight", 230},
                                                           {"MetaRight", 231}};

// Joins the counted runs and kNamedKeys into one list. The runs rely on the USB HID usages being
// consecutive: KeyC is i = 2, hence hid::kA + 2.
std::vector<std::pair<std::string, int>> keyTable() {
    std::vector<std::pair<std::string, int>> keys;
    for (int i = 0; i < 26; ++i)
        keys.emplace_back("Key" + std::string(1, static_cast<char>('A' + i)), hid::kA + i);
    for (int i = 1; i <= 9; ++i) keys.emplace_back("Digit" + std::to_string(i), hid::k1 + i - 1);
    // HID places 0 after 9, not before 1, so it stands outside the loop; Numpad0 is likewise a
    // named key, at 98.
    keys.emplace_back("Digit0", hid::k0);
    // F1 to F12 fill usages 58 to 69, between CapsLock at 57 and PrintScreen at 70.
    for (int i = 1; i <= 12; ++i) keys.emplace_back("F" + std::to_string(i), hid::kF1 + i - 1);
    for (int i = 1; i <= 9; ++i) keys.emplace_back("Numpad" + std::to_string(i), hid::kKeypad1 + i - 1);
    for (const auto& [name, usage] : kNamedKeys) keys.emplace_back(name, usage);
    return keys;
}

// The static table is filled on the first call and lives until the program ends, so the reference
// stays valid for callers.
const std::vector<std::pair<std::string, int>>& keys() {
    static const std::vector<std::pair<std::string, int>> table = keyTable();
    return table;
}

// Nothing is escaped: a name put through here must hold no quote, backslash or control character.
// The event, modifier and key names above are plain letters and digits.
std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

}  // namespace

// Compares the whole name, case included, so "KeyA" is found and "keya" is not. An unknown or
// empty code gives nullopt, which callers must tell apart from a usage number.
std::optional<int> usageOfKeyCode(std::string_view code) {
    for (const auto& [name, usage] : keys())
        if (name == code) return usage;
    return std::nullopt;
}

std::string pageProtocolJson() {
    std::string json = "{\"events\":{";
    for (const auto& [name, kind] : kKinds) {
        // The text ends in an opening brace only before the first entry, since each entry ends in
        // a digit; every later one therefore gets its comma without a counter.
        if (json.back() != '{') json += ',';
        json += quoted(name) + ":" + std::to_string(static_cast<int>(kind));
    }
    json += "},\"fields\":[";
    // Fields are an array, not an object, so their order in kPageEventFields reaches the page too.
    for (const std::string_view field : kPageEventFields)
        json += (json.back() == '[' ? "" : ",") + quoted(field);
    json += "],\"modifiers\":{";
    for (const auto& [name, bit] : kModifiers) {
        if (json.back() != '{') json += ',';
        json += quoted(name) + ":" + std::to_string(bit);
    }
    json += "},\"keys\":{";
    for (const auto& [name, usage] : keys()) {
        if (json.back() != '{') json += ',';
        json += quoted(name) + ":" + std::to_string(usage);
    }
    // These are the same bounds that the --fps option is checked against in main.cpp. The last two
    // braces close the fps object and then the whole.
    json += "},\"fps\":{\"default\":" + std::to_string(kDefaultFps) + ",\"min\":" + std::to_string(kMinFps) +
            ",\"max\":" + std::to_string(kMaxFps) + "}}";
    return json;
}

}  // namespace hosts
