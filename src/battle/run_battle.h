#pragma once
// One battle: set-up, the frame loop, the end tests, the enemy's return fire, one ending.
#include "world/battle_settings.h"
#include "world/battle_state.h"

namespace battle {

enum class BattleEnd { None, Sunk, Captured, MissionComplete };

// The fixed initial values of a battle (targets' bearings, ranges, depths, health, speeds).
void setInitialValues(world::BattleState& state, const world::BattleSettings& settings);

// Plays one battle, its words in `language`; returns after its ending with the graphics screen
// still set.
void runBattle(const world::BattleSettings& settings, platform::Language language);

// The set-up before the first frame: colour, initial values, mission data, random seed,
// graphics pages (draw on 1, show 0), locked health.
void setUpBattle(world::BattleState& state, const world::BattleSettings& settings);

// The frame's drawing on page 1 between the return fire and the clearing below the horizon:
// the view (sun, scenery, vessels, fixed objects), then the bridge (radar, lock, gauges, sight,
// horizon, own ship).
void drawView(const world::BattleState& state);
void drawBridge(world::BattleState& state);

// One frame, steps 1 to 14. None: the next frame follows; otherwise the ending to run (ESC
// during the frame gives Captured, and the frame then ends without its loop tail).
BattleEnd runFrame(world::BattleState& state);

// The three end tests of a frame, in order: sunk, captured, mission complete.
BattleEnd checkBattleEnd(const world::BattleState& state);

// Armed targets (shape exactly 1) in line with the own ship hit it and show a muzzle flash.
void enemyReturnFire(world::BattleState& state);

}  // namespace battle
