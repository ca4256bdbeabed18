// Every text of the game in every language fits the place the screens print it in, in glyphs
// the font has, and each menu label shows the key letter that works on its row.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "battle/help_screen.h"
#include "battle/pause_screen.h"
#include "ending/award_ceremony.h"
#include "ending/message_box.h"
#include "platform/cp437.h"
#include "platform/game_texts.h"
#include "platform/glyphs.h"
#include "platform/screen.h"
#include "shell/credits_screen.h"
#include "shell/menu.h"

namespace {

using platform::GameTexts;
using platform::Language;

constexpr Language kLanguages[] = {Language::Spanish, Language::English};

int cells(std::string_view utf8) { return static_cast<int>(platform::utf8ToCp437(utf8).size()); }

// A text at (row, column) and the columns it may take: from `first` to `last`. A text in a box
// drawn in pixels gets the columns whose cells lie wholly inside the outline.
struct Place {
    std::string what;
    std::string text;
    int row, column;
    int first, last;
    int topRow = 0, bottomRow = 0;  // rows allowed; 0: any row
};

Place inBox(std::string what, std::string_view text, int row, int column, float x1, float y1, float x2,
            float y2) {
    const float left = std::min(x1, x2), right = std::max(x1, x2);
    const float top = std::min(y1, y2), bottom = std::max(y1, y2);
    Place place{std::move(what), std::string(text), row, column, 0, 0};
    // Column c covers pixels 8(c - 1) to 8c - 1, row r pixels 14(r - 1) to 14r - 1.
    place.first = static_cast<int>(std::floor(left / 8)) + 2;
    place.last = static_cast<int>(std::ceil((right + 1) / 8)) - 1;
    place.topRow = static_cast<int>(std::floor(top / 14)) + 2;
    place.bottomRow = static_cast<int>(std::ceil((bottom + 1) / 14)) - 1;
    return place;
}

std::vector<Place> placesOf(const GameTexts& t) {
    std::vector<Place> places;
    const int columns = platform::kTextColumns;

    // The menu: title box, banner, hint, buttons; the last three inside the main box.
    auto inside = [](const shell::TextFrame& frame) {
        return std::pair{frame.column + 1, frame.column + frame.inner};
    };
    const auto [titleFirst, titleLast] = inside(shell::kTitleFrame);
    const auto [mainFirst, mainLast] = inside(shell::kMainFrame);
    places.push_back({"menu title", std::string(t.menuTitle), shell::kTitleRow, shell::kTitleColumn,
                      titleFirst, titleLast});
    places.push_back({"banner", std::string(t.banner), shell::kBannerRow, columns + 1 - cells(t.banner),
                      columns - 23, columns});
    places.push_back({"hint", std::string(t.hint), shell::kHintRow, shell::kHintColumn, mainFirst, mainLast});
    const std::string accept = " " + std::string(t.acceptButton.before) + std::string(t.acceptButton.key) +
                               std::string(t.acceptButton.after);
    const std::string leave = " " + std::string(t.leaveButton.before) + std::string(t.leaveButton.key) +
                              std::string(t.leaveButton.after);
    const std::string random = " " + std::string(t.randomButton.before) + std::string(t.randomButton.key) +
                               std::string(t.randomButton.after);
    // A button ends a blank short of the next, so the two never run together.
    places.push_back({"accept button", accept, shell::kButtonRow, shell::kAcceptColumn, mainFirst,
                      shell::kLeaveColumn - 2});
    places.push_back(
        {"leave button", leave, shell::kButtonRow, shell::kLeaveColumn, mainFirst, shell::kRandomColumn - 2});
    places.push_back({"random button", random, shell::kButtonRow, shell::kRandomColumn, mainFirst, mainLast});

    // The help screen: everything inside the frame.
    const int helpFirst = battle::kHelpFrameColumn + 1,
              helpLast = battle::kHelpFrameColumn + battle::kHelpFrameInner;
    places.push_back({"help title", std::string(t.helpTitle), battle::kHelpTitleRow, battle::kHelpTitleColumn,
                      helpFirst, helpLast});
    for (std::size_t i = 0; i < t.helpKeys.size(); ++i)
        places.push_back({"help line " + std::to_string(i + 1), std::string(t.helpKeys[i]),
                          battle::kHelpKeysRow + static_cast<int>(i), battle::kHelpKeysColumn, helpFirst,
                          helpLast});
    places.push_back({"help closing line", std::string(t.helpClose), battle::kHelpCloseRow,
                      battle::kHelpTitleColumn, helpFirst, helpLast});

    const battle::PauseBox& p = battle::kPauseBox;
    places.push_back(
        inBox("pause", t.pause, battle::kPauseRow, battle::kPauseColumn, p.x1, p.y1, p.x2, p.y2));

    auto boxLines = [&](const char* what, const ending::MessageBox& box,
                        std::span<const std::string_view> lines) {
        ASSERT_EQ(static_cast<int>(lines.size()), box.lineCount) << what;
        for (std::size_t i = 0; i < lines.size(); ++i)
            places.push_back(inBox(std::string(what) + " line " + std::to_string(i + 1), lines[i],
                                   box.lines[i].row, box.lines[i].column, box.x1, box.y1, box.x2, box.y2));
    };
    boxLines("mission complete", ending::kMissionCompleteBox, t.missionCompleteLines);
    boxLines("captured", ending::kCapturedBox, t.capturedLines);
    boxLines("sunk", ending::kSunkBox, t.sunkLines);

    // The ceremony's name stands above the yellow lines (row 6 reaches them); a naval cross's
    // a row lower, from the first column.
    for (int family = 1; family <= 5; ++family) {
        for (int grade = 1; grade <= 3; ++grade) {
            const std::string_view name =
                family == 4 ? t.orderName
                            : t.awardNames[static_cast<std::size_t>(family)][static_cast<std::size_t>(grade)];
            if (name.empty()) continue;
            const int column = family == 2 ? 1 : ending::kAwardNameColumn;
            const int row = family == 2 ? ending::kAwardNameRow + 1 : ending::kAwardNameRow;
            places.push_back({"award " + std::to_string(family) + "/" + std::to_string(grade),
                              std::string(name), row, column, column, columns});
        }
    }

    // The error screens' last line goes under the report, whatever its row, from the first column.
    places.push_back({"error end prompt", std::string(t.endPrompt), 1, 1, 1, columns});
    places.push_back({"error restart prompt", std::string(t.restartPrompt), 1, 1, 1, columns});
    places.push_back({"searched folders", std::string(t.searchedFolders), 2, 1, 1, columns});
    for (const shell::CreditsLine& line : shell::kCreditsLines)
        places.push_back({"credits row " + std::to_string(line.row), std::string(t.*line.text), line.row,
                          line.column, line.column, columns});
    return places;
}

TEST(GameTexts, EveryTextFitsItsPlaceInEveryLanguage) {
    for (Language language : kLanguages) {
        const GameTexts& texts = platform::gameTexts(language);
        for (const Place& place : placesOf(texts)) {
            SCOPED_TRACE(std::string(platform::languageCode(language)) + " " + place.what + ": \"" +
                         std::string(place.text) + "\"");
            EXPECT_FALSE(place.text.empty());
            const int end = place.column + cells(place.text) - 1;
            EXPECT_GE(place.column, place.first);
            EXPECT_LE(end, place.last);
            if (place.topRow != 0) {
                EXPECT_GE(place.row, place.topRow);
                EXPECT_LE(place.row, place.bottomRow);
            }
        }
    }
}

// An option's value starts where its label ends. A key blanks a fixed stretch from column 25
// before the new value is printed, so every value must end inside that stretch (no tail of a
// longer old value survives) and reach at least to the column before it (no head survives).
TEST(GameTexts, EveryMenuValueIsWipedWhenItsKeyStepsIt) {
    for (Language language : kLanguages) {
        const GameTexts& t = platform::gameTexts(language);
        struct Row {
            const platform::MenuLabel& label;
            std::span<const std::string_view> values;
        };
        const Row rows[] = {{t.missionLabel, t.missionNames},
                            {t.scenarioLabel, t.scenarioNames},
                            {t.sunLabel, t.sunNames},
                            {t.hullLabel, t.hullNames},
                            {t.ammoLabel, t.ammoNames}};
        for (std::size_t i = 0; i < std::size(rows); ++i) {
            const shell::SteppedOption& option = shell::kSteppedOptions[i];
            const int labelCells =
                cells(rows[i].label.before) + cells(rows[i].label.key) + cells(rows[i].label.after);
            const int start = shell::kOptionColumn + labelCells;
            const int wipedTo =
                shell::kBlankColumn + std::min(option.blankWidth, shell::kRandomBlankWidth) - 1;
            ASSERT_EQ(static_cast<int>(rows[i].values.size()), option.count);
            for (std::string_view value : rows[i].values) {
                SCOPED_TRACE(std::string(platform::languageCode(language)) + " row " +
                             std::to_string(option.row) + ": \"" + std::string(value) + "\"");
                const int end = start + cells(value) - 1;
                EXPECT_LE(end, wipedTo);
                if (start < shell::kBlankColumn) {
                    EXPECT_GE(end, shell::kBlankColumn - 1);
                }
            }
        }
    }
}

// The keys are the same letters in every language; each label shows its own as one letter
// of the word, and the Spanish loads are numbers in every table.
TEST(GameTexts, EachMenuLabelHighlightsTheLetterOfItsKey) {
    for (Language language : kLanguages) {
        const GameTexts& t = platform::gameTexts(language);
        struct Label {
            const platform::MenuLabel& label;
            char key;
        };
        const Label labels[] = {{t.missionLabel, 'm'}, {t.scenarioLabel, 'e'}, {t.sunLabel, 'p'},
                                {t.hullLabel, 'c'},    {t.ammoLabel, 'u'},     {t.acceptButton, 'a'},
                                {t.leaveButton, 's'},  {t.randomButton, 'l'}};
        for (const Label& l : labels) {
            SCOPED_TRACE(std::string(platform::languageCode(language)) + " key " + l.key);
            ASSERT_EQ(l.label.key.size(), 1u);
            EXPECT_EQ(l.label.key[0] | 0x20, l.key);
            // A letter of a word: the letters either side of it are letters too, or it ends the word.
            EXPECT_TRUE(l.label.before.empty() ||
                        std::isalpha(static_cast<unsigned char>(l.label.before.back())) ||
                        l.label.before.back() == ' ');
            EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(l.label.after.front())));
        }
        EXPECT_EQ(t.ammoNames, platform::gameTexts(Language::Spanish).ammoNames);
    }
}

// Every character prints as a glyph of the font: none falls back to "?", and none is one of the
// codes whose glyph is blank.
TEST(GameTexts, EveryCharacterHasAGlyph) {
    auto blank = [](std::uint8_t code) {
        const platform::Glyph& g = platform::kGlyphs[code];
        return std::all_of(g.begin(), g.end(), [](std::uint8_t row) { return row == 0; });
    };
    for (Language language : kLanguages) {
        const GameTexts& t = platform::gameTexts(language);
        const std::vector<Place> places = placesOf(t);
        std::vector<std::string_view> all;
        for (const Place& place : places) all.push_back(place.text);
        for (const auto& names :
             {std::span<const std::string_view>(t.missionNames),
              std::span<const std::string_view>(t.scenarioNames),
              std::span<const std::string_view>(t.sunNames), std::span<const std::string_view>(t.hullNames)})
            all.insert(all.end(), names.begin(), names.end());
        for (const platform::MenuLabel* l :
             {&t.missionLabel, &t.scenarioLabel, &t.sunLabel, &t.hullLabel, &t.ammoLabel})
            all.insert(all.end(), {l->before, l->key, l->after});
        for (std::string_view text : all) {
            const std::string cp437 = platform::utf8ToCp437(text);
            for (char ch : cp437) {
                const auto code = static_cast<std::uint8_t>(ch);
                EXPECT_NE(code, '?') << platform::languageCode(language) << " \"" << text << "\"";
                if (code != ' ') {
                    EXPECT_FALSE(blank(code)) << platform::languageCode(language) << " \"" << text << "\"";
                }
            }
        }
    }
}

// Codes in either letter case, the same in the settings, --lang and the script's `lang`.
TEST(GameTexts, LanguagesAreChosenByTheirCodes) {
    EXPECT_EQ(platform::languageFromCode("es"), Language::Spanish);
    EXPECT_EQ(platform::languageFromCode("en"), Language::English);
    EXPECT_EQ(platform::languageFromCode("EN"), Language::English);
    EXPECT_EQ(platform::languageFromCode("eS"), Language::Spanish);
    for (const char* bad : {"", "english", "fr", "e", "en ", "\xc3\x89s"})
        EXPECT_EQ(platform::languageFromCode(bad), std::nullopt) << bad;
    for (Language language : kLanguages)
        EXPECT_EQ(platform::languageFromCode(platform::languageCode(language)), language);
}

}  // namespace
