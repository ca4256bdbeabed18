#include "shell/menu.h"

#include <cmath>
#include <cstdlib>
#include <string_view>

#include "platform/errors.h"
#include "platform/keyboard.h"
#include "platform/random.h"
#include "platform/screen.h"
#include "shell/credits_screen.h"

namespace shell {

namespace {

// The option texts in the order the tables take them: 6 missions, 4 scenarios, 8 sun
// positions, 4 hulls, 4 ammunition loads.
constexpr std::array<std::string_view, 26> kOptionTexts = {
    "Defensa",    "Escolta", "Reconocimiento", "Ataque", "Desembarco", "Patrullaje", "Mar Abierto", "Ciudad",
    "Acantilado", "Islas",   "Noroeste",       "Norte",  "Noreste",    "Este",       "Sureste",     "Sur",
    "Suroeste",   "Oeste",   "Madera",         "Bronce", "Acero",      "Titanio",    "10000",       "800",
    "2000",       "5000",
};

// Who made this copy of the game; exactly 24 characters, so it ends in the last column.
constexpr std::string_view kBanner = "Equipo Marvolantica 2026";
static_assert(kBanner.size() == 24);

constexpr int kBlankColumn = 25;

template <std::size_t N>
void fillTable(std::array<std::string, N>& table, std::size_t& next) {
    for (std::size_t i = 1; i < N; ++i) table[i] = std::string(kOptionTexts[next++]);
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

// A box of `inner` columns from `column`, top row `top`, bottom row `bottom`.
void drawFrame(int top, int bottom, int column, int inner) {
    printAt(top, column, "╔" + repeated("═", inner) + "╗");
    for (int row = top + 1; row < bottom; ++row)
        printAt(row, column, "║" + std::string(static_cast<std::size_t>(inner), ' ') + "║");
    printAt(bottom, column, "╚" + repeated("═", inner) + "╝");
}

// An option row: hot key in 12, the rest of the label in 15, the value in 14.
void drawOption(int row, std::string_view plainBefore, std::string_view hotKey, std::string_view label,
                std::string_view value) {
    platform::locate(row, 15);
    if (!plainBefore.empty()) {
        platform::setColour(15, 0);
        platform::printText(plainBefore);
    }
    platform::setColour(12, 0);
    platform::printText(hotKey);
    platform::setColour(15, 0);
    platform::printText(label);
    platform::setColour(14, 0);
    platform::printText(value);
}

// A button on background 3: a blank, the hot key in 1, the rest in 15.
void drawButton(int column, std::string_view plainBefore, std::string_view hotKey, std::string_view rest) {
    platform::locate(17, column);
    platform::setColour(15, 3);
    platform::printText(" ");
    platform::printText(plainBefore);
    platform::setColour(1, 3);
    platform::printText(hotKey);
    platform::setColour(15, 3);
    platform::printText(rest);
}

void blankValue(int row, int width) {
    platform::setColour(9, 0);
    printAt(row, kBlankColumn, std::string(static_cast<std::size_t>(width), ' '));
}

int nextIndex(int index, int count) { return index == count ? 1 : index + 1; }

// The five options a letter steps through: its row, how wide its old value is blanked (the
// sun's value starts further right, and the label tail is printed again), its index and the
// size of its table.
struct SteppedOption {
    char key;
    int row;
    int blankWidth;
    int MenuState::*index;
    int count;
};
constexpr SteppedOption kSteppedOptions[] = {
    {'m', 10, 14, &MenuState::missionIndex, 6}, {'e', 11, 14, &MenuState::scenarioIndex, 4},
    {'p', 12, 18, &MenuState::sunIndex, 8},     {'c', 13, 14, &MenuState::hullIndex, 4},
    {'u', 14, 14, &MenuState::ammoIndex, 4},
};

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
    platform::setTextMode();
    platform::setColour(9, 0);
    platform::clearScreen();

    // Each row is a full 80 columns, so the line end after it moves down by one row only.
    platform::locate(1, 1);
    const std::string shade = repeated("░", platform::kTextColumns);
    for (int row = 1; row <= 23; ++row) platform::printText(shade, true);
    printAt(23, 57, kBanner);

    platform::setColour(15, 0);
    drawFrame(3, 5, 15, 30);
    platform::setColour(7, 0);
    printAt(4, 20, "Marvolantica");
    platform::setColour(11, 0);
    drawFrame(8, 19, 10, 60);

    menu.missionIndex = 1;
    menu.scenarioIndex = 2;
    menu.sunIndex = 1;
    menu.hullIndex = 2;
    menu.ammoIndex = 2;
    std::size_t next = 0;
    fillTable(menu.missionNames, next);
    fillTable(menu.scenarioNames, next);
    fillTable(menu.sunNames, next);
    fillTable(menu.hullNames, next);
    fillTable(menu.ammoNames, next);

    drawMenuOptions(menu);
}

std::array<std::string, 6> missionTypes() {
    std::array<std::string, 7> table;
    std::size_t next = 0;
    fillTable(table, next);
    std::array<std::string, 6> names;
    for (std::size_t i = 0; i < names.size(); ++i) names[i] = table[i + 1];
    return names;
}

void drawMenuOptions(const MenuState& menu) {
    drawOption(10, "", "M", "odo: ", menu.missionNames[menu.missionIndex]);
    drawOption(11, "", "E", "scenario: ", menu.scenarioNames[menu.scenarioIndex]);
    drawOption(12, "", "P", "osición del Sol: ", menu.sunNames[menu.sunIndex]);
    drawOption(13, "", "C", "asco: ", menu.hullNames[menu.hullIndex]);
    // "M" already steps the mission, so ammunition takes its second letter.
    drawOption(14, "M", "u", "nición: ", menu.ammoNames[menu.ammoIndex]);
    drawButton(18, "", "A", "ceptar ");
    drawButton(35, "", "S", "alir ");
    // "A" already accepts, so the random button takes its second letter.
    drawButton(50, "A", "l", "eatorio ");
    platform::setColour(7, 0);
    printAt(15, 20, "Presione F1 durante el juego para Ayuda");
    platform::setColour(9, 0);
}

world::BattleSettings makeBattleSettings(const MenuState& menu) {
    world::BattleSettings settings;
    settings.missionName = menu.missionNames[menu.missionIndex];
    settings.scenarioIndex = menu.scenarioIndex;
    // "Oeste", the eighth position, gives 360 rather than 0.
    settings.sunBearing = 45.0f * static_cast<float>(menu.sunIndex);
    settings.hullStrength = 200.0f * static_cast<float>(menu.hullIndex);
    const std::string& ammo = menu.ammoNames[menu.ammoIndex];
    // The loads are whole numbers written in the table above (strtof: the browser build's
    // library has no floating-point from_chars).
    settings.ammunition = std::strtof(ammo.c_str(), nullptr);
    return settings;
}

void runMenu(BattleRunner runBattle) {
    MenuState menu;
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
            runBattle(makeBattleSettings(menu));
            // Every battle comes back to a fresh menu with the default choices.
            buildMenuScreen(menu);
        } else if (key == "s") {
            runCreditsScreen();
            platform::setTextMode();
            platform::clearScreen();
            platform::endProgram();
        } else if (key == "l") {
            // Not seeded here: before the first battle this follows the generator's start-up sequence.
            for (int row = 10; row <= 15; ++row) blankValue(row, 23);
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
