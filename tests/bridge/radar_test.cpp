// The radar: contacts placed by bearing alone, and the own-ship mark at its centre, light red
// (12), an upright ellipse 10 pixels high, drawn over the cone so that its colour wins where
// the two meet.
#include <gtest/gtest.h>

#include <utility>

#include "bridge/radar.h"
#include "platform/drawing.h"
#include "platform/screen.h"
#include "support/headless_fixture.h"

namespace {

constexpr int kMarkColour = 12;

class Radar : public testsupport::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        platform::setGraphicsMode(1, 0);
        state.settings = &settings;
    }
    world::BattleSettings settings;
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

// Some pixel of `colour` within a pixel of (x, y): where a blip of radius 1 or a line lands.
bool colourNear(int x, int y, int colour) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (testsupport::pixel(1, x + dx, y + dy) == colour) return true;
    return false;
}

TEST_F(Radar, ContactsArePlacedByBearingAloneAndObjectsBorrowTargetThreesRange) {
    settings.sunBearing = 45;
    state.sceneryBearing = 135;
    state.heading = 50;                                     // the radar is fixed to the compass
    state.target[1] = {0, 600, 150, 100, -0.1f, 1, 0, 0};   // (80, 40)
    state.target[2] = {90, 400, 40, 100, -0.1f, 0, 0, 0};   // shape 0: no blip at (50, 55)
    state.target[3] = {180, 800, 80, 100, -0.1f, 2, 0, 0};  // (10, 40)
    state.object[1] = {3, 90, 0, 0};                        // R 800: (50, 10)
    state.object[2] = {0, 270, 0, 0};                       // shape 0: no blip at (50, 70)
    bridge::drawRadarContacts(state);
    EXPECT_TRUE(colourNear(80, 40, 12));
    EXPECT_TRUE(colourNear(10, 40, 12));
    EXPECT_TRUE(colourNear(50, 10, 11));
    for (auto [x, y] : {std::pair{50, 55}, std::pair{50, 70}})
        for (int colour : {11, 12}) EXPECT_FALSE(colourNear(x, y, colour)) << x << ", " << y;
    // Sun line up to the left (to about (18, 17)), scenery line up to the right.
    EXPECT_TRUE(colourNear(34, 28, 6));
    EXPECT_TRUE(colourNear(66, 28, 4));

    // Target 3 reborn nearer: the object's blip moves in with it.
    platform::fillBox(0, 0, 639, 349, 0);
    state.target[3].range = 400;
    bridge::drawRadarContacts(state);
    EXPECT_TRUE(colourNear(50, 25, 11));
    EXPECT_FALSE(colourNear(50, 10, 11));
}

}  // namespace
