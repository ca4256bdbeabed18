#include "shell/menu.h"

#include <cmath>
#include <cstdlib>
#include <string_view>

#include "platform/cp437.h"
#include "platform/errors.h"
#include "platform/game_texts.h"
#include "platform/keyboard.h"
#include "platform/random.h"
#include "platform/screen.h"
#include "shell/credits_screen.h"

namespace shell {

namespace {

template <std::size_t N, std::size_t M>
void fillTable(std::array<std::string, N>& table, const std::array<std::string_view, M>& texts) {
    static_assert(N == M + 1);
    for (std::size_t i = 1; i < N; ++i) table[i] = std::string(texts[i - 1]);
}

void printAt(int row, int column, std::string_view text) {
    platform::locate(row, column);
    platform::printText(text);
}

std::string repeated(std::string_view piece, int count) {
    std::string result;
    for (int i = 0; i < count; ++i) result += piece;
    return result;
}

void drawFrame(const TextFrame& frame) {
    printAt(frame.top, frame.column, "╔" + repeated("═", frame.inner) + "╗");
    for (int row = frame.top + 1; row < frame.bottom; ++row)
        printAt(row, frame.column, "║" + std::string(static_cast<std::size_t>(frame.inner), ' ') + "║");
    printAt(frame.bottom, frame.column, "╚" + repeated("═", frame.inner) + "╝");
}

// An option row: hot key in 12, the rest of the label in 15, the value in 14.
void drawOption(int row, const platform::MenuLabel& label, std::string_view value) {
    platform::locate(row, kOptionColumn);
    if (!label.before.empty()) {
        platform::setColour(15, 0);
        platform::printText(label.before);
    }
    platform::setColour(12, 0);
    platform::printText(label.key);
    platform::setColour(15, 0);
    platform::printText(label.after);
    platform::setColour(14, 0);
    platform::printText(value);
}

// A button on background 3: a blank, the hot key in 1, the rest in 15.
void drawButton(int column, const platform::MenuLabel& label) {
    platform::locate(kButtonRow, column);
    platform::setColour(15, 3);
    platform::printText(" ");
    platform::printText(label.before);
    platform::setColour(1, 3);
    platform::printText(label.key);
    platform::setColour(15, 3);
    platform::printText(label.after);
}

void blankValue(int row, int width) {
    platform::setColour(9, 0);
    printAt(row, kBlankColumn, std::string(static_cast<std::size_t>(width), ' '));
}

int nextIndex(int index, int count) { return index == count ? 1 : index + 1; }

const SteppedOption* steppedOption(const std::string& key) {
    if (key.size() != 1) return nullptr;
    for (const SteppedOption& option : kSteppedOptions) {
        if (option.key == key[0]) return &option;
    }
    return nullptr;
}

int randomIndex(int count) {
    return static_cast<int>(std::floor(static_cast<float>(count) * platform::randomUnit())) + 1;
}

std::string foldToLowerCase(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

}  // namespace

void buildMenuScreen(MenuState& menu) {
    const platform::GameTexts& texts = platform::gameTexts(menu.language);
    platform::setTextMode();
    platform::setColour(9, 0);
    platform::clearScreen();

    // Each row is a full 80 columns, so the line end after it moves down by one row only.
    platform::locate(1, 1);
    const std::string shade = repeated("░", platform::kTextColumns);
    for (int row = 1; row <= kBannerRow; ++row) platform::printText(shade, true);
    // The banner ends in the last column, whatever its length.
    const int bannerLength = static_cast<int>(platform::utf8ToCp437(texts.banner).size());
    printAt(kBannerRow, platform::kTextColumns + 1 - bannerLength, texts.banner);

    platform::setColour(15, 0);
    drawFrame(kTitleFrame);
    platform::setColour(7, 0);
    printAt(kTitleRow, kTitleColumn, texts.menuTitle);
    platform::setColour(11, 0);
    drawFrame(kMainFrame);

    menu.missionIndex = 1;
    menu.scenarioIndex = 2;
    menu.sunIndex = 1;
    menu.hullIndex = 2;
    menu.ammoIndex = 2;
    fillTable(menu.missionNames, texts.missionNames);
    fillTable(menu.scenarioNames, texts.scenarioNames);
    fillTable(menu.sunNames, texts.sunNames);
    fillTable(menu.hullNames, texts.hullNames);
    fillTable(menu.ammoNames, texts.ammoNames);

    drawMenuOptions(menu);
}

void drawMenuOptions(const MenuState& menu) {
    const platform::GameTexts& texts = platform::gameTexts(menu.language);
    drawOption(10, texts.missionLabel, menu.missionNames[menu.missionIndex]);
    drawOption(11, texts.scenarioLabel, menu.scenarioNames[menu.scenarioIndex]);
    drawOption(12, texts.sunLabel, menu.sunNames[menu.sunIndex]);
    drawOption(13, texts.hullLabel, menu.hullNames[menu.hullIndex]);
    drawOption(14, texts.ammoLabel, menu.ammoNames[menu.ammoIndex]);
    drawButton(kAcceptColumn, texts.acceptButton);
    drawButton(kLeaveColumn, texts.leaveButton);
    drawButton(kRandomColumn, texts.randomButton);
    platform::setColour(7, 0);
    printAt(kHintRow, kHintColumn, texts.hint);
    platform::setColour(9, 0);
}

world::BattleSettings makeBattleSettings(const MenuState& menu) {
    world::BattleSettings settings;
    // The data files and the awards know a mission by its Spanish name, whatever the menu shows.
    settings.missionName =
        platform::gameTexts(platform::Language::Spanish).missionNames[menu.missionIndex - 1];
    settings.scenarioIndex = menu.scenarioIndex;
    // "Oeste", the eighth position, gives 360 rather than 0.
    settings.sunBearing = 45.0f * static_cast<float>(menu.sunIndex);
    settings.hullStrength = 200.0f * static_cast<float>(menu.hullIndex);
    const std::string& ammo = menu.ammoNames[menu.ammoIndex];
    // The loads are whole numbers written in the table above (strtof: the browser build's
    // library has no floating-point from_chars).
    settings.ammunition = std::strtof(ammo.c_str(), nullptr);
    settings.pauseOnFocusLoss = menu.pauseOnFocusLoss;
    return settings;
}

void runMenu(BattleRunner runBattle, const ProgramStart& start) {
    MenuState menu;
    menu.language = start.language;
    menu.pauseOnFocusLoss = start.pauseOnFocusLoss;
    buildMenuScreen(menu);
    for (;;) {
        // Only whole one-letter results count: extended keys (NUL and a code) fall through.
        const std::string key = foldToLowerCase(platform::readKey());
        if (const SteppedOption* option = steppedOption(key)) {
            blankValue(option->row, option->blankWidth);
            int& index = menu.*(option->index);
            index = nextIndex(index, option->count);
            drawMenuOptions(menu);
        } else if (key == "a") {
            runBattle(makeBattleSettings(menu), menu.language);
            // Every battle comes back to a fresh menu with the default choices.
            buildMenuScreen(menu);
        } else if (key == "s") {
            runCreditsScreen(menu.language);
            platform::setTextMode();
            platform::clearScreen();
            platform::endProgram();
        } else if (key == "l") {
            // Not seeded here: before the first battle this follows the generator's start-up sequence.
            for (int row = 10; row <= 15; ++row) blankValue(row, kRandomBlankWidth);
            menu.scenarioIndex = randomIndex(4);
            menu.missionIndex = randomIndex(6);
            menu.sunIndex = randomIndex(8);
            menu.hullIndex = randomIndex(4);
            menu.ammoIndex = randomIndex(4);
            drawMenuOptions(menu);
        }
    }
}

}  // namespace shell
