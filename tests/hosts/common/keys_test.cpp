// The window's keyboard: physical keys to PC scan codes, key texts, and script names for the recorder.
#include <gtest/gtest.h>

#include "hosts/common/keys.h"

namespace {

using namespace hosts;

// Usages are USB HID key numbers, so a row names a place on the keyboard and not a letter. Two
// usages may share a make code: the keypad's 8 (kKeypad1 + 7) and the up arrow both give 72, both
// Enter keys give 28. A make code alone therefore can't be turned back into one key. 0 means there
// is no make code, and -1 and 5000 expect it too: a usage out of range must be answered, not used
// as an index.
TEST(WindowKeys, PhysicalKeysGiveTheirSet1MakeCodes) {
    struct Case {
        int usage, make;
        const char* key;
    };
    const Case cases[] = {
        // The battle's keys, by position, whatever the layout prints on them.
        {hid::kZ, 44, "Z"},
        {6, 46, "C"},
        {25, 47, "V"},
        {5, 48, "B"},
        {17, 49, "N"},
        {hid::kSpace, 57, "space"},
        {hid::kUp, 72, "up"},
        {hid::kLeft, 75, "left"},
        {hid::kRight, 77, "right"},
        {hid::kDown, 80, "down"},
        {hid::kA, 30, "A"},
        {20, 16, "Q"},
        {hid::k1, 2, "1"},
        {hid::k0, 11, "0"},
        {hid::kEscape, 1, "Esc"},
        {hid::kReturn, 28, "Enter"},
        {hid::kF1, 59, "F1"},
        {hid::kF10, 68, "F10"},
        {hid::kF11, 87, "F11"},
        {hid::kF12, 88, "F12"},
        {51, 39, "; (ñ on Spanish)"},
        {100, 86, "ISO <>"},
        {hid::kKeypad1 + 7, 72, "keypad 8"},
        {hid::kKeypadEnter, 28, "keypad Enter"},
        {hid::kLeftShift, 42, "left Shift"},
        {hid::kRightAlt, 56, "AltGr"},
        {hid::kPrintScreen, 0, "PrintScreen (the host's)"},
        {0, 0, "none"},
        {-1, 0, "bad"},
        {5000, 0, "bad"},
    };
    for (const Case& c : cases) EXPECT_EQ(set1MakeCode(c.usage), c.make) << c.key;
}

TEST(WindowKeys, KeysWithoutTextInputGiveThePcTexts) {
    // An extended key's text is two characters, NUL and a code. The count constructor is needed
    // because a std::string made from the literal "\0" would be empty.
    const std::string nul(1, '\0');
    KeyModifiers none, shift, ctrl, alt, altGr, numLock;
    shift.shift = true;
    ctrl.ctrl = true;
    alt.leftAlt = true;
    numLock.numLock = true;
    // text has three kinds of answer: characters to deliver; an empty string, where the press is
    // dealt with and types nothing (Alt+;); and nullopt, where this function supplies no text,
    // because text input brings it or the key has none. layoutKey is the character the layout puts
    // on the key, 0 where it has none.
    struct Case {
        int usage, layoutKey;
        KeyModifiers m;
        std::optional<std::string> text;
        const char* what;
    };
    // Alt+letter takes its code from the letter, not the place. Usage 20 has make code 16, but
    // with layoutKey 'a' the text ends in 0x1e, which is 30, the make code of A. Alt+digit goes by
    // place: k1 still gives 120 although the layout key is '&'.
    const Case cases[] = {
        {hid::kEscape, 27, none, "\x1b", "ESC"},
        {hid::kReturn, 13, none, "\r", "Enter"},
        {hid::kKeypadEnter, 13, none, "\r", "keypad Enter"},
        {hid::kBackspace, 8, none, "\b", "Backspace"},
        {hid::kTab, 9, none, "\t", "Tab"},
        {hid::kTab, 9, shift, nul + '\x0f', "Shift+Tab"},
        {hid::kF1, 0, none, nul + ';', "F1 (59)"},
        {hid::kF1, 0, shift, nul + 'T', "Shift+F1 (84)"},
        {hid::kF10, 0, alt, nul + 'q', "Alt+F10 (113)"},
        {hid::kF11, 0, none, nul + '\x85', "F11 (133)"},
        {hid::kF12, 0, ctrl, nul + '\x8a', "Ctrl+F12 (138)"},
        {hid::kUp, 0, none, nul + 'H', "up"},
        {hid::kLeft, 0, ctrl, nul + 's', "Ctrl+left (115)"},
        {hid::kHome, 0, none, nul + 'G', "Home"},
        {hid::kPageDown, 0, none, nul + 'Q', "PgDn"},
        {hid::kInsert, 0, none, nul + 'R', "Ins"},
        {hid::kDelete, 0, none, nul + 'S', "Del"},
        {hid::kKeypad1 + 7, 0, none, nul + 'H', "keypad 8 without Num Lock"},
        {hid::kKeypad1 + 4, 0, none, "", "keypad 5 without Num Lock"},
        {hid::kKeypad1 + 7, '8', numLock, std::nullopt, "keypad 8 with Num Lock: text input"},
        // Alt+letter follows the layout: on AZERTY the key at the place of Q types A.
        {20, 'a', alt, nul + '\x1e', "Alt+A on AZERTY (30)"},
        {hid::kA, 'q', alt, nul + '\x10', "Alt+Q on AZERTY (16)"},
        {hid::k1, '&', alt, nul + 'x', "Alt+1 (120)"},
        {hid::kEquals, '=', alt, nul + '\x83', "Alt+= (131)"},
        {51, ';', alt, "", "Alt+; types nothing"},
        {hid::kA, 'a', none, std::nullopt, "a: text input"},
        {hid::kA, 'a', shift, std::nullopt, "A: text input"},
        {hid::kA, 'a', ctrl, std::nullopt, "Ctrl+A: no text"},
        {hid::kA, 'a', altGr, std::nullopt, "AltGr types through text input"},
        {hid::kSpace, ' ', none, std::nullopt, "space: text input"},
        {hid::kLeftAlt, 0, alt, std::nullopt, "Alt itself"},
    };
    // Comparing the optionals themselves keeps nullopt and "" apart.
    for (const Case& c : cases) EXPECT_EQ(keyPressText(c.usage, c.layoutKey, c.m), c.text) << c.what;
}

TEST(WindowKeys, ScriptNamesPreferTheSameTextThenThePhysicalKey) {
    // make and text are what was pressed, and shifted chooses the case of a fallback name: make 16
    // gives "q" or "Q". sameText is false when the name stands for the place alone and not for the
    // text recorded.
    struct Case {
        int make;
        std::string text;
        bool shifted;
        std::string name;
        bool sameText;
    };
    // Texts that begin with NUL are given their length, or the string would end before its first
    // character.
    const Case cases[] = {
        {30, "a", false, "a", true},
        {30, "A", true, "A", true},
        {2, "!", true, "!", true},
        {1, "\x1b", false, "ESC", true},
        {59, std::string("\0;", 2), false, "F1", true},
        {72, std::string("\0H", 2), false, "UP", true},
        {57, " ", false, "SPACE", true},
        // AZERTY: the key at the place of Q types a; the battle acts on its place.
        {16, "a", false, "q", false},
        {16, "A", true, "Q", false},
        // Spanish: ñ sits where the US semicolon is.
        {39, "\xa4", false, ";", false},
        {30, std::string("\0\x1e", 2), false, "a", false},  // Alt+A
        {42, "", false, "", false},                         // Shift has no script name
    };
    for (const Case& c : cases) {
        const ScriptKey key = scriptKeyForPress(c.make, c.text, c.shifted);
        EXPECT_EQ(key.name, c.name) << c.make;
        EXPECT_EQ(key.sameText, c.sameText) << c.make;
    }
}

}  // namespace
