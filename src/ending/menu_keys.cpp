// Placeholder until the endings land.
#include "ending/menu_keys.h"

namespace ending {

FrameOutcome handleMenuKeys(battle::BattleState&) { return FrameOutcome::Continue; }

}  // namespace ending
