/*
 * Sets up a battle on top of the base fixture's fresh platform; state keeps a pointer to the
 * fixture's own settings member.
 */
#include "support/ending_fixture.h"

#include "platform/drawing.h"
#include "platform/screen.h"

namespace endingtest {

void EndingTest::SetUp() {
    testsupport::HeadlessTest::SetUp();
    settings.missionName = "Patrullaje";
    state.settings = &settings;
    state.vehicleCount = 8;
    state.vehicleShapes.assign(9, "");
    platform::setGraphicsMode(1, 0);
    platform::setColour(7);
}

void EndingTest::paintBattlePicture(int colour) {
    for (int page = 0; page < 2; ++page) {
        // The call picks the page that fillBox paints, so it must come before each fill.
        platform::setGraphicsMode(page, 0);
        platform::fillBox(0, 0, 639, 349, colour);
    }
    platform::setGraphicsMode(1, 0);
}

}  // namespace endingtest
