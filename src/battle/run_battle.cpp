// Placeholder until the battle lands.
#include "battle/run_battle.h"

namespace battle {

void runBattle(const BattleSettings&) {}
BattleEnd checkBattleEnd(const BattleState&) { return BattleEnd::None; }
void enemyReturnFire(BattleState&) {}
void setInitialValues(BattleState&, const BattleSettings&) {}

}  // namespace battle
