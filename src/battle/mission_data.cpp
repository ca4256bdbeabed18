// Placeholder until the mission loader lands.
#include "battle/mission_data.h"

namespace battle {

void loadMission(BattleState&, const std::string&) {}

}  // namespace battle
