// Placeholder until the endings land.
#include "ending/outcome_screens.h"

namespace ending {

void showMissionComplete(battle::BattleState&) {}
void showCaptured(battle::BattleState&) {}
void showSunk(battle::BattleState&) {}

}  // namespace ending
