/*
 * Checks the conversions between code page 437 and Unicode, then what the keyboard gives back for
 * the keys and scan codes delivered to it. The conversions are tried code by code, against a
 * reference table and on whole texts, with input that has no equivalent. Keys are read from a
 * queue that empties, while the scan code is a single value that stays until another replaces it
 * or the keyboard is reset. The last test installs a host of its own to watch the polling that the
 * key reads cause.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "support/headless_fixture.h"

namespace {

using namespace std::string_literals;

TEST(Cp437, EveryCodeRoundTripsThroughUnicode) {
    for (int code = 0; code < 256; ++code) {
        const auto c = static_cast<std::uint8_t>(code);
        // Getting each of the 256 codes back also proves that no two of them share a Unicode
        // character.
        EXPECT_EQ(platform::unicodeToCp437(platform::cp437ToUnicode(c)), c) << code;
        const std::string one(1, static_cast<char>(c));
        EXPECT_EQ(platform::utf8ToCp437(platform::cp437ToUtf8(one)), one) << code;
    }
}

// Against a table made apart from ours: a code swapped with another would still round-trip.
TEST(Cp437, EachPrintableCodeIsTheReferenceCharacter) {
    // Each line of the table holds two hexadecimal digits, one separating character and the code
    // point in hexadecimal from the fourth character on; empty lines and those starting with # are
    // skipped.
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
    // Without this count an empty or shortened table would pass, as the loop would have compared
    // little or nothing.
    EXPECT_EQ(checked, 256 - 33) << "every code but the 33 control codes";
}

TEST(Cp437, TextsConvertBothWays) {
    // The a after \xa5 is spelt \x61 because a hexadecimal escape takes in every hex digit that
    // follows it, so a plain a would become part of the number.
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
    // A lead byte cut off by the end of the text gives one question mark; below, a stray
    // continuation byte gives one too and leaves the x after it intact.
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
    // The s suffix keeps both characters of this key; as a plain literal it would end at the zero
    // and queue an empty text.
    platform::queueKeyText("\0;"s);
    platform::deliverScanCode(47);
    EXPECT_EQ(platform::readKey(), "a");
    EXPECT_EQ(platform::readKey(), "\0;"s);
    EXPECT_EQ(platform::readKey(), "");
    EXPECT_EQ(platform::readScanCode(), 47);
    EXPECT_EQ(platform::readScanCode(), 47) << "reading consumes nothing";
    // The new code, 47 + 128 = 175, takes the place of 47.
    platform::deliverScanCode(47 + 128);
    EXPECT_EQ(platform::readScanCode(), 175);
    platform::resetKeyboard();
    platform::queueKeyText("x");
    platform::resetKeyboard();
    EXPECT_EQ(platform::readKey(), "");
    EXPECT_EQ(platform::readScanCode(), 0);
}

// The host sees, while it polls, which of the two reads polls: the page turns a tap on the
// picture into ESC or ENTER by it.
TEST(KeyboardPolls, TheHostSeesWhichReadPolls) {
    struct WatchingHost : platform::Host {
        std::vector<bool> seen;
        void poll() override { seen.push_back(platform::pollingBoundKeys()); }
        void frameFinished() override {}
        double now() override { return 0; }
        void sleepUntil(double) override {}
        double secondsSinceMidnight() override { return 0; }
        void startTone(float, double) override {}
    } host;
    // The host is a local object, so it must be uninstalled before the test returns or the
    // platform would keep a dangling pointer.
    platform::installHost(&host);
    platform::resetKeyboard();
    EXPECT_FALSE(platform::pollingBoundKeys());
    platform::readBoundKey();
    platform::readBoundKey();
    platform::readKey();
    platform::readBoundKey();
    // Comparing the whole list also checks that each read polls exactly once.
    EXPECT_EQ(host.seen, (std::vector<bool>{true, true, false, true}));
    EXPECT_TRUE(platform::pollingBoundKeys()) << "the last poll's, until the next";
    platform::resetKeyboard();
    EXPECT_FALSE(platform::pollingBoundKeys());
    platform::installHost(nullptr);
}

}  // namespace
