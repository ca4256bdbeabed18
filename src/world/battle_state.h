#pragma once
// All state of one battle. Lives exactly as long as one call of runBattle.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/game_texts.h"
#include "world/battle_settings.h"

namespace world {

struct Target {
    float bearing = 0;  // degrees on the circle round the own ship (target convention)
    float range = 0;    // places the radar blip
    float depth = 0;    // vertical half-axis of the path on screen, pixels
    float health = 100;
    float speed = -0.1f;  // degrees per frame
    float shape = 0;      // index into vehicleShapes; exactly 1 marks an armed vessel
    float screenX = 0, screenY = 0;
};

struct FixedObject {
    float shape = 0;
    float bearing = 0;  // degrees (object convention)
    float screenX = 0, screenY = 0;
};

struct BattleState {
    const BattleSettings* settings = nullptr;                   // read only, for the length of the battle
    platform::Language language = platform::Language::Spanish;  // of the battle's words

    // Own ship and view.
    float sightX = 320, sightY = 130;
    float shipX = 320;
    float horizonY = 250;
    float heading = 0;
    float degToRad = 0.017453294f;
    // shipCos[k] = cos((heading + k) degrees) for k = 0, 57, 75, 80, 90, 100, 105, 123; indexed by k.
    std::array<float, 124> shipCos{};

    // target[1..3] and object[1..4]; element 0 is unused.
    std::array<Target, 4> target{};
    std::array<FixedObject, 5> object{};

    // Scenery, sun and mission data.
    float sceneryBearing = 0;
    float killsRequired = 0;
    float sceneryCount = 0;
    float vehicleCount = 0;
    std::vector<std::string> sceneryShapes;            // 0 .. 2 x sceneryCount, entry 0 empty
    std::vector<std::string> vehicleShapes;            // 0 .. vehicleCount, entry 0 empty
    std::vector<platform::TextOrigin> sceneryOrigins;  // file and line of each entry
    std::vector<platform::TextOrigin> vehicleOrigins;
    std::string lineBuffer;
    float sceneryX = 0, sceneryY = 0, sunX = 0, sunY = 0;

    // Counters and display values.
    float hitsTaken = 0;
    float shotsFired = 0;
    float missionProgress = 0;
    // Vessels sunk so far. Only used to make exactly killsRequired sinkings complete the mission,
    // which the bare single-precision sum of 200 / killsRequired does not always reach.
    float sinkings = 0;
    float lockedHealth = 0;
    float damageColor = 0;
    std::int16_t scanCode = 0;
    std::string keyText, lastKey;
    float awardMedal = 0, awardGrade = 0;
    float glintColor = 0;
};

}  // namespace world
