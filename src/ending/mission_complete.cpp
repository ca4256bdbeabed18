// A mission completed: the message box, then the medal ceremony.
#include "ending/mission_complete.h"

#include "ending/award_ceremony.h"
#include "ending/award_selection.h"
#include "ending/message_box.h"
#include "platform/game_texts.h"
#include "platform/screen.h"

namespace ending {

void showMissionComplete(world::BattleState& state) {
    platform::setGraphicsMode(0, 0);
    drawMessageBox(kMissionCompleteBox, platform::gameTexts(state.language).missionCompleteLines);
    // Back to the hidden page for the ceremony; the box stays on display meanwhile.
    platform::setGraphicsMode(1, 0);
    waitForEscape();

    const Award award = selectAward(state.settings->missionName);
    state.awardMedal = award.medal;
    state.awardGrade = award.grade;
    awardCeremony(static_cast<int>(state.awardMedal), static_cast<int>(state.awardGrade), state.language);
}

}  // namespace ending
