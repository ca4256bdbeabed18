// How long one battle frame takes on the headless host, against the memory work no frame can
// avoid: clearing sky and sea of a 640x350 page and copying the page to the one on display.
#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <string>

#include "battle/run_battle.h"
#include "bridge/own_ship.h"
#include "hosts/headless/headless_host.h"
#include "platform/data_files.h"
#include "platform/drawing.h"
#include "platform/game_texts.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "world/projection.h"
#include "world/scene.h"

namespace {

constexpr int kTurnScanCode = 46;  // C, held: the view turns 4 degrees a frame

// The data files know the mission types by their Spanish names.
const auto& kMissions = platform::gameTexts(platform::Language::Spanish).missionNames;

// Our mission data, data/ of the source tree; the small test set while that is not there.
std::filesystem::path dataDirectory() {
    const std::filesystem::path source(MARVOLANTICA_SOURCE_DIR);
    if (std::filesystem::exists(source / "data" / platform::kMissionFile)) return source / "data";
    return source / "tests" / "battle" / "fixtures" / "battle";
}

// A battle set up as runBattle sets it up, in the data directory, on a headless host whose
// keyboard only ever reads empty, so that no key handling blocks. Leaves the directory after.
struct BenchBattle {
    BenchBattle(const std::string& mission, int scenario) : previous(std::filesystem::current_path()) {
        std::filesystem::current_path(dataDirectory());
        platform::installHost(&host);
        platform::resetPlatform();
        settings.missionName = mission;
        settings.scenarioIndex = scenario;
        settings.sunBearing = 135;
        settings.hullStrength = 800;
        settings.ammunition = 10000;
        battle::setUpBattle(state, settings);
    }
    ~BenchBattle() {
        platform::installHost(nullptr);
        std::filesystem::current_path(previous);
    }
    BenchBattle(const BenchBattle&) = delete;
    BenchBattle& operator=(const BenchBattle&) = delete;

    std::filesystem::path previous;
    hosts::HeadlessHost host{hosts::parseScript("wait 4000000000\n")};
    world::BattleSettings settings;
    world::BattleState state;
};

// A whole frame as runBattle plays it (battle::runFrame itself): scene, instruments, keyboard,
// menu keys, page copy. The view turns all the time, so the figure is the mean over every
// heading; the script only waits, so no key handling ever blocks.
void BM_BattleFrame(benchmark::State& bench) {
    const int scenario = static_cast<int>(bench.range(0));
    const std::string mission(kMissions[static_cast<std::size_t>(bench.range(1))]);
    BenchBattle battle(mission, scenario);
    world::BattleState& state = battle.state;
    platform::deliverScanCode(kTurnScanCode);

    for (auto _ : bench) {
        // Armed vessels in line wear the hull down; keep the battle going.
        if (battle::runFrame(state) != battle::BattleEnd::None) state.hitsTaken = 0;
    }
    bench.SetLabel(std::string(mission) + ", scenario " + std::to_string(scenario) + ", " +
                   dataDirectory().filename().string());
}
BENCHMARK(BM_BattleFrame)
    ->ArgsProduct({{1, 2, 3, 4}, {0}})
    ->ArgsProduct({{2}, {1, 2, 3, 4, 5}})
    ->Unit(benchmark::kMicrosecond);

// The view held still with the scenery in the middle of it (no key: the vessels sail on, the
// rest stands), as most frames of a battle are; with objects 1, the mission's fixed objects as
// they stand, or 4, four of them put in view beside the scenery (the heaviest picture).
void BM_BattleFrameStill(benchmark::State& bench) {
    const int scenario = static_cast<int>(bench.range(0));
    const bool fourObjects = bench.range(1) == 4;
    BenchBattle battle("Ataque", scenario);
    world::BattleState& state = battle.state;
    // The scenery is seen at the middle of the view at bearing + heading = 90 degrees.
    state.heading = 90.0f - state.sceneryBearing;
    if (fourObjects) {
        const float shapes[] = {7, 9, 10, 12};
        const float offsets[] = {-40, -15, 15, 40};
        for (int j = 1; j <= 4; ++j) {
            state.object[j].shape = shapes[j - 1];
            state.object[j].bearing = state.sceneryBearing + offsets[j - 1];
        }
    }
    for (auto _ : bench) {
        if (battle::runFrame(state) != battle::BattleEnd::None) state.hitsTaken = 0;
    }
    bench.SetLabel(std::string("Ataque, scenario ") + std::to_string(scenario) +
                   (fourObjects ? ", four fixed objects in view" : ", its fixed objects"));
}
BENCHMARK(BM_BattleFrameStill)->ArgsProduct({{1, 2, 3, 4}, {1, 4}})->Unit(benchmark::kMicrosecond);

// Where a turning frame's time goes: the game's own steps of a frame, one group at a time. Every
// part also clears the page and projects, as a frame does before it can draw; part 0 is that
// alone, to be taken off the others.
void BM_FramePart(benchmark::State& bench) {
    const int part = static_cast<int>(bench.range(0));
    const int scenario = static_cast<int>(bench.range(1));
    BenchBattle battle("Ataque", scenario);
    world::BattleState& state = battle.state;
    const char* const names[] = {"clearing and projection only", "the view: sun, scenery, vessels, objects",
                                 "the bridge: radar, lock, gauges, sight, horizon, own ship"};
    for (auto _ : bench) {
        state.heading = state.heading + 4;
        if (state.heading >= 360) state.heading = 0;
        world::clearSky(state);
        bridge::clearBelowHorizon(state);
        world::advanceAndProject(state);
        if (part == 1) battle::drawView(state);
        if (part == 2) battle::drawBridge(state);
    }
    bench.SetLabel(std::string(names[part]) + ", Ataque, scenario " + std::to_string(scenario));
}
BENCHMARK(BM_FramePart)
    ->ArgsProduct({{0, 2}, {2}})
    ->ArgsProduct({{1}, {1, 2, 3, 4}})
    ->Unit(benchmark::kMicrosecond);

// The floor: byte fills of the sky (rows 0-250) and the sea (rows 251-349) and one page copy.
void BM_FrameFloor(benchmark::State& bench) {
    static std::array<std::uint8_t, platform::kScreenWidth * platform::kScreenHeight> drawn{}, shown{};
    constexpr std::size_t kSky = platform::kScreenWidth * 251;
    for (auto _ : bench) {
        std::memset(drawn.data(), 0, kSky);
        std::memset(drawn.data() + kSky, 0, drawn.size() - kSky);
        benchmark::ClobberMemory();
        std::memcpy(shown.data(), drawn.data(), drawn.size());
        benchmark::DoNotOptimize(shown.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FrameFloor)->Unit(benchmark::kMicrosecond);

// The same work through the platform's own calls, for comparison.
void BM_FrameFloorPlatform(benchmark::State& bench) {
    hosts::HeadlessHost host(hosts::parseScript("wait 4000000000\n"));
    platform::installHost(&host);
    platform::resetPlatform();
    platform::setGraphicsMode(1, 0);
    for (auto _ : bench) {
        platform::fillBox(0, 0, 640, 250, 0);
        platform::fillBox(0, 350, 640, 251, 0);
        platform::copyPage(1, 0);
    }
}
BENCHMARK(BM_FrameFloorPlatform)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
