// Arbitrary contents for the four mission data files (one input split at the byte 0x1E),
// set up as a battle does, followed by one battle frame drawn from what loaded.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "battle/run_battle.h"
#include "fuzz_support.h"
#include "platform/data_files.h"
#include "platform/game_texts.h"
#include "world/battle_settings.h"
#include "world/battle_state.h"

namespace {

// The files in the order their contents come in the input, as scripts/fuzz.sh joins the seeds.
constexpr const auto& kFiles = platform::kDataFiles;
// The data files know the mission types by their Spanish names.
const auto& kMissions = platform::gameTexts(platform::Language::Spanish).missionNames;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::size_t start = 0;
    for (std::size_t i = 0; i < kFiles.size(); ++i) {
        std::size_t end = i + 1 < kFiles.size() ? input.find('\x1e', start) : std::string_view::npos;
        if (end == std::string_view::npos) end = input.size();
        fuzzsupport::writeFile(
            kFiles[i], input.substr(std::min(start, input.size()), end - std::min(start, input.size())));
        start = end + 1;
    }
    world::BattleSettings settings;
    settings.missionName = std::string(kMissions[data[0] % kMissions.size()]);
    settings.scenarioIndex = 1 + (data[0] / 8) % 4;
    fuzzsupport::runIsolated(
        [&] {
            world::BattleState state;
            battle::setUpBattle(state, settings);
            // Turn the view a little so that inputs differ in what comes into sight.
            state.heading = static_cast<float>(data[0] % 90) * 4 - 180;
            (void)battle::runFrame(state);
        },
        true);
    return 0;
}
