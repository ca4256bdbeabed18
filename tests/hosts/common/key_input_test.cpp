// The keyboard path of the window and the page: what the game reads at each poll for the host's
// key events between polls, and that a recording of them replays to the same reads.
#include "hosts/common/key_input.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "hosts/common/keys.h"
#include "hosts/headless/headless_host.h"
#include "hosts/headless/script.h"
#include "platform/errors.h"
#include "platform/host.h"
#include "platform/keyboard.h"

namespace {

using namespace hosts;

constexpr int kA = 4, kC = 6, kZ = 29, kSpace = 44, kPrintScreen = 70, kLeftCtrl = 224;

// One host event, written short: "+z" press, "-z" release, "*z" auto-repeat, "+A" press with
// Shift, "@a" press with the left Alt, "'x" text input, "!PrintScreen" a key the host keeps.
void apply(KeyInput& input, const std::string& event, SessionRecording* recording) {
    static const std::map<std::string, int> usages = {{"a", kA},           {"c", kC},
                                                      {"z", kZ},           {"space", kSpace},
                                                      {"ctrl", kLeftCtrl}, {"PrintScreen", kPrintScreen}};
    const char kind = event[0];
    std::string name = event.substr(1);
    if (kind == '\'') {
        textTyped(input, name, recording);
        return;
    }
    KeyModifiers m;
    if (name == "A") m.shift = true;
    if (kind == '@') m.leftAlt = true;
    for (char& c : name)
        if (name.size() == 1) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const int usage = usages.at(name);
    const int layoutKey = name.size() == 1 ? name[0] : 0;
    switch (kind) {
        case '+':
        case '@':
            keyPressed(input, usage, layoutKey, m, false, name);
            break;
        case '*':
            keyPressed(input, usage, layoutKey, m, true, name);
            break;
        case '-':
            keyReleased(input, usage, name);
            break;
        case '!':
            hostKeyPressed(input, usage);
            break;
        default:
            FAIL() << event;
    }
}

// What the game reads after a poll: the scan code as the keys are and as bound, and every text
// waiting (in the bound form when asked, else as the keys are).
struct Read {
    int scanCode = 0;
    int boundScanCode = 0;
    std::string texts;
    bool operator==(const Read&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Read& r) {
    out << r.scanCode << "/" << r.boundScanCode << " \"";
    for (char c : r.texts) out << (c == '\0' ? std::string("NUL") : std::string(1, c));
    return out << "\"";
}

Read readAll(bool bound) {
    Read read{platform::readScanCode(), platform::readBoundScanCode(), ""};
    // Taken without polls of the host: a poll of the replay runs its next commands.
    platform::Host& host = platform::host();
    platform::installHost(nullptr);
    for (std::string key; !(key = bound ? platform::readBoundKey() : platform::readKey()).empty();)
        read.texts += key;
    platform::installHost(&host);
    return read;
}

class KeyInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::resetPlatform();
        platform::installHost(nullptr);
    }
    void TearDown() override { platform::resetPlatform(); }
};

// The keys both hosts keep for themselves, whatever the game is doing.
TEST(HostKeys, AltEnterIsFullscreenAndPrintScreenAShot) {
    struct Case {
        int usage;
        bool alt;
        HostKey key;
    };
    const Case cases[] = {
        {hid::kReturn, true, HostKey::Fullscreen},      {hid::kKeypadEnter, true, HostKey::Fullscreen},
        {hid::kReturn, false, HostKey::None},           {hid::kPrintScreen, false, HostKey::Screenshot},
        {hid::kPrintScreen, true, HostKey::Screenshot}, {kA, true, HostKey::None}};
    for (const Case& c : cases)
        EXPECT_EQ(hostKeyOf(c.usage, c.alt), c.key) << c.usage << (c.alt ? " with Alt" : "");
}

TEST_F(KeyInputTest, EachPollHandsOverOnePressAndWhatCameBeforeIt) {
    KeyRemap aIsZ = identityRemap();
    aIsZ.actsAs[kA] = kZ;
    aIsZ.actsAs[kLeftCtrl] = kSpace;
    struct Case {
        const char* what;
        std::vector<std::vector<std::string>> polls;  // the events before each poll
        std::vector<Read> reads;                      // what the game reads after it
        bool bound = false;
        KeyRemap remap = identityRemap();
    };
    const std::string nulA{'\0', 30};
    const Case cases[] = {
        {"a tap between two polls", {{"+space", "' ", "-space"}, {}}, {{57, 57, " "}, {185, 185, ""}}},
        {"two presses", {{"+z", "'z", "+c", "'c"}, {}}, {{44, 44, "z"}, {46, 46, "c"}}},
        {"a release and a press", {{"+z", "'z"}, {"-z", "+c", "'c"}}, {{44, 44, "z"}, {46, 46, "c"}}},
        {"a held key repeats its text only",
         {{"+z", "'z"}, {"*z", "'z", "*z", "'z"}, {"-z"}},
         {{44, 44, "z"}, {44, 44, "zz"}, {172, 172, ""}}},
        {"a key the host keeps", {{"!PrintScreen", "'x"}, {"-PrintScreen"}}, {{0, 0, ""}, {0, 0, ""}}},
        {"a press with a text of its own drops its text input", {{"@a", "'a"}}, {{30, 30, nulA}}},
        {"text input with no press", {{"'q"}}, {{0, 0, "q"}}},
        {"a bound key, as it is", {{"+a", "'a"}, {"-a"}}, {{30, 44, "a"}, {158, 172, ""}}, false, aIsZ},
        {"a bound key, as bound", {{"+A", "'A"}, {"-a"}}, {{30, 44, "Z"}, {158, 172, ""}}, true, aIsZ},
        {"a bound key with no text", {{"+ctrl", "-ctrl"}, {}}, {{29, 57, " "}, {157, 185, ""}}, true, aIsZ},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::resetPlatform();
        KeyInput input;
        input.remap = c.remap;
        ASSERT_EQ(c.polls.size(), c.reads.size());
        for (std::size_t poll = 0; poll < c.polls.size(); ++poll) {
            for (const std::string& event : c.polls[poll]) apply(input, event, nullptr);
            handKeysToGame(input, nullptr);
            EXPECT_EQ(readAll(c.bound), c.reads[poll]) << "poll " << poll + 1;
        }
    }
}

TEST_F(KeyInputTest, PressesPiledUpBeyondTheLimitGoTogether) {
    KeyInput input;
    const std::size_t taps = kMostWaitingPresses + 4;
    for (std::size_t i = 0; i < taps; ++i) {
        apply(input, "+space", nullptr);
        apply(input, "-space", nullptr);
    }
    int pollsThatSawAPress = 0;
    for (std::size_t poll = 0; poll < taps; ++poll) {
        handKeysToGame(input, nullptr);
        if (platform::readScanCode() == 57) ++pollsThatSawAPress;
    }
    EXPECT_EQ(pollsThatSawAPress, static_cast<int>(kMostWaitingPresses) + 1);
    EXPECT_TRUE(input.waiting.empty());
}

// A session recorded with bound keys replays in the headless host to the same reads, poll by poll.
TEST_F(KeyInputTest, ARecordingReplaysToTheSameKeysAsBound) {
    KeyInput input;
    input.remap.actsAs[kA] = kZ;
    input.remap.actsAs[kLeftCtrl] = kSpace;
    input.recordFocus = true;
    const std::vector<std::vector<std::string>> polls = {
        {},
        {"+a", "'a", "-a"},
        {},
        {"+A", "'A"},
        {"*A", "'A"},
        {"-a", "+space", "' ", "-space", "+ctrl"},
        {"-ctrl", "+c", "'c"},
        {"focus lost"},
        {"focus back", "-c"},
        {},
    };
    SessionRecording recording;
    recordHeader(recording, platform::Language::Spanish);
    std::vector<Read> reads;
    std::vector<bool> lost;
    for (const std::vector<std::string>& events : polls) {
        recordPollStart(recording);
        for (const std::string& event : events) {
            if (event.rfind("focus", 0) == 0)
                focusChanged(input, event == "focus back", &recording);
            else
                apply(input, event, &recording);
        }
        handKeysToGame(input, &recording);
        Read read = readAll(true);
        read.scanCode = 0;  // Ctrl has no script name: as it is, it is not replayable
        reads.push_back(read);
        lost.push_back(platform::takeFocusLost());
    }
    recordEnd(recording, false);
    const std::string script = takeRecordedText(recording);

    platform::resetPlatform();
    HeadlessHost replay(parseScript(script));
    platform::installHost(&replay);
    for (std::size_t poll = 0; poll < polls.size(); ++poll) {
        replay.poll();
        Read read = readAll(true);
        read.scanCode = 0;
        EXPECT_EQ(read, reads[poll]) << "poll " << poll + 1 << " of\n" << script;
        EXPECT_EQ(platform::takeFocusLost(), lost[poll]) << "poll " << poll + 1;
    }
    EXPECT_THROW(replay.poll(), platform::ProgramExit);
    platform::installHost(nullptr);
}

}  // namespace
