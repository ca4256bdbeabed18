#pragma once
// The shape workbench: checks the four data files of a directory and draws a contact sheet.
#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/errors.h"
#include "platform/game_texts.h"
#include "world/battle_settings.h"
#include "world/battle_state.h"
#include "world/scene.h"

namespace workbench {

// The mission types and scenarios by their Spanish names, the names the data files know them by.
template <std::size_t n>
std::array<std::string, n> texts(const std::array<std::string_view, n>& views) {
    std::array<std::string, n> out;
    for (std::size_t i = 0; i < n; ++i) out[i] = std::string(views[i]);
    return out;
}
inline const auto kMissions = texts(platform::gameTexts(platform::Language::Spanish).missionNames);
inline const auto kScenarios = texts(platform::gameTexts(platform::Language::Spanish).scenarioNames);

// The three ways the battle draws a vehicle shape.
enum class Pose { TurnedLeft, TurnedRight, Upright };  // ta 90, ta -90, ta 0
constexpr std::array<Pose, 3> kPoses = {Pose::TurnedLeft, Pose::TurnedRight, Pose::Upright};
const char* poseName(Pose pose);

// One set of data files, loaded as the battle loads them.
struct Data {
    world::BattleSettings settings;
    world::BattleState state;
};

// The command text the battle would compose: a vehicle shape with its anchor, or a scenario's
// two scenery parts with theirs.
world::ComposedShape vehicleText(const Data& data, int shape, Pose pose, int x, int y);
world::ComposedShape sceneryText(Data& data, int scenario, int x, int y);

// The same text with every fill taken out, for the outline alone.
std::string withoutFills(const std::string& commands);

// Draws on a cleared page 1 (the page the battle draws on) from the power-on pen state.
void clearDrawingPage();

// Data files are named with their folder, as the game names them when it reads them from one
// (the current folder: by their names alone).
void nameFilesIn(const std::filesystem::path& folder);
// "FOLDER/vehic.zel, line 3"
std::string originText(const platform::TextOrigin& origin);
// The error's report with its file named so.
std::string errorText(const platform::RuntimeError& error);

// Reports each line of the data whose drawing costs more than a frame can afford.
void checkCost(Data& data, const std::function<void(const std::string&)>& problem);

int runCheck(const std::filesystem::path& dir);
int runSheet(const std::filesystem::path& dir, const std::filesystem::path& out, bool stretch);

}  // namespace workbench
