// Key remapping and the gamepad: what the game gets is what the keys themselves give.
#include <gtest/gtest.h>

#include <map>

#include "bridge/controls.h"
#include "hosts/common/key_names.h"
#include "hosts/common/keys.h"
#include "hosts/window/bindings.h"

namespace {

using namespace hosts;

// SDL's names of the keys these tests bind.
int fakeResolve(const std::string& name) {
    // Stands in for SDL's own lookup, so that the tests need no SDL running. The numbers are the
    // key usages the constants below repeat; a key bound by a test has to be in both places with
    // the same number.
    static const std::map<std::string, int> names = {
        {"A", 4},           {"C", 6},          {"W", 26}, {"Z", 29},  {"Space", 44}, {"Up", 82},
        {"Left Ctrl", 224}, {"Caps Lock", 57}, {"P", 19}, {"F1", 58}, {"Escape", 41}};
    auto found = names.find(name);
    // 0 means no such key. "Nope", the empty name and the name with an escape character all end
    // here, which is what the "no key" warnings below rest on.
    return found == names.end() ? 0 : found->second;
}

constexpr int kA = 4, kC = 6, kW = 26, kZ = 29, kSpace = 44, kUp = 82, kLeftCtrl = 224;

// The result is dereferenced unchecked, so only names that gameKeyPress knows may be passed: a
// single character or a name such as "UP" or "ESC".
GameKey press(const char* name) { return *gameKeyPress(name); }

TEST(KeyRemap, ABoundKeyActsAsTheActionsOwnKeyWhichKeepsWorking) {
    // The third value of a binding is its line in the settings file, used in warnings only when a
    // binding is refused.
    struct Case {
        std::vector<Binding> bindings;
        std::vector<std::pair<int, int>> actsAs;  // physical -> the key it acts as
    };
    // Each binding is looked up once and not followed further. In the chain W acts as Up and stays
    // Up, although Up itself now acts as Space; following it on would make W fire. In the swap,
    // likewise, C gives Z and Z gives C without going round.
    const Case cases[] = {
        {{}, {{kA, kA}, {kZ, kZ}, {kUp, kUp}}},
        {{{"turn-left", "A", 1}}, {{kA, kZ}, {kZ, kZ}, {kC, kC}}},
        // A swap.
        {{{"turn-left", "C", 1}, {"turn-right", "Z", 2}}, {{kC, kZ}, {kZ, kC}, {kA, kA}}},
        // A chain: W aims up, Up fires, Space is itself.
        {{{"sight-up", "W", 1}, {"fire", "Up", 2}}, {{kW, kUp}, {kUp, kSpace}, {kSpace, kSpace}}},
        // A key with no text (Ctrl) fires.
        {{{"fire", "Left Ctrl", 1}}, {{kLeftCtrl, kSpace}, {kSpace, kSpace}}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> warnings;
        const KeyRemap remap =
            buildKeyRemap(c.bindings, battleActionsOf(bridge::kControlKeys), fakeResolve, "m.ini", warnings);
        EXPECT_TRUE(warnings.empty());
        // A key that no binding mentions acts as itself, as C does in the second case and A in the
        // swap.
        for (const auto& [physical, place] : c.actsAs) {
            EXPECT_EQ(actingUsage(remap, physical), place)
                << physical << " with " << c.bindings.size() << " bindings";
        }
    }
}

TEST(KeyRemap, BindingsThatCannotBeUsedAreWarningsWithTheirLines) {
    const std::vector<Binding> bindings = {{"turn-left", "A", 3},
                                           {"turn-left", "W", 4},
                                           {"fire", "A", 5},
                                           {"jump", "W", 6},
                                           {"fire", "Nope", 7},
                                           {"sight-up", "", 8},
                                           // Pause, help and giving up keep their keys.
                                           {"sight-down", "P", 9},
                                           {"sight-left", "F1", 10},
                                           {"fire", "Escape", 11},
                                           {"sight-right", "\x1b[2J", 12}};
    std::vector<std::string> warnings;
    const KeyRemap remap =
        buildKeyRemap(bindings, battleActionsOf(bridge::kControlKeys), fakeResolve, "m.ini", warnings);
    const std::vector<std::string> expected = {
        "m.ini:4: turn-left is bound on line 3 already; the default is used",
        "m.ini:5: \"A\" does another battle key already; the default is used",
        "m.ini:6: no battle key \"jump\"; the default is used",
        "m.ini:7: no key \"Nope\" the game can use; the default is used",
        "m.ini:8: no key \"\" the game can use; the default is used",
        "m.ini:9: \"P\" pauses the battle and keeps that; the default is used",
        "m.ini:10: \"F1\" shows the help and keeps that; the default is used",
        "m.ini:11: \"Escape\" gives the battle up and keeps that; the default is used",
        "m.ini:12: no key \"\\x1b[2J\" the game can use; the default is used",
    };
    EXPECT_EQ(warnings, expected);
    EXPECT_EQ(actingUsage(remap, kA), kZ);
    EXPECT_EQ(actingUsage(remap, kSpace), kSpace);
    // These are P, F1 and Escape in fakeResolve's table.
    for (const int kept : {19, 58, 41}) EXPECT_EQ(actingUsage(remap, kept), kept);
}

TEST(KeyRemap, AKeyInAnotherPlaceGivesThatPlacesTextAndScanCode) {
    // The flag picks the capital of a letter: usage 29 gives "z" or "Z". A key without capitals,
    // such as Up, gives its one press even with the flag set.
    EXPECT_EQ(pressAt(kZ, false), press("z"));
    EXPECT_EQ(pressAt(kZ, true), press("Z"));
    EXPECT_EQ(pressAt(kA, false), press("a"));
    EXPECT_EQ(pressAt(kUp, true), press("UP"));
    EXPECT_EQ(pressAt(kSpace, false), press("SPACE"));
    EXPECT_EQ(pressAt(kLeftCtrl, false).makeCode, 29);  // the scan code alone, as Ctrl gives
    EXPECT_EQ(pressAt(kLeftCtrl, false).text, "");
    // A release keeps the scan code of its press, 44 for z, but carries no text. The code is the
    // same number as for the press; only the press flag tells the two apart.
    const GameKey release = releaseOf(press("z"));
    EXPECT_FALSE(release.press);
    EXPECT_EQ(release.makeCode, 44);
    EXPECT_EQ(release.text, "");
}

// SDL's numbers for controller buttons. The tables below also use 12 and 14 for down and right on
// the d-pad, and 8 and 15 as bare numbers.
constexpr int kButtonA = 0, kButtonB = 1, kButtonX = 2, kButtonY = 3, kBack = 4, kGuide = 5, kStart = 6;
constexpr int kLeftStickButton = 7, kLeftShoulder = 9, kRightShoulder = 10, kDpadUp = 11, kDpadLeft = 13;
// SDL's axis numbers. Up and left are the negative ends of a stick, and triggers run from 0
// upwards.
constexpr int kLeftX = 0, kLeftY = 1, kRightX = 2, kTriggerLeft = 4, kTriggerRight = 5;

TEST(Gamepad, EveryButtonOfTheDefaultLayoutIsTheKeyItStandsFor) {
    const struct {
        int button;
        const char* key;
    } cases[] = {
        {kDpadUp, "UP"},      {kDpadLeft, "LEFT"},
        {12, "DOWN"},         {14, "RIGHT"},
        {kLeftShoulder, "z"}, {kRightShoulder, "c"},
        {kButtonA, "SPACE"},  {kButtonX, "v"},
        {kButtonB, "n"},      {kButtonY, "b"},
        {kStart, "p"},        {kBack, "ESC"},
        {kGuide, "F1"},       {kLeftStickButton, "ENTER"},
        {8, "ENTER"},         {15, "ENTER"},
    };
    const GamepadLayout layout = defaultGamepadLayout();
    for (const auto& c : cases) {
        // A new input for each button, since it remembers what is held: 7, 8 and 15 all stand for
        // ENTER, and one left down would swallow the press of the next.
        GamepadInput input;
        EXPECT_EQ(gamepadButton(input, layout, 0, c.button, true), std::vector<GameKey>{press(c.key)})
            << c.key;
        EXPECT_TRUE(gamepadButton(input, layout, 0, c.button, true).empty()) << "a press repeated";
        EXPECT_EQ(gamepadButton(input, layout, 0, c.button, false),
                  std::vector<GameKey>{releaseOf(press(c.key))});
        // A release with nothing held gives no key, so a game never sees a key go up twice.
        EXPECT_TRUE(gamepadButton(input, layout, 0, c.button, false).empty());
    }
    // Nothing outside the controls SDL has.
    GamepadInput input;
    // Both sides of the valid range: -1 lies just below the first button and kGamepadButtons just
    // past the last.
    EXPECT_TRUE(gamepadButton(input, layout, 0, -1, true).empty());
    EXPECT_TRUE(gamepadButton(input, layout, 0, kGamepadButtons, true).empty());
}

TEST(Gamepad, SticksAndTriggersPressPastHalfWayAndReleaseUnderAQuarter) {
    const GamepadLayout layout = defaultGamepadLayout();
    // One input runs through all the steps, so each step starts from what the one before left held
    // and their order matters.
    GamepadInput input;
    struct Step {
        int axis;
        int value;
        std::vector<GameKey> keys;
    };
    // A direction goes down at 16384 or more from the centre and up again below 8192. Between the
    // two it keeps its state: -16000 presses nothing on the way out, while -9000, after the press
    // at -16384, still holds LEFT. The gap keeps a stick resting near one limit from pressing
    // again and again.
    const Step steps[] = {
        {kLeftX, -16000, {}},
        {kLeftX, -16384, {press("LEFT")}},
        {kLeftX, -9000, {}},  // still held
        {kLeftX, -8191, {releaseOf(press("LEFT"))}},
        {kLeftX, -32768, {press("LEFT")}},
        {kLeftX, 32767, {releaseOf(press("LEFT")), press("RIGHT")}},  // swung across: up, then down
        {kLeftX, 0, {releaseOf(press("RIGHT"))}},
        {kLeftY, -20000, {press("UP")}},
        {kLeftY, 20000, {releaseOf(press("UP")), press("DOWN")}},
        {kLeftY, 0, {releaseOf(press("DOWN"))}},
        {kRightX, 32767, {}},  // the right stick does nothing by default
        {kTriggerRight, 30000, {press("ENTER")}},
        {kTriggerRight, 0, {releaseOf(press("ENTER"))}},
    };
    for (const Step& step : steps) {
        // The whole list is compared, so when a stick swings across, the release has to come
        // before the new press.
        EXPECT_EQ(gamepadAxis(input, layout, 0, step.axis, step.value), step.keys)
            << step.axis << " " << step.value;
    }
}

// Each trigger is a key of its own (ENTER by default); both on ENTER press it once.
TEST(Gamepad, EachTriggerOnItsOwnAndBothTogether) {
    const GamepadLayout layout = defaultGamepadLayout();
    // The limits to the exact unit: 16383 is not yet a press and 16384 is; 8192 still holds and
    // 8191 lets go.
    for (const int trigger : {kTriggerLeft, kTriggerRight}) {
        SCOPED_TRACE(trigger);
        GamepadInput input;
        EXPECT_TRUE(gamepadAxis(input, layout, 0, trigger, 16383).empty());
        EXPECT_EQ(gamepadAxis(input, layout, 0, trigger, 16384), std::vector<GameKey>{press("ENTER")});
        EXPECT_TRUE(gamepadAxis(input, layout, 0, trigger, 8192).empty()) << "held down to a quarter";
        EXPECT_EQ(gamepadAxis(input, layout, 0, trigger, 8191),
                  std::vector<GameKey>{releaseOf(press("ENTER"))});
    }
    // Two holders of ENTER: the left trigger presses it, the right one only joins, the left one
    // leaves without a release, and the right one, as the last, lets it go.
    GamepadInput input;
    EXPECT_EQ(gamepadAxis(input, layout, 0, kTriggerLeft, 32767), std::vector<GameKey>{press("ENTER")});
    EXPECT_TRUE(gamepadAxis(input, layout, 0, kTriggerRight, 32767).empty());
    EXPECT_TRUE(gamepadAxis(input, layout, 0, kTriggerLeft, 0).empty()) << "the right one still holds it";
    EXPECT_EQ(gamepadAxis(input, layout, 0, kTriggerRight, 0),
              std::vector<GameKey>{releaseOf(press("ENTER"))});
    // Bound apart, each gives its own key.
    std::vector<std::string> warnings;
    const GamepadLayout apart =
        buildGamepadLayout({{"lefttrigger", "z", 1}, {"righttrigger", "SPACE", 2}}, "m.ini", warnings);
    EXPECT_TRUE(warnings.empty());
    // The same input can serve the new layout because both triggers were let go above; one still
    // held would give no new press.
    EXPECT_EQ(gamepadAxis(input, apart, 0, kTriggerLeft, 32767), std::vector<GameKey>{press("z")});
    EXPECT_EQ(gamepadAxis(input, apart, 0, kTriggerRight, 32767), std::vector<GameKey>{press("SPACE")});
}

TEST(Gamepad, TwoControlsOnOneKeyPressItOnceAndAnUnpluggedPadLetsGo) {
    const GamepadLayout layout = defaultGamepadLayout();
    GamepadInput input;
    // The key UP gathers three holders here: the d-pad and the stick of pad 0, and the d-pad of
    // pad 7. The number after the layout is the pad, so the same button on two pads counts twice.
    EXPECT_EQ(gamepadButton(input, layout, 0, kDpadUp, true), std::vector<GameKey>{press("UP")});
    EXPECT_TRUE(gamepadAxis(input, layout, 0, kLeftY, -30000).empty());   // Up is down already
    EXPECT_TRUE(gamepadButton(input, layout, 7, kDpadUp, true).empty());  // on a second pad too
    EXPECT_TRUE(gamepadButton(input, layout, 0, kDpadUp, false).empty());
    EXPECT_TRUE(gamepadAxis(input, layout, 0, kLeftY, 0).empty());
    // Pad 0 has let go of both its holds, so pad 7 is the last holder and pulling it out has to
    // release UP, or the key would stay down for good. Removing it again finds nothing held.
    EXPECT_EQ(gamepadRemoved(input, layout, 7), std::vector<GameKey>{releaseOf(press("UP"))});
    EXPECT_TRUE(gamepadRemoved(input, layout, 7).empty());
    EXPECT_EQ(gamepadButton(input, layout, 0, kButtonA, true), std::vector<GameKey>{press("SPACE")});
    EXPECT_EQ(gamepadRemoved(input, layout, 0), std::vector<GameKey>{releaseOf(press("SPACE"))});
}

// Holders are counted by the key, whatever its spelling in the settings: the d-pad on "up" and
// the stick on "UP" press it once and let it go when the last of them does, in either order.
TEST(Gamepad, OneKeySpelledTwoWaysIsHeldUntilTheLastLetsGo) {
    std::vector<std::string> warnings;
    const GamepadLayout layout =
        buildGamepadLayout({{"dpup", "up", 1}, {"lefty-", "UP", 2}}, "m.ini", warnings);
    ASSERT_TRUE(warnings.empty());
    for (const bool dpadFirst : {true, false}) {
        GamepadInput input;
        EXPECT_EQ(gamepadButton(input, layout, 0, kDpadUp, true), std::vector<GameKey>{press("UP")});
        EXPECT_TRUE(gamepadAxis(input, layout, 0, kLeftY, -30000).empty());
        // The two releases are wrapped in lambdas so that each runs exactly once, in the order
        // dpadFirst picks; the conditional below calls only the one it chooses.
        const auto dpad = [&] { return gamepadButton(input, layout, 0, kDpadUp, false); };
        const auto stick = [&] { return gamepadAxis(input, layout, 0, kLeftY, 0); };
        EXPECT_TRUE((dpadFirst ? dpad() : stick()).empty()) << "the other still holds it";
        EXPECT_EQ(dpadFirst ? stick() : dpad(), std::vector<GameKey>{releaseOf(press("UP"))});
    }
}

TEST(Gamepad, TheSettingsRebindAndWarnWithTheirLines) {
    // The first three are usable: a button, one direction of an axis, and "none", which takes the
    // key away without a warning. The last two name an unknown key and an unknown control.
    const std::vector<Binding> bindings = {{"A", "ENTER", 2},
                                           {"rightx+", "c", 3},
                                           {"start", "none", 4},
                                           {"leftx-", "LEFTT", 5},
                                           {"turbo", "z", 6}};
    std::vector<std::string> warnings;
    const GamepadLayout layout = buildGamepadLayout(bindings, "m.ini", warnings);
    const std::vector<std::string> expected = {
        "m.ini:5: no key \"LEFTT\" (a character, or ESC, ENTER, SPACE, UP, F1 ...); the default is used",
        "m.ini:6: no gamepad control \"turbo\"; the default is used",
    };
    EXPECT_EQ(warnings, expected);
    GamepadInput input;
    EXPECT_EQ(gamepadButton(input, layout, 0, kButtonA, true), std::vector<GameKey>{press("ENTER")});
    EXPECT_EQ(gamepadAxis(input, layout, 0, kRightX, 30000), std::vector<GameKey>{press("c")});
    EXPECT_TRUE(gamepadButton(input, layout, 0, kStart, true).empty());
    EXPECT_EQ(gamepadAxis(input, layout, 0, kLeftX, -30000), std::vector<GameKey>{press("LEFT")});
}

}  // namespace
