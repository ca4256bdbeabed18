#pragma once
// Every word the game shows, in each of its languages. Spanish is the game as it always was;
// English is a translation written for the same rows, columns and boxes. Texts are UTF-8 and
// print in code page 437 (platform/cp437.h), as every text of the game does.
#include <array>
#include <optional>
#include <string_view>

namespace platform {

enum class Language { Spanish, English };

// "es" or "en"; nothing for any other code.
std::optional<Language> languageFromCode(std::string_view code);
// The code a language is chosen by on a command line, in a settings file or a script.
std::string_view languageCode(Language language);

// A menu label in three pieces: letters before the key letter, the key letter, the rest.
struct MenuLabel {
    std::string_view before;
    std::string_view key;
    std::string_view after;
};

struct GameTexts {
    // The mission-setup menu. The key letters are the same in every language (m, e, p, c, u,
    // a, s, l): each label shows its own.
    std::string_view menuTitle;
    std::string_view banner;  // ends in the last column of row 23
    MenuLabel missionLabel, scenarioLabel, sunLabel, hullLabel, ammoLabel;
    MenuLabel acceptButton, leaveButton, randomButton;  // each with its blank behind it
    std::string_view hint;
    std::array<std::string_view, 6> missionNames;
    std::array<std::string_view, 4> scenarioNames;
    std::array<std::string_view, 8> sunNames;
    std::array<std::string_view, 4> hullNames;
    std::array<std::string_view, 4> ammoNames;  // read as numbers too: the same in every language

    // The help screen: its title, the nine key lines (rows 8 to 16), the closing line.
    std::string_view helpTitle;
    std::array<std::string_view, 9> helpKeys;
    std::string_view helpClose;

    std::string_view pause;

    // The outcome boxes, one line a row; blanks in front centre a line in its box.
    std::array<std::string_view, 3> missionCompleteLines;
    std::array<std::string_view, 2> capturedLines;
    std::array<std::string_view, 2> sunkLines;

    // The ceremony: [family][grade] for the five families, grades 1 to 3 (index 0 unused).
    // The order's name stands for every grade.
    std::array<std::array<std::string_view, 4>, 6> awardNames;
    std::string_view orderName;

    // The credits.
    std::string_view creditsTitle, creditsRole, creditsAuthor, creditsMaker;

    // Under a run-time error's report, from the first column: the window ends on a key, the
    // page starts the game again.
    std::string_view endPrompt, restartPrompt;
    // Heads the report's second line when no folder held the data files; the folders follow.
    std::string_view searchedFolders;
};

const GameTexts& gameTexts(Language language);

}  // namespace platform
