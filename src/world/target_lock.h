#pragma once
// The lock: which vessels the gun sight is over. The lock box and the gun ask the same question.
#include "world/battle_state.h"

namespace world {

// Half the side of the square round a vessel's anchor within which the sight is over it.
constexpr float kLockReach = 15.0f;

// The sight strictly inside the square of kLockReach round the target's projected point.
inline bool sightOnTarget(const BattleState& state, const Target& target) {
    return target.screenX - kLockReach < state.sightX && state.sightX < target.screenX + kLockReach &&
           target.screenY - kLockReach < state.sightY && state.sightY < target.screenY + kLockReach;
}

// Box round the sight for every target under it; lockedHealth takes the last one's health.
void drawTargetLock(BattleState& state);

}  // namespace world
