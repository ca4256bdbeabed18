// The mission-setup menu: its screen, every key, and the settings handed to the battle.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/random.h"
#include "platform/screen.h"
#include "shell/menu.h"
#include "support/headless_fixture.h"

namespace {

using testsupport::textRow;
using world::BattleSettings;

// What each battle was handed.
std::vector<BattleSettings> battlesPlayed;
platform::Language battleLanguage = platform::Language::Spanish;
void recordBattle(const BattleSettings& settings, platform::Language language) {
    battlesPlayed.push_back(settings);
    battleLanguage = language;
    // A battle leaves the graphics screen set; the menu must rebuild itself from that.
    platform::setGraphicsMode(1, 0);
}

class MenuTest : public testsupport::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        battlesPlayed.clear();
    }
    // Runs the menu on a script of keys (one key name per entry, each read by its own poll)
    // until the script runs out.
    void runMenuWith(const std::vector<std::string>& keys) {
        battlesPlayed.clear();
        std::string script;
        for (const std::string& k : keys) script += "key " + k + "\nwait 1\n";
        useScript(script);
        EXPECT_THROW(shell::runMenu(recordBattle, {language}), platform::ProgramExit);
    }
    platform::Language language = platform::Language::Spanish;
};

constexpr platform::Language kLanguages[] = {platform::Language::Spanish, platform::Language::English};

const platform::TextCell& cell(int row, int column) {
    return platform::textOnDisplay()[static_cast<std::size_t>((row - 1) * platform::kTextColumns + column -
                                                              1)];
}

std::string rowText(int row, int column, int length) {
    // Box and shade characters are several bytes in UTF-8, so cut by characters.
    const std::string utf8 = textRow(row);
    std::string out;
    int col = 1;
    for (std::size_t i = 0; i < utf8.size();) {
        std::size_t len = 1;
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead >= 0xF0)
            len = 4;
        else if (lead >= 0xE0)
            len = 3;
        else if (lead >= 0xC0)
            len = 2;
        if (col >= column && col < column + length) out += utf8.substr(i, len);
        i += len;
        ++col;
    }
    return out;
}

// A freshly built menu showing the given selection, as a reference picture: the option rows
// drawn into the empty box.
platform::TextCells freshMenu(int mission, int scenario, int sun, int hull, int ammo,
                              platform::Language language = platform::Language::Spanish) {
    shell::MenuState menu;
    menu.language = language;
    shell::buildMenuScreen(menu);
    for (int row = 10; row <= 14; ++row) {
        platform::locate(row, 11);
        platform::printText(std::string(60, ' '));
    }
    menu.missionIndex = mission;
    menu.scenarioIndex = scenario;
    menu.sunIndex = sun;
    menu.hullIndex = hull;
    menu.ammoIndex = ammo;
    shell::drawMenuOptions(menu);
    return platform::textOnDisplay();
}

// "" when both screens are the same, else where they first differ.
std::string difference(const platform::TextCells& actual, const platform::TextCells& expected) {
    for (std::size_t i = 0; i < actual.size(); ++i) {
        const auto& a = actual[i];
        const auto& e = expected[i];
        // A blank shows only its background, whatever foreground it was printed in.
        const bool blank = a.character == ' ' && e.character == ' ';
        if (a.character != e.character || (!blank && a.foreground != e.foreground) ||
            a.background != e.background)
            return "row " + std::to_string(i / 80 + 1) + " column " + std::to_string(i % 80 + 1) + " shows " +
                   std::to_string(a.character) + " in " + std::to_string(a.foreground) + "/" +
                   std::to_string(a.background) + ", a fresh menu " + std::to_string(e.character) + " in " +
                   std::to_string(e.foreground) + "/" + std::to_string(e.background);
    }
    return "";
}

TEST_F(MenuTest, ScreenLayoutTextsAndColours) {
    shell::MenuState menu;
    shell::buildMenuScreen(menu);
    EXPECT_EQ(platform::display().mode, platform::ScreenMode::Text);

    // Background shade on rows 1-23 in 9 on 0, rows 24 and 25 blank.
    for (int row : {1, 2, 7, 20, 22}) {
        std::string shade;
        for (int i = 0; i < 80; ++i) shade += "░";
        EXPECT_EQ(textRow(row), shade) << row;
    }
    EXPECT_EQ(cell(1, 1).character, 176);
    EXPECT_EQ(cell(1, 80).foreground, 9);
    EXPECT_EQ(textRow(24), std::string(80, ' '));
    EXPECT_EQ(textRow(25), std::string(80, ' '));

    // The banner ends in the last column.
    const std::string banner = rowText(23, 57, 24);
    EXPECT_EQ(banner.find("░"), std::string::npos);
    EXPECT_NE(banner.front(), ' ');
    EXPECT_NE(banner.back(), ' ');
    EXPECT_EQ(cell(23, 56).character, 176);
    EXPECT_EQ(cell(23, 80).foreground, 9);

    struct Expect {
        int row, column;
        std::string text;
        int foreground, background;
    };
    const Expect pieces[] = {
        {3, 15, "╔══════════════════════════════╗", 15, 0},
        {4, 15, "║    ", 15, 0},
        {4, 20, "Marvolantica", 7, 0},
        {4, 46, "║░", 15, 0},
        {5, 15, "╚══════════════════════════════╝░", 15, 0},
        {8, 9, "░╔", 11, 0},
        {8, 71, "╗░", 11, 0},
        {18, 10, "║", 11, 0},
        {18, 71, "║░", 11, 0},
        {19, 10, "╚", 11, 0},
        {19, 70, "═╝░", 11, 0},
        {10, 15, "M", 12, 0},
        {10, 16, "odo: ", 15, 0},
        {10, 21, "Defensa ", 14, 0},
        {11, 15, "E", 12, 0},
        {11, 16, "scenario: ", 15, 0},
        {11, 26, "Ciudad ", 14, 0},
        {12, 15, "P", 12, 0},
        {12, 16, "osición del Sol: ", 15, 0},
        {12, 33, "Noroeste ", 14, 0},
        {13, 15, "C", 12, 0},
        {13, 16, "asco: ", 15, 0},
        {13, 22, "Bronce ", 14, 0},
        {14, 15, "M", 15, 0},
        {14, 16, "u", 12, 0},
        {14, 17, "nición: ", 15, 0},
        {14, 25, "800 ", 14, 0},
        {15, 20, "Presione F1 durante el juego para Ayuda", 7, 0},
        {17, 18, " ", 15, 3},
        {17, 19, "A", 1, 3},
        {17, 20, "ceptar ", 15, 3},
        {17, 35, " ", 15, 3},
        {17, 36, "S", 1, 3},
        {17, 37, "alir ", 15, 3},
        {17, 50, " A", 15, 3},
        {17, 52, "l", 1, 3},
        {17, 53, "eatorio ", 15, 3},
    };
    for (const Expect& e : pieces) {
        int chars = 0;
        for (unsigned char ch : e.text) chars += (ch & 0xC0) != 0x80;
        EXPECT_EQ(rowText(e.row, e.column, chars), e.text) << "row " << e.row << " column " << e.column;
        // Colours of the first character that is not part of the neighbouring shade.
        int column = e.column;
        if (e.text.rfind("░", 0) == 0) ++column;
        EXPECT_EQ(cell(e.row, column).foreground, e.foreground) << "row " << e.row << " column " << column;
        EXPECT_EQ(cell(e.row, column).background, e.background) << "row " << e.row << " column " << column;
    }
    // The button bar ends where its last piece ends; the main box is blank around the options.
    EXPECT_EQ(cell(17, 27).background, 0);
    EXPECT_EQ(cell(17, 34).background, 0);
    EXPECT_EQ(rowText(16, 11, 60), std::string(60, ' '));
    EXPECT_EQ(platform::display().textForeground, 9);
    EXPECT_EQ(platform::display().textBackground, 0);
}

// Each option key in either case steps its own option and nothing else.
TEST_F(MenuTest, OptionKeysInEitherCase) {
    struct Case {
        std::string key;
        int row, column;
        std::string shown;
    };
    const Case cases[] = {
        {"m", 10, 21, "Escolta "},    {"M", 10, 21, "Escolta "}, {"e", 11, 26, "Acantilado "},
        {"E", 11, 26, "Acantilado "}, {"p", 12, 33, "Norte "},   {"P", 12, 33, "Norte "},
        {"c", 13, 22, "Acero "},      {"C", 13, 22, "Acero "},   {"u", 14, 25, "2000 "},
        {"U", 14, 25, "2000 "},
    };
    for (const Case& c : cases) {
        runMenuWith({c.key});
        EXPECT_EQ(rowText(c.row, c.column, static_cast<int>(c.shown.size())), c.shown) << "key " << c.key;
        EXPECT_TRUE(battlesPlayed.empty());
    }
}

TEST_F(MenuTest, KeysWithoutMeaningChangeNothing) {
    const platform::TextCells fresh = freshMenu(1, 2, 1, 2, 2);
    // RIGHT and F-keys arrive as NUL and a code that may be a letter ("M" for cursor right).
    for (const char* key : {"o", "n", "O", "x", "1", "SPACE", "ENTER", "UP", "DOWN", "LEFT", "RIGHT", "ESC",
                            "F1", "HOME", "DEL"}) {
        runMenuWith({key});
        EXPECT_EQ(difference(platform::textOnDisplay(), fresh), "") << "key " << key;
        EXPECT_TRUE(battlesPlayed.empty()) << key;
    }
}

// After every press of every option key the screen is exactly a fresh menu with that selection:
// no tail of a longer old value ("Reconocimiento" before "Ataque") and no lost label.
TEST_F(MenuTest, EveryStepLeavesAFreshScreenAndWrapsAround) {
    struct Option {
        std::string key;
        int count;
        int start;
        int field;  // 0 mission, 1 scenario, 2 sun, 3 hull, 4 ammo
    };
    const Option options[] = {{"m", 6, 1, 0}, {"e", 4, 2, 1}, {"p", 8, 1, 2}, {"c", 4, 2, 3}, {"u", 4, 2, 4}};
    for (platform::Language each : kLanguages) {
        language = each;
        for (const Option& o : options) {
            std::vector<std::string> keys;
            for (int press = 1; press <= o.count; ++press) {
                keys.push_back(o.key);
                runMenuWith(keys);
                const platform::TextCells shown = platform::textOnDisplay();
                int index[5] = {1, 2, 1, 2, 2};
                index[o.field] = (o.start - 1 + press) % o.count + 1;
                const platform::TextCells expected =
                    freshMenu(index[0], index[1], index[2], index[3], index[4], language);
                EXPECT_EQ(difference(shown, expected), "") << platform::languageCode(language) << ": key "
                                                           << o.key << " pressed " << press << " times";
            }
        }
    }
    language = platform::Language::Spanish;
    // Full turns bring back the defaults.
    runMenuWith({"m", "m", "m", "m", "m", "m"});
    EXPECT_EQ(rowText(10, 21, 8), "Defensa ");
    runMenuWith({"p", "p", "p", "p", "p", "p", "p", "p"});
    EXPECT_EQ(rowText(12, 33, 9), "Noroeste ");
    runMenuWith({"m", "m", "m"});
    EXPECT_EQ(rowText(10, 21, 16), "Ataque          ");
}

TEST_F(MenuTest, AcceptHandsTheChosenSettingsToTheBattle) {
    struct Case {
        std::vector<std::string> keys;
        std::string mission;
        int scenario;
        float sun, hull, ammo;
    };
    const Case cases[] = {
        {{}, "Defensa", 2, 45, 400, 800},
        {{"m", "m"}, "Reconocimiento", 2, 45, 400, 800},
        {{"m", "m", "m", "m", "m"}, "Patrullaje", 2, 45, 400, 800},
        {{"e", "e", "e"}, "Defensa", 1, 45, 400, 800},
        {{"e", "e"}, "Defensa", 4, 45, 400, 800},
        {{"p", "p", "p", "p", "p", "p", "p"}, "Defensa", 2, 360, 400, 800},  // "Oeste"
        {{"p", "p", "p"}, "Defensa", 2, 180, 400, 800},
        {{"c", "c"}, "Defensa", 2, 45, 800, 800},  // "Titanio"
        {{"c", "c", "c"}, "Defensa", 2, 45, 200, 800},
        {{"u"}, "Defensa", 2, 45, 400, 2000},
        {{"u", "u"}, "Defensa", 2, 45, 400, 5000},
        {{"u", "u", "u"}, "Defensa", 2, 45, 400, 10000},  // the first entry is the largest
    };
    // The battle gets the same settings whatever language the menu shows.
    for (const Case& c : cases) {
        for (platform::Language each : kLanguages) {
            language = each;
            std::vector<std::string> keys = c.keys;
            keys.push_back("A");
            runMenuWith(keys);
            ASSERT_EQ(battlesPlayed.size(), 1u);
            const BattleSettings& s = battlesPlayed[0];
            EXPECT_EQ(s.missionName, c.mission);
            EXPECT_EQ(s.scenarioIndex, c.scenario);
            EXPECT_EQ(s.sunBearing, c.sun);
            EXPECT_EQ(s.hullStrength, c.hull);
            EXPECT_EQ(s.ammunition, c.ammo);
            EXPECT_EQ(battleLanguage, language);
        }
    }
}

TEST_F(MenuTest, AfterABattleTheMenuIsRebuiltWithDefaults) {
    runMenuWith({"m", "e", "p", "c", "u", "a", "a"});
    ASSERT_EQ(battlesPlayed.size(), 2u);
    EXPECT_EQ(battlesPlayed[0].missionName, "Escolta");
    EXPECT_EQ(battlesPlayed[1].missionName, "Defensa");
    EXPECT_EQ(battlesPlayed[1].scenarioIndex, 2);
    EXPECT_EQ(battlesPlayed[1].sunBearing, 45);
    EXPECT_EQ(battlesPlayed[1].hullStrength, 400);
    EXPECT_EQ(battlesPlayed[1].ammunition, 800);
    // The battle left graphics mode; the menu is back on the text screen, whole.
    EXPECT_EQ(platform::display().mode, platform::ScreenMode::Text);
    const platform::TextCells shown = platform::textOnDisplay();
    const platform::TextCells fresh = freshMenu(1, 2, 1, 2, 2);
    EXPECT_EQ(difference(shown, fresh), "");
}

// The random key draws scenario, mission, sun, hull and ammunition in that order, and does not
// start a battle.
TEST_F(MenuTest, RandomKeyDrawsFiveNumbersInOrder) {
    platform::resetRandom();
    std::vector<int> expected;  // scenario, mission, sun, hull, ammo, twice over
    for (int round = 0; round < 2; ++round)
        for (int count : {4, 6, 8, 4, 4})
            expected.push_back(
                static_cast<int>(std::floor(static_cast<float>(count) * platform::randomUnit())) + 1);
    platform::resetRandom();

    for (platform::Language each : kLanguages) {
        language = each;
        platform::resetRandom();
        runMenuWith({"l"});
        EXPECT_TRUE(battlesPlayed.empty());
        const platform::TextCells shown = platform::textOnDisplay();
        EXPECT_EQ(difference(shown, freshMenu(expected[1], expected[0], expected[2], expected[3], expected[4],
                                              language)),
                  "")
            << platform::languageCode(language);
    }
    language = platform::Language::Spanish;

    platform::resetRandom();
    runMenuWith({"L", "l", "a"});
    ASSERT_EQ(battlesPlayed.size(), 1u);
    const BattleSettings& s = battlesPlayed[0];
    const char* missions[] = {"",       "Defensa",    "Escolta",   "Reconocimiento",
                              "Ataque", "Desembarco", "Patrullaje"};
    const float ammo[] = {0, 10000, 800, 2000, 5000};
    EXPECT_EQ(s.scenarioIndex, expected[5]);
    EXPECT_EQ(s.missionName, missions[expected[6]]);
    EXPECT_EQ(s.sunBearing, 45.0f * static_cast<float>(expected[7]));
    EXPECT_EQ(s.hullStrength, 200.0f * static_cast<float>(expected[8]));
    EXPECT_EQ(s.ammunition, ammo[expected[9]]);
}

TEST_F(MenuTest, LeaveShowsCreditsThenEndsOnABlankTextScreen) {
    useScript("key s\nwait 1\nwait 3\nkey x\nwait 1\n");
    EXPECT_THROW(shell::runMenu(recordBattle, {platform::Language::Spanish}), platform::ProgramExit);
    EXPECT_TRUE(battlesPlayed.empty());
    EXPECT_EQ(platform::display().mode, platform::ScreenMode::Text);
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(textRow(row), std::string(80, ' ')) << row;
    // The credits ran until their key: the key after "s" went there, not to the menu.
    EXPECT_EQ(host().polls(), 5u);
}

}  // namespace
