#pragma once
// The ship captured (ammunition gone, or ESC): the message box over the last picture, ESC,
// then the captured scene with its glints until ESC. When it returns the battle is over.
#include "world/battle_state.h"

namespace ending {

void showCaptured(world::BattleState& state);

}  // namespace ending
