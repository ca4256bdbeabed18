#pragma once
// A battle as the frame loop leaves it when an ending starts: graphics screen drawing on page 1,
// page 0 on display, current colour 7 from the own-ship drawing.
#include <string>

#include "support/headless_fixture.h"
#include "world/battle_state.h"

namespace endingtest {

class EndingTest : public testsupport::HeadlessTest {
protected:
    void SetUp() override;
    // Fills both pages with a colour no ending uses for its boxes, so drawn pixels stand out.
    void paintBattlePicture(int colour);
    world::BattleSettings settings;
    world::BattleState state;
};

// Runs `action` and expects the headless script to run out inside it (the screen was still
// waiting for a key).
template <typename Action>
void expectStillWaiting(Action action) {
    bool waiting = false;
    try {
        action();
    } catch (const platform::ProgramExit&) {
        waiting = true;
    }
    EXPECT_TRUE(waiting) << "the screen returned instead of waiting for a key";
}

}  // namespace endingtest
