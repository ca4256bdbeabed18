// Reading the four mission data files at the start of every battle.
#include "world/mission_data.h"

#include <array>
#include <cmath>

#include "platform/data_files.h"
#include "platform/files.h"
#include "platform/letters.h"
#include "world/shape_cost.h"

namespace world {

namespace {

// More shapes than any screen could show; a count above it is a typing error, refused before
// the tables are made.
constexpr float kMostShapes = 10000;

// The menu's four scenarios use entries 1-4 of each half; a hidden key puts shape 8 on every
// fixed object.
constexpr float kFewestScenery = 4;
constexpr float kFewestVehicles = 8;

// Shape text a table may hold in all: our largest is 7 KB, so this is room for any drawing a
// person makes, while 10,000 lines of the longest length would hold over 300 MB for no picture.
constexpr std::size_t kMostShapeBytes = 1 << 20;

platform::TextOrigin here() { return {platform::openFileName(), platform::currentLineNumber()}; }

struct NumberRead {
    float value = 0;
    platform::TextOrigin origin;
};

// The line a number stands on, for the report of a bad value: where its read starts.
NumberRead readNumberWithOrigin() {
    NumberRead read;
    read.origin = here();
    read.value = platform::readNumber();
    return read;
}

// A table size must be a whole number, not negative and not absurd.
void checkCount(const NumberRead& count, float fewest, const char* tooFew) {
    const float value = count.value;
    if (!(value >= 0) || value > kMostShapes || value != std::floor(value))
        platform::raiseError("Bad count", count.origin);
    if (value < fewest) platform::raiseError(tooFew, count.origin);
}

void readShapeTable(const std::string& file, std::size_t lines, std::vector<std::string>& shapes,
                    std::vector<platform::TextOrigin>& origins, std::string& lineBuffer) {
    shapes.assign(lines + 1, std::string());
    origins.assign(lines + 1, platform::TextOrigin{});
    platform::openTextFile(file);
    std::size_t bytes = 0;
    for (std::size_t i = 1; i <= lines; ++i) {
        origins[i] = here();
        lineBuffer = platform::readLine();
        bytes += lineBuffer.size();
        if (bytes > kMostShapeBytes) platform::raiseError("Shape table too large", origins[i]);
        shapes[i] = lineBuffer;
    }
    platform::closeAllFiles();
}

}  // namespace

void loadMission(BattleState& state, const std::string& missionName) {
    try {
        platform::openTextFile(platform::kMissionFile);
        // Original behaviour: no end-of-file test; a missing record ends in the read failure.
        // Only A-Z change: the name line must match every other character exactly.
        const std::string sought = platform::lowerLetters(missionName);
        do {
            state.lineBuffer = platform::readLine();
        } while (platform::lowerLetters(state.lineBuffer) != sought);

        std::array<NumberRead, 13> record;
        for (NumberRead& field : record) field = readNumberWithOrigin();
        platform::closeAllFiles();

        state.target[1].shape = record[0].value;
        state.target[2].shape = record[1].value;
        state.target[3].shape = record[2].value;
        for (int j = 1; j <= 4; ++j) {
            state.object[j].shape = record[static_cast<std::size_t>(2 * j + 1)].value;
            state.object[j].bearing = record[static_cast<std::size_t>(2 * j + 2)].value;
        }
        state.sceneryBearing = record[11].value;
        state.killsRequired = record[12].value;
        // Each sinking is worth 200 / killsRequired: zero or less would never complete.
        if (!(state.killsRequired > 0)) platform::raiseError("Bad kill count", record[12].origin);

        platform::openTextFile(platform::kSizesFile);
        const NumberRead sceneryCount = readNumberWithOrigin();
        const NumberRead vehicleCount = readNumberWithOrigin();
        checkCount(sceneryCount, kFewestScenery, "Too few scenery shapes");
        checkCount(vehicleCount, kFewestVehicles, "Too few vehicle shapes");
        platform::closeAllFiles();
        state.sceneryCount = sceneryCount.value;
        state.vehicleCount = vehicleCount.value;

        for (const std::size_t field : {0u, 1u, 2u, 3u, 5u, 7u, 9u}) {
            const float index = std::nearbyint(record[field].value);
            if (!(index >= 0 && index <= state.vehicleCount))
                platform::raiseError("Shape index out of range", record[field].origin);
        }

        readShapeTable(platform::kSceneryFile, static_cast<std::size_t>(2 * state.sceneryCount),
                       state.sceneryShapes, state.sceneryOrigins, state.lineBuffer);
        readShapeTable(platform::kVehicleFile, static_cast<std::size_t>(state.vehicleCount),
                       state.vehicleShapes, state.vehicleOrigins, state.lineBuffer);
        // A line that would take a frame's time to draw is refused now, not found in the battle.
        checkDrawingCost(state);
    } catch (...) {
        // Leave no file open behind an error, for whoever reports it.
        platform::closeAllFiles();
        throw;
    }
}

}  // namespace world
