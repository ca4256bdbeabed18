// The key names of the headless scripts: what each presses, and the name of each scan code.
#include "hosts/common/key_names.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

TEST(KeyNames, TextAndScanCodeOfEveryKind) {
    struct Case {
        const char* name;
        // Keys with no character of their own give two bytes, NUL and a second one. Their literals
        // need the s suffix, because a plain "\0H" would end at the NUL and become an empty
        // string.
        std::string text;
        int scanCode;
    } cases[] = {
        {"a", "a", 30},          {"A", "A", 30},         {"z", "z", 44},         {"c", "c", 46},
        {"v", "v", 47},          {"B", "B", 48},         {"n", "n", 49},         {"1", "1", 2},
        {"!", "!", 2},           {"0", "0", 11},         {";", ";", 39},         {":", ":", 39},
        {"#", "#", 4},           {"/", "/", 53},         {"?", "?", 53},         {"`", "`", 41},
        {"ESC", "\x1b", 1},      {"ENTER", "\r", 28},    {"SPACE", " ", 57},     {"TAB", "\t", 15},
        {"BACKSPACE", "\b", 14}, {"UP", "\0H"s, 72},     {"DOWN", "\0P"s, 80},   {"LEFT", "\0K"s, 75},
        {"RIGHT", "\0M"s, 77},   {"HOME", "\0G"s, 71},   {"END", "\0O"s, 79},    {"PGUP", "\0I"s, 73},
        {"PGDN", "\0Q"s, 81},    {"INS", "\0R"s, 82},    {"DEL", "\0S"s, 83},    {"F1", "\0;"s, 59},
        {"F10", "\0D"s, 68},     {"F11", "\0\x85"s, 87}, {"F12", "\0\x86"s, 88}, {"esc", "\x1b", 1},
    };
    // Case matters for a single letter's text but not for its scan code: "a" and "A" both give 30.
    // For a longer name it does not matter at all: "esc" gives the same as "ESC".
    for (const Case& c : cases) {
        const auto key = hosts::lookUpKey(c.name);
        ASSERT_TRUE(key.has_value()) << c.name;
        EXPECT_EQ(key->text, c.text) << c.name;
        EXPECT_EQ(key->scanCode, c.scanCode) << c.name;
    }
    // "SPACEBAR" begins with a known name and "F13" is one past the last function key, so neither
    // a matching prefix nor a pattern is enough.
    for (const char* unknown : {"FOO", "F13", "", "ñ", "SPACEBAR"})
        EXPECT_FALSE(hosts::lookUpKey(unknown).has_value()) << unknown;
}

TEST(KeyNames, EveryNamedScanCodeLooksUpToItself) {
    int named = 0;
    // Codes without a name are skipped; each name found must lead back to the code it came from.
    for (int code = 1; code < 128; ++code) {
        const std::string name = hosts::keyNameForScanCode(code);
        if (name.empty()) continue;
        ++named;
        const auto key = hosts::lookUpKey(name);
        ASSERT_TRUE(key.has_value()) << name;
        EXPECT_EQ(key->scanCode, code) << name;
    }
    EXPECT_EQ(hosts::keyNameForScanCode(30), "a");
    EXPECT_EQ(hosts::keyNameForScanCode(57), "SPACE");
    EXPECT_EQ(hosts::keyNameForScanCode(59), "F1");
    EXPECT_EQ(hosts::keyNameForScanCode(0), "");
    // The loop alone would pass if every name came back empty, so at least 74 must have been
    // found.
    EXPECT_GE(named, 47 + 27) << "every printable and named key has a name";
}

}  // namespace
