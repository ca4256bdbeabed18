// The gamepad's mapping, against the table of cases the page's test plays through the browser.
#include "hosts/common/gamepad.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "hosts/common/key_names.h"

namespace {

using namespace hosts;

// One line of the table. `value` is read by `what`: a button counts as pressed above 0.5, an axis
// position goes through axisFromUnit, and an unplug leaves both numbers at 0.
struct Step {
    std::string what;  // "button", "axis" or "unplug"
    int index = 0;
    double value = 0;
    std::vector<std::string> expected;  // "down UP", ...
    int line = 0;
};
struct Case {
    std::string name;
    std::vector<Step> steps;
};

// Strips spaces only, not tabs; text that is all spaces gives "", which readCases relies on to
// drop blank entries.
std::string trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A line such as "button 3 1: down A, up B" becomes index 3, value 1 and two expected keys, added
// to the latest "case" line's steps. If the file can't be opened the result is empty.
std::vector<Case> readCases() {
    std::ifstream in(MARVOLANTICA_SOURCE_DIR "/tests/hosts/common/gamepad_cases.txt");
    EXPECT_TRUE(in) << "no table of gamepad cases";
    std::vector<Case> cases;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.empty() || line[0] == '#') continue;
        if (line.rfind("case ", 0) == 0) {
            cases.push_back({line.substr(5), {}});
            continue;
        }
        const std::size_t colon = line.find(':');
        EXPECT_TRUE(colon != std::string::npos && !cases.empty()) << "line " << number;
        // EXPECT_TRUE records the failure but carries on, so this skip is what keeps cases.back()
        // from running on an empty vector.
        if (colon == std::string::npos || cases.empty()) continue;
        Step step;
        step.line = number;
        std::istringstream words(line.substr(0, colon));
        words >> step.what;
        if (step.what != "unplug") words >> step.index >> step.value;
        std::istringstream keys(line.substr(colon + 1));
        for (std::string key; std::getline(keys, key, ',');) {
            // Nothing after the colon leaves `expected` empty: the step must produce no keys.
            if (!trimmed(key).empty()) step.expected.push_back(trimmed(key));
        }
        cases.back().steps.push_back(step);
    }
    return cases;
}

// The wording has to match the table's entries exactly, since the two are compared as strings.
std::string recorded(const GameKey& key) {
    return (key.press ? "down " : "up ") + keyNameForScanCode(key.makeCode);
}

TEST(Gamepad, TheSharedCasesGiveTheirKeys) {
    const std::vector<Case> cases = readCases();
    // Without this an empty table would pass with nothing checked.
    ASSERT_FALSE(cases.empty());
    const GamepadLayout layout = defaultGamepadLayout();
    for (const Case& c : cases) {
        // Fresh for each case and shared by its steps, so what is held carries from step to step
        // but not into the next case.
        GamepadInput input;
        for (const Step& step : c.steps) {
            std::vector<GameKey> keys;
            if (step.what == "button") {
                keys = standardGamepadButton(input, layout, 0, step.index, step.value > 0.5);
            } else if (step.what == "axis") {
                keys = gamepadAxis(input, layout, 0, step.index, axisFromUnit(step.value));
            } else {
                // A misspelt step word stops the test here instead of being played as an unplug.
                ASSERT_EQ(step.what, "unplug") << "line " << step.line;
                keys = gamepadRemoved(input, layout, 0);
            }
            std::vector<std::string> got;
            for (const GameKey& key : keys) got.push_back(recorded(key));
            EXPECT_EQ(got, step.expected) << c.name << ", line " << step.line;
        }
    }
}

// Every control of the browser's standard layout is one of SDL's, each its own.
TEST(Gamepad, TheStandardLayoutNamesDistinctControls) {
    std::vector<int> seen;
    // The walk ends at the first negative result, so a gap in the indices would show up as a count
    // below 23.
    for (int index = 0; standardGamepadControl(index) >= 0; ++index) {
        const int control = standardGamepadControl(index);
        EXPECT_EQ(std::count(seen.begin(), seen.end(), control), 0) << gamepadControlName(control);
        seen.push_back(control);
    }
    EXPECT_EQ(seen.size(), 23u);
    EXPECT_EQ(standardGamepadControl(-1), -1);
    EXPECT_EQ(axisFromUnit(1.0), 32767);
    // Out-of-range input is clamped, not wrapped.
    EXPECT_EQ(axisFromUnit(-2.0), -32768);
    EXPECT_EQ(axisFromUnit(0.5), kAxisPress);
}

}  // namespace
