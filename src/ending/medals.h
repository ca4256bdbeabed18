#pragma once
// The five families of medals, each figure drawn from lines and boxes about its centre line.
#include "ending/award_ceremony.h"

namespace ending {

// The family's figure centred on medalX, scaled horizontally by spinFactor.
void drawMedal(int family, int grade, const CeremonyState& ceremony);

}  // namespace ending
