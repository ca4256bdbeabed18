// The three outcome screens: boxes, the keys that lead through them, scenes and sea glints.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ending/award_selection.h"
#include "ending/captured_screen.h"
#include "ending/message_box.h"
#include "ending/mission_complete.h"
#include "ending/sea_glints.h"
#include "ending/sunk_screen.h"
#include "hosts/headless/headless_host.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "platform/tone.h"
#include "support/ending_fixture.h"

namespace {

using endingtest::EndingTest;
using endingtest::expectStillWaiting;
using testsupport::pixel;

// Runs the captured, sunk and mission complete screens from key scripts and checks what they leave
// on the two pages, in the text cells and in the battle state. The three share one course: a
// message box over the last battle picture, an ESC, a closing scene, and a second ESC that returns
// to the caller. The fixture's state and settings carry the input, such as shipX and the mission
// name, and bring back the award and the glint colour. ToneWatchingHost stands in for the
// fixture's host where the picture matters at the moment a tone starts. Award selection and glint
// colours are also checked directly, without a screen.
class OutcomeScreensTest : public EndingTest {};

// The text of a row from a column on, as many characters as `expected` has.
std::string cellsAt(int row, int column, const std::string& expected) {
    const std::string text = testsupport::textRow(row);
    std::size_t byte = 0;
    // Walks column - 1 characters through UTF-8 text: a byte of the form 10xxxxxx continues a
    // character and is skipped with it. In a row starting with "¡Tu", column 3 is byte 3, since ¡
    // takes two bytes. The bounds keep byte at most at the end, where substr gives an empty string
    // and does not throw.
    for (int col = 1; col < column && byte < text.size(); ++col) {
        do ++byte;
        while (byte < text.size() && (static_cast<unsigned char>(text[byte]) & 0xC0) == 0x80);
    }
    return text.substr(byte, expected.size());
}

TEST_F(OutcomeScreensTest, MessageBoxesOverTheLastPicture) {
    struct Line {
        int row;
        int column;
        std::string text;
    };
    struct Case {
        const char* name;
        // All three screens take just the battle state, so one loop can drive them.
        std::function<void(world::BattleState&)> screen;
        int left, top, right, bottom;
        std::vector<Line> lines;
        // The row below the last line must be blank, which catches a line printed too many or one
        // that wrapped.
        int blankRowAfter;
    };
    const Case cases[] = {
        {"mission complete",
         ending::showMissionComplete,
         198,
         135,
         425,
         185,
         {{11, 31, "¡Misión Completada!"}, {12, 28, "Has recibido una medalla"}, {13, 33, "Presiona <ESC>"}},
         14},
        {"captured",
         ending::showCaptured,
         198,
         135,
         425,
         170,
         {{11, 26, "¡Tu barco ha sido capturado!"}, {12, 27, "       Presiona <ESC>"}},
         13},
        {"sunk",
         ending::showSunk,
         200,
         135,
         425,
         170,
         {{11, 28, "¡Tu barco ha sido hundido!"}, {12, 27, "      Presiona <ESC>"}},
         13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Display, mode and picture are made anew for each screen, or the box of the one before
        // would still be there.
        platform::resetDisplay();
        platform::setGraphicsMode(1, 0);
        paintBattlePicture(2);
        platform::setColour(9);  // as the help screen leaves it
        useScript("");
        expectStillWaiting([&] { c.screen(state); });

        EXPECT_EQ(platform::display().visiblePage, 0);
        // The four corners fix the frame's place and size; the pixel just left of it must still be
        // the picture.
        for (const auto& [x, y] : {std::pair{c.left, c.top}, std::pair{c.right, c.bottom},
                                   std::pair{c.left, c.bottom}, std::pair{c.right, c.top}}) {
            EXPECT_EQ(pixel(0, x, y), 12) << "corner " << x << "," << y;
        }
        EXPECT_EQ(pixel(0, c.left - 1, c.top), 2);
        EXPECT_EQ(pixel(1, c.left, c.top), 2) << "the hidden page keeps the frame";
        const auto& cells = platform::textOnDisplay();
        for (const Line& line : c.lines) {
            EXPECT_EQ(cellsAt(line.row, line.column, line.text), line.text);
            EXPECT_EQ(cellsAt(line.row, line.column - 1, " "), " ") << "nothing printed before the line";
            // Rows and columns count from 1, cells from 0. Where a line begins with spaces, this
            // cell is a printed space, and it carries the text colour as well.
            const auto& cell = cells[(line.row - 1) * platform::kTextColumns + (line.column - 1)];
            EXPECT_EQ(cell.foreground, 9) << "text in the colour the battle left";
        }
        EXPECT_EQ(testsupport::textRow(c.blankRowAfter), std::string(80, ' '));
    }
}

TEST_F(OutcomeScreensTest, WaitForEscapeDropsEveryOtherKey) {
    // The key after ESC shows that the wait stops there: a, F1 and ENTER are used up, ESC ends it,
    // and b is left for the next reader.
    useScript("key a\nkey F1\nkey ENTER\nkey ESC\nkey b\nwait 100\n");
    ending::waitForEscape();
    EXPECT_EQ(platform::readKey(), "b");
}

// Screenshots of every stage land in the build tree, to be looked at after a run.
std::string shotPath(const std::string& name) {
    const std::filesystem::path dir = testsupport::binaryPath("ending-shots");
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

TEST_F(OutcomeScreensTest, EachEndingWaitsForEscapeTwice) {
    // What to look for while a screen waits. The text is compared from column 1, so its leading
    // spaces also fix the column.
    struct Stage {
        int visiblePage;
        int x, y, colour;  // a pixel on display
        int row;           // a text row on display, and its start
        std::string text;
    };
    struct Case {
        const char* name;
        std::function<void(world::BattleState&)> screen;
        Stage box, closing;
    };
    const Case cases[] = {
        {"captured",
         ending::showCaptured,
         {0, 198, 135, 12, 11, "                         ¡Tu barco"},
         {1, 10, 10, 4, 11, std::string(80, ' ')}},
        {"sunk",
         ending::showSunk,
         {0, 200, 135, 12, 11, "                           ¡Tu barco"},
         {0, 10, 10, 8, 11, "                           ¡Tu barco"}},  // painted over, still the page's text
        {"mission complete",
         ending::showMissionComplete,
         {0, 198, 135, 12, 13, "                                Presiona"},
         {0, 0, 80, 14, 1, "    Alas de Plata"}},
    };
    for (const Case& c : cases) {
        // The number of ESC keys picks the stage: none leaves the screen at its box, one at the
        // closing scene, and two let it return.
        for (int escapes = 0; escapes <= 2; ++escapes) {
            SCOPED_TRACE(testing::Message() << c.name << " after " << escapes << " ESC");
            platform::resetDisplay();
            platform::setGraphicsMode(1, 0);
            paintBattlePicture(2);
            platform::setColour(7);
            std::string script;
            for (int i = 0; i < escapes; ++i) script += "key ESC\n";
            std::string shot = std::string(c.name) + "-" + std::to_string(escapes) + ".png";
            // The case names hold spaces, so "mission complete" without an ESC becomes
            // mission-complete-0.png.
            std::replace(shot.begin(), shot.end(), ' ', '-');
            useScript(script + "wait 2000\nshot " + shotPath(shot) + "\n");
            // With both keys given the call is made directly and has to come back by itself; there
            // is no waiting stage to look at.
            if (escapes == 2) {
                c.screen(state);  // back to the battle's exit
                continue;
            }
            expectStillWaiting([&] { c.screen(state); });
            const Stage& stage = escapes == 0 ? c.box : c.closing;
            const platform::Display& d = platform::display();
            // The captured scene ends up on page 1, the other two on page 0, so the pixel is read
            // from whichever page is on display.
            EXPECT_EQ(d.visiblePage, stage.visiblePage);
            EXPECT_EQ(pixel(d.visiblePage, stage.x, stage.y), stage.colour);
            EXPECT_EQ(testsupport::textRow(stage.row).substr(0, stage.text.size()), stage.text);
        }
    }
}

TEST_F(OutcomeScreensTest, CapturedScene) {
    paintBattlePicture(2);
    // The second ESC only ends the wait. The scene stays on the page, so it can be examined after
    // the return.
    useScript("key ESC\nkey ESC\nwait 100\n");
    ending::showCaptured(state);

    struct Spot {
        const char* what;
        int x, y, colour;
    };
    // The captor is black and lies over the sun and the sky, so the points beside it matter as
    // much as those on it: they show that its fill did not spill.
    const Spot spots[] = {
        {"red sky", 10, 10, 4},
        {"red sky by the sun", 320, 140, 4},
        {"yellow sun", 320, 170, 14},
        {"yellow sun, left of the captor", 300, 170, 14},
        {"our hull", 220, 195, 7},
        {"our bow", 185, 187, 7},
        {"white deckhouse", 250, 150, 15},
        {"black mast", 230, 145, 0},
        {"red pennant", 238, 132, 12},
        {"captor's hull, filled", 400, 190, 0},
        {"captor's hull, by the stern", 470, 195, 0},
        {"captor's deckhouse", 340, 170, 0},
        {"captor's mast", 345, 150, 0},
        {"captor's yard", 340, 164, 0},
        {"captor's flag", 352, 147, 12},
        {"sky beyond the bow", 490, 190, 4},
    };
    for (const Spot& spot : spots) {
        EXPECT_EQ(pixel(1, spot.x, spot.y), spot.colour) << spot.what;
    }
    // Glints fall where they will, so the sea is sampled at every seventh column and only the set
    // of colours is checked. 6, 1, 4 and 14 come from the captured rules; 0 is a starting colour
    // carried on where no rule applies.
    int sea = 0;
    int other = 0;
    for (int x = 0; x < 640; x += 7) {
        const int c = pixel(1, x, 300);
        (c == 6 || c == 1 || c == 4 || c == 14 || c == 0 ? sea : other)++;
    }
    EXPECT_EQ(other, 0) << "the sea holds only brown and the glint colours";
}

TEST_F(OutcomeScreensTest, SunkScene) {
    paintBattlePicture(2);
    useScript("key ESC\nkey ESC\nwait 100\n");
    ending::showSunk(state);
    EXPECT_EQ(platform::display().activePage, 0);
    EXPECT_EQ(platform::display().visiblePage, 0);
    // Twenty tones of two ticks, two of them queued ahead: the last explosion waits for the 18th.
    EXPECT_NEAR(host().now(), 18 * 2 / platform::kTicksPerSecond, 1e-9);

    struct Spot {
        const char* what;
        int x, y, colour;
    };
    // The points at column 430 pin down the edge of the sea: row 198 is still sky and row 200 is
    // water.
    const Spot spots[] = {
        {"grey sky", 10, 10, 8},
        {"sky over the box", 300, 150, 8},
        {"bow", 205, 195, 7},
        {"porthole", 215, 189, 0},
        {"above the bow's slant", 240, 180, 8},
        {"stern", 275, 197, 7},
        {"deckhouse", 290, 180, 15},
        {"top of the spar", 320, 140, 6},
        {"first boat", 400, 198, 0},
        {"second boat", 460, 198, 0},
        {"between the boats, still sky", 430, 198, 8},
        {"sea", 430, 200, 1},
    };
    for (const Spot& spot : spots) {
        EXPECT_EQ(pixel(0, spot.x, spot.y), spot.colour) << spot.what;
    }
}

TEST_F(OutcomeScreensTest, SunkExplosionsFollowTheShip) {
    // Off the screen they are clipped; the screen still runs through to the scene.
    paintBattlePicture(2);
    // The screen is 640 wide, so explosions near this position lie wholly to the right of it.
    state.shipX = 2000;
    useScript("key ESC\nkey ESC\nwait 100\n");
    ending::showSunk(state);
    EXPECT_EQ(pixel(0, 10, 10), 8);
}

// Looks at the page on display whenever a tone starts: each explosion is on screen just then.
class ToneWatchingHost : public hosts::HeadlessHost {
public:
    // The limits start inside out, so the first pixel found sets all four through min and max.
    // While pixels is 0 they mean nothing and must not be read.
    struct Extent {
        int pixels = 0;
        int left = 640, right = -1, top = 350, bottom = -1;
    };
    struct Tone {
        float frequency;
        double seconds;
        Extent yellow, red;  // the inner and the outer arch
    };
    using HeadlessHost::HeadlessHost;
    // Replaces the base method without calling it: the tone is only recorded, together with the
    // picture at that moment.
    void startTone(float frequency, double seconds) override {
        Tone tone{frequency, seconds, {}, {}};
        // Below the message box, which has a light-red outline of its own.
        for (int y = 180; y < 350; ++y) {
            for (int x = 0; x < 640; ++x) {
                const int c = pixel(0, x, y);
                // Yellow and light red pick the arch to extend; other colours give null and are
                // passed over. This relies on the battle picture having neither colour below row
                // 180.
                Extent* e = c == 14 ? &tone.yellow : c == 12 ? &tone.red : nullptr;
                if (!e) continue;
                ++e->pixels;
                e->left = std::min(e->left, x);
                e->right = std::max(e->right, x);
                e->top = std::min(e->top, y);
                e->bottom = std::max(e->bottom, y);
            }
        }
        tones.push_back(tone);
    }
    std::vector<Tone> tones;
};

TEST_F(OutcomeScreensTest, SunkExplosionsRiseFromTheShipOneAtATime) {
    struct Case {
        float shipX;
        // The points run from shipX - 40 to shipX + 39, for example 280 to 359 for a ship at 320.
        int firstCentre, lastCentre;  // where the 80 possible explosion points lie; none when off screen
    };
    const Case cases[] = {{320, 280, 359}, {100, 60, 139}, {2000, -1, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "shipX " << c.shipX);
        platform::resetPlatform();
        platform::setGraphicsMode(1, 0);
        paintBattlePicture(2);
        // The state is shared by the cases, so the position is set before each run.
        state.shipX = c.shipX;
        ToneWatchingHost watcher(hosts::parseScript("key ESC\nkey ESC\nwait 100\n"));
        platform::installHost(&watcher);
        ending::showSunk(state);
        // The watcher is destroyed at the end of this pass, so the fixture's host goes back in
        // first. It also has to happen before the ASSERT below, which may leave the test at once.
        platform::installHost(&host());

        // One tone goes with one explosion, so the count stands for both.
        ASSERT_EQ(watcher.tones.size(), 20u);
        for (const ToneWatchingHost::Tone& tone : watcher.tones) {
            EXPECT_EQ(tone.frequency, 30000);
            EXPECT_DOUBLE_EQ(tone.seconds, 2 / platform::kTicksPerSecond);
            // A negative centre marks a ship off the screen: the tones are still played, but no
            // arch may show.
            if (c.firstCentre < 0) {
                EXPECT_EQ(tone.yellow.pixels + tone.red.pixels, 0) << "clipped whole";
                continue;
            }
            // Tall narrow arches standing on row 240: the inner one 20 high, the outer 30; the
            // arches of the explosion before are black again, so only one pair shows.
            const int centre = (tone.yellow.left + tone.yellow.right) / 2;
            EXPECT_GE(centre, c.firstCentre);
            EXPECT_LE(centre, c.lastCentre);
            // The narrow limits also prove that the old arches are gone: with explosions at 290
            // and 320 both showing, the yellow would span at least 30.
            EXPECT_LE(tone.yellow.right - tone.yellow.left, 12);
            EXPECT_LE(tone.red.right - tone.red.left, 18);
            EXPECT_GE(tone.red.right - tone.red.left, 14);
            EXPECT_NEAR((tone.red.left + tone.red.right) / 2, centre, 1);
            // The tops follow from the base row: 240 - 20 = 220 for the inner arch and 240 - 30 =
            // 210 for the outer.
            EXPECT_EQ(tone.yellow.top, 220);
            EXPECT_EQ(tone.red.top, 210);
            EXPECT_NEAR(tone.yellow.bottom, 240, 1);
            EXPECT_NEAR(tone.red.bottom, 240, 1);
        }
    }
}

TEST_F(OutcomeScreensTest, MissionCompleteCeremonyForEveryMissionType) {
    struct Case {
        const char* mission;
        float medal, grade;
        int row, column;
        std::string name;
    };
    // Follows the whole chain: the mission name selects medal and grade, these go into the state,
    // and the ceremony prints the name that belongs to them. "Ataque" gives 2 and 2, and so the
    // naval cross with two bands at row 2, column 1.
    const Case cases[] = {
        {"Patrullaje", 1, 1, 1, 5, "Alas de Plata de la Aviación Naval"},
        {"Ataque", 2, 2, 2, 1, "Cruz Naval de Guerra, con dos bandas"},
        {"Desembarco", 2, 1, 2, 1, "Cruz Naval de Guerra"},
        {"Defensa", 3, 2, 1, 5, "Cruz de la Infantería de Marina, con una banda"},
        {"Escolta", 3, 1, 1, 5, "Cruz de la Infantería de Marina"},
        {"Reconocimiento", 1, 2, 1, 5, "Alas de Plata de la Aviación Naval, con una banda"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mission);
        platform::resetDisplay();
        platform::setGraphicsMode(1, 0);
        paintBattlePicture(2);
        platform::setColour(7);
        // The mission type is not an argument; the screen finds it through the battle's settings.
        settings.missionName = c.mission;
        // Cleared so that an award left by the case before cannot pass for this one's.
        state.awardMedal = state.awardGrade = 0;
        useScript("key ESC\nkey ESC\nwait 100\n");
        ending::showMissionComplete(state);
        EXPECT_EQ(state.awardMedal, c.medal);
        EXPECT_EQ(state.awardGrade, c.grade);
        EXPECT_EQ(cellsAt(c.row, c.column, c.name), c.name);
        EXPECT_EQ(platform::display().activePage, 1);
        EXPECT_EQ(platform::display().visiblePage, 0);
    }
}

TEST(AwardSelectionTest, EveryMissionTypeAndCase) {
    struct Case {
        const char* mission;
        float medal, grade;
    };
    // Upper and lower case count as the same, but the name must otherwise match whole: a trailing
    // space is enough to miss. A name that matches nothing gives medal 0 and grade 0, not an
    // error.
    const Case cases[] = {
        {"Patrullaje", 1, 1},  {"PATRULLAJE", 1, 1}, {"patrullaje", 1, 1}, {"Ataque", 2, 2},
        {"Desembarco", 2, 1},  {"Defensa", 3, 2},    {"Escolta", 3, 1},    {"Reconocimiento", 1, 2},
        {"Patrullaje ", 0, 0}, {"", 0, 0},           {"Asalto", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mission);
        const ending::Award award = ending::selectAward(c.mission);
        EXPECT_EQ(award.medal, c.medal);
        EXPECT_EQ(award.grade, c.grade);
    }
}

TEST(SeaGlintTest, ColourRules) {
    using ending::GlintRules;
    struct Case {
        GlintRules rules;
        int x, y, previous, expected;
    };
    // Rules that hold together override one another. Captured: 2 gives 1, 3 gives 4, 7 gives 6,
    // and 5 within the band gives 14, the later winning. So 42, a multiple of 2, 3 and 7, gives 6,
    // and 350 gives 14 at row 230 but 6 at row 260. Where none holds, as for 25 at row 300, the
    // previous colour comes back unchanged.
    const Case cases[] = {
        // Sunk: 350 is a multiple of 2, 5 and 7, inside the bright band above row 250.
        {GlintRules::Sunk, 350, 230, 0, 4},
        {GlintRules::Sunk, 350, 260, 0, 9},
        {GlintRules::Sunk, 350, 210, 0, 4},
        {GlintRules::Sunk, 350, 250, 0, 9},  // the band stops short of 250
        {GlintRules::Sunk, 14, 210, 0, 7},   // grey needs rows above 220
        {GlintRules::Sunk, 14, 220, 0, 9},
        {GlintRules::Sunk, 21, 300, 5, 1},   // a multiple of 3 and 7, but low: blue
        {GlintRules::Sunk, 6, 300, 0, 1},    // 3 overrides 2
        {GlintRules::Sunk, 200, 210, 0, 9},  // 200 is outside the band
        {GlintRules::Sunk, 380, 210, 0, 9},  // so is 380
        {GlintRules::Sunk, 205, 210, 3, 4},
        {GlintRules::Sunk, 11, 210, 0, 0},  // the first bar keeps colour 0
        {GlintRules::Sunk, 11, 210, 7, 7},  // later bars carry the last colour
        // Captured.
        {GlintRules::Captured, 350, 230, 0, 14},
        {GlintRules::Captured, 350, 260, 0, 6},  // 7 holds at any row here
        {GlintRules::Captured, 2, 300, 0, 1},
        {GlintRules::Captured, 3, 300, 0, 4},
        {GlintRules::Captured, 6, 300, 0, 4},
        {GlintRules::Captured, 7, 300, 0, 6},
        {GlintRules::Captured, 42, 300, 0, 6},
        {GlintRules::Captured, 10, 210, 0, 1},  // a multiple of 5 left of the band
        {GlintRules::Captured, 205, 249, 1, 14},
        {GlintRules::Captured, 205, 249, 1, 14},
        {GlintRules::Captured, 25, 300, 9, 9},
        {GlintRules::Captured, 0, 300, 9, 6},
        {GlintRules::Captured, 639, 300, 9, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.rules == GlintRules::Sunk ? "sunk" : "captured") << " x " << c.x
                                        << " y " << c.y << " previous " << c.previous);
        EXPECT_EQ(ending::glintColour(c.rules, c.x, c.y, c.previous), c.expected);
    }
}

TEST_F(OutcomeScreensTest, GlintBarsAreOnePixelHighAndColourCarriesInTheState) {
    platform::setGraphicsMode(1, 1);
    paintBattlePicture(2);
    platform::setGraphicsMode(1, 1);
    // The previous colour handed to the first bar; from then on the state carries it from bar to
    // bar.
    state.glintColor = 0;
    // Three keys are read and each gives one bar; the wait goes on after x and y and ends with
    // ESC.
    useScript("key x\nkey y\nkey ESC\nwait 100\n");
    ending::animateSeaGlints(state, ending::GlintRules::Sunk);
    int barPixels = 0;
    for (int y = 0; y < 350; ++y) {
        for (int x = 0; x < 640; ++x) {
            // The picture is all colour 2, so any other colour belongs to a bar. The sea, and with
            // it the bars, begins at row 200.
            if (pixel(1, x, y) != 2) {
                EXPECT_GE(y, 200) << "a bar above the sea at " << x;
                ++barPixels;
            }
        }
    }
    // Three bars of up to 41 pixels each (clipped at the right edge, and bars of colour 2 never drawn).
    EXPECT_LE(barPixels, 3 * 41);
    // The colour is kept as a float, so a round trip through int shows that it is still a whole
    // number.
    EXPECT_EQ(static_cast<float>(static_cast<int>(state.glintColor)), state.glintColor);
}

}  // namespace
