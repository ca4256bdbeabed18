#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "hosts/common/key_names.h"
#include "platform/cp437.h"
#include "platform/keyboard.h"
#include "support/headless_fixture.h"

namespace {

using namespace std::string_literals;

TEST(KeyNames, TextAndScanCodeOfEveryKind) {
    struct Case {
        const char* name;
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
    for (const Case& c : cases) {
        const auto key = hosts::lookUpKey(c.name);
        ASSERT_TRUE(key.has_value()) << c.name;
        EXPECT_EQ(key->text, c.text) << c.name;
        EXPECT_EQ(key->scanCode, c.scanCode) << c.name;
    }
    for (const char* unknown : {"FOO", "F13", "", "ñ", "SPACEBAR"})
        EXPECT_FALSE(hosts::lookUpKey(unknown).has_value()) << unknown;
}

TEST(KeyNames, EveryNamedScanCodeLooksUpToItself) {
    int named = 0;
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
    EXPECT_GE(named, 47 + 27) << "every printable and named key has a name";
}

TEST(Cp437, EveryCodeRoundTripsThroughUnicode) {
    for (int code = 0; code < 256; ++code) {
        const auto c = static_cast<std::uint8_t>(code);
        EXPECT_EQ(platform::unicodeToCp437(platform::cp437ToUnicode(c)), c) << code;
        const std::string one(1, static_cast<char>(c));
        EXPECT_EQ(platform::utf8ToCp437(platform::cp437ToUtf8(one)), one) << code;
    }
}

// Against a table made apart from ours: a code swapped with another would still round-trip.
TEST(Cp437, EachPrintableCodeIsTheReferenceCharacter) {
    std::istringstream reference(
        testsupport::readFile(testsupport::sourcePath("tests/platform/fixtures/cp437.txt")));
    int checked = 0;
    for (std::string line; std::getline(reference, line);) {
        if (line.empty() || line[0] == '#') continue;
        const int code = std::stoi(line.substr(0, 2), nullptr, 16);
        const auto unicode = static_cast<char32_t>(std::stoul(line.substr(3), nullptr, 16));
        EXPECT_EQ(platform::cp437ToUnicode(static_cast<std::uint8_t>(code)), unicode) << "code " << code;
        ++checked;
    }
    EXPECT_EQ(checked, 256 - 33) << "every code but the 33 control codes";
}

TEST(Cp437, TextsConvertBothWays) {
    struct Case {
        std::string utf8;
        std::string cp437;
    } cases[] = {
        {"¡Ñandú!", "\xad\xa5\x61nd\xa3!"}, {"Posición del Sol", "Posici\xa2n del Sol"},
        {"░▒▓█", "\xb0\xb1\xb2\xdb"},       {"╔═╗║╚╝", "\xc9\xcd\xbb\xba\xc8\xbc"},
        {"↑↓→←", "\x18\x19\x1a\x1b"},       {"☺⌂", "\x01\x7f"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::utf8ToCp437(c.utf8), c.cp437) << c.utf8;
        EXPECT_EQ(platform::cp437ToUtf8(c.cp437), c.utf8) << c.utf8;
    }
    // Characters outside the code page, and broken UTF-8, become question marks.
    EXPECT_EQ(platform::utf8ToCp437("a€b"), "a?b");
    EXPECT_EQ(platform::utf8ToCp437("a\xc3"), "a?");
    EXPECT_EQ(platform::utf8ToCp437("\x80x"), "?x");
    // The arrows' control codes pass through as they are.
    EXPECT_EQ(platform::utf8ToCp437("\x18\x1b"), "\x18\x1b");
}

using KeyboardTest = testsupport::HeadlessTest;

TEST_F(KeyboardTest, KeysQueueAndScanCodesStay) {
    useScript("wait 100");
    EXPECT_EQ(platform::readKey(), "");
    platform::queueKeyText("a");
    platform::queueKeyText("\0;"s);
    platform::deliverScanCode(47);
    EXPECT_EQ(platform::readKey(), "a");
    EXPECT_EQ(platform::readKey(), "\0;"s);
    EXPECT_EQ(platform::readKey(), "");
    EXPECT_EQ(platform::readScanCode(), 47);
    EXPECT_EQ(platform::readScanCode(), 47) << "reading consumes nothing";
    platform::deliverScanCode(47 + 128);
    EXPECT_EQ(platform::readScanCode(), 175);
    platform::resetKeyboard();
    platform::queueKeyText("x");
    platform::resetKeyboard();
    EXPECT_EQ(platform::readKey(), "");
    EXPECT_EQ(platform::readScanCode(), 0);
}

}  // namespace
