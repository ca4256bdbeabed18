// The own-ship mark at the radar's centre is light red (12), an upright ellipse 10 pixels high,
// drawn over the cone so that its colour wins where the two meet.
#include <gtest/gtest.h>

#include "bridge/radar.h"
#include "platform/screen.h"
#include "support/headless_fixture.h"

namespace {

constexpr int kMarkColour = 12;

class Radar : public testsupport::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        platform::setGraphicsMode(1, 0);
    }
    world::BattleState state;
};

TEST_F(Radar, OwnShipMarkIsLightRedAtEveryHeading) {
    // The top and bottom of the ellipse, and where it crosses the centre row on either side;
    // at headings 90 and 270 the cone's edges cross the mark, which must still show its colour.
    for (float heading : {0.0f, 90.0f, 180.0f, 270.0f}) {
        platform::clearScreen();
        state.heading = heading;
        bridge::drawRadarFrame(state);
        for (auto [x, y] : {std::pair{50, 30}, std::pair{50, 50}})
            EXPECT_EQ(testsupport::pixel(1, x, y), kMarkColour)
                << "heading " << heading << ": own-ship mark pixel (" << x << ", " << y << ") has colour "
                << testsupport::pixel(1, x, y) << ", expected light red " << kMarkColour;
        for (int direction : {-1, 1}) {
            int x = 50 + 5 * direction;
            while (x != 50 && testsupport::pixel(1, x, 40) == 0) x -= direction;
            EXPECT_NE(x, 50) << "heading " << heading << ": no own-ship mark on row 40";
            EXPECT_EQ(testsupport::pixel(1, x, 40), kMarkColour)
                << "heading " << heading << ": own-ship mark pixel (" << x << ", 40) has colour "
                << testsupport::pixel(1, x, 40) << ", expected light red " << kMarkColour;
        }
    }
}

}  // namespace
