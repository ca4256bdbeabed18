// The battle's frame loop. Everything is drawn on the hidden page 1 and copied onto page 0 when
// the frame is complete; the loop itself has no timing, the host paces the page copies.
#include "battle/run_battle.h"

#include <cmath>

#include "battle/battle_keys.h"
#include "battle/pause_screen.h"
#include "bridge/controls.h"
#include "bridge/own_ship.h"
#include "bridge/radar.h"
#include "bridge/status_bars.h"
#include "ending/captured_screen.h"
#include "ending/mission_complete.h"
#include "ending/sunk_screen.h"
#include "platform/drawing.h"
#include "platform/keyboard.h"
#include "platform/random.h"
#include "platform/screen.h"
#include "platform/shape_strings.h"
#include "world/mission_data.h"
#include "world/projection.h"
#include "world/scene.h"
#include "world/target_lock.h"

namespace battle {

void setInitialValues(world::BattleState& state, const world::BattleSettings& settings) {
    state = world::BattleState{};
    state.settings = &settings;
    const float bearing[] = {0, 0, 180, 220};
    const float range[] = {0, 600, 500, 700};
    const float depth[] = {0, 150, 40, 80};
    for (int k = 1; k <= 3; ++k) {
        state.target[k].bearing = bearing[k];
        state.target[k].range = range[k];
        state.target[k].depth = depth[k];
        state.target[k].health = 100;
        state.target[k].speed = -0.1f;
    }
}

void setUpBattle(world::BattleState& state, const world::BattleSettings& settings) {
    platform::setColour(15);
    setInitialValues(state, settings);
    world::loadMission(state, settings.missionName);
    platform::seedRandomFromClock();
    platform::setGraphicsMode(1, 0);
    state.lockedHealth = state.target[1].health;
}

BattleEnd checkBattleEnd(const world::BattleState& state) {
    const world::BattleSettings& settings = *state.settings;
    if (!(settings.hullStrength > state.hitsTaken)) return BattleEnd::Sunk;
    if (!(settings.ammunition >= state.shotsFired)) return BattleEnd::Captured;
    // The sum is compared exactly, not rounded to single precision first.
    if (!(static_cast<double>(state.missionProgress) + 150.0 < 350.0)) return BattleEnd::MissionComplete;
    return BattleEnd::None;
}

void enemyReturnFire(world::BattleState& state) {
    for (int k = 1; k <= 3; ++k) {
        const world::Target& target = state.target[k];
        const float x = std::floor(target.screenX);
        if (target.shape == 1.0f && target.screenY < state.horizonY && x > state.shipX - 70 &&
            x < state.shipX + 70) {
            // Original behaviour: it fires again every frame it stays in the window.
            state.hitsTaken = state.hitsTaken + 1;
            platform::drawCircle(target.screenX, target.screenY, 3, 14);
        }
    }
}

void drawView(const world::BattleState& state) {
    world::drawSun(state);
    world::drawScenery(state);
    world::drawTargets(state);
    world::drawFixedObjects(state);
}

void drawBridge(world::BattleState& state) {
    bridge::drawRadarContacts(state);
    world::drawTargetLock(state);
    bridge::drawRadarFrame(state);
    bridge::drawStatusBars(state);
    bridge::drawSight(state);
    bridge::drawHorizon(state);
    bridge::drawOwnShip(state);
}

BattleEnd runFrame(world::BattleState& state) {
    world::clearSky(state);
    world::advanceAndProject(state);
    // The tests see the counters as the previous frame left them; when one holds, page 0 still
    // shows that frame.
    if (const BattleEnd end = checkBattleEnd(state); end != BattleEnd::None) return end;
    enemyReturnFire(state);
    drawView(state);
    drawBridge(state);
    bridge::clearBelowHorizon(state);
    bridge::handleControls(state);
    if (battle::handleMenuKeys(state) == battle::FrameOutcome::Captured) return BattleEnd::Captured;
    // The player left the game (its window lost the focus): held in the pause box, when asked.
    if (platform::takeFocusLost() && state.settings->pauseOnFocusLoss) battle::showPause(state.language);
    if (std::fabs(state.heading) >= 360.0f) state.heading = 0;
    platform::copyPage(1, 0);
    return BattleEnd::None;
}

void runBattle(const world::BattleSettings& settings, platform::Language language) {
    world::BattleState state;
    setUpBattle(state, settings);
    state.language = language;
    BattleEnd end = BattleEnd::None;
    while (end == BattleEnd::None) end = runFrame(state);

    switch (end) {
        case BattleEnd::Sunk:
            ending::showSunk(state);
            break;
        case BattleEnd::Captured:
            ending::showCaptured(state);
            break;
        case BattleEnd::MissionComplete:
            ending::showMissionComplete(state);
            break;
        case BattleEnd::None:
            break;
    }
    // The one exit of every ending: the shape tables and texts go with the state, and the
    // decodings the drawing kept of them go now.
    platform::forgetDecodedShapes();
}

}  // namespace battle
