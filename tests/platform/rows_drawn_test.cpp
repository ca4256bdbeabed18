// The record of rows drawn, which hosts present from and copyPage copies by, and the kept
// drawing that puts back what a shape drew when nothing under it changed: both must give
// exactly the pixels of doing everything in full.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/drawing.h"
#include "platform/screen.h"
#include "platform/shape_strings.h"
#include "support/headless_fixture.h"

namespace {

using platform::display;
using platform::RowsDrawn;

class RowsDrawnTest : public testsupport::HeadlessTest {};

TEST_F(RowsDrawnTest, TakesTheRowsDrawnOnDisplaySinceTheLastTake) {
    platform::setGraphicsMode(1, 0);
    EXPECT_EQ(platform::takeRowsChanged(), platform::kEveryRow) << "the first take is everything";
    EXPECT_TRUE(platform::takeRowsChanged().none());

    platform::drawLine(10, 120, 300, 100, 4);  // on the hidden page
    EXPECT_TRUE(platform::takeRowsChanged().none()) << "drawing on the hidden page shows nothing";
    platform::fillBox(0, 200, 639, 210, 2);
    platform::copyPage(1, 0);
    EXPECT_EQ(platform::takeRowsChanged(), (RowsDrawn{100, 210}));
    platform::copyPage(1, 0);
    EXPECT_TRUE(platform::takeRowsChanged().none()) << "a copy of equal pages changes nothing";

    platform::setGraphicsMode(1, 1);
    platform::drawCircle(320, 175, 20, 5);
    const RowsDrawn circle = platform::takeRowsChanged();
    EXPECT_EQ(circle, platform::kEveryRow) << "a change of the page shown is everything";
    platform::drawCircle(320, 175, 20, 5);
    const RowsDrawn again = platform::takeRowsChanged();
    EXPECT_LE(again.top, 175 - 15);
    EXPECT_GE(again.bottom, 175 + 15);
    EXPECT_GT(again.top, 140);
    platform::floodFill(320, 175, 6, 5);
    const RowsDrawn fill = platform::takeRowsChanged();
    EXPECT_TRUE(fill.top >= again.top && fill.bottom <= again.bottom && !fill.none());
    platform::drawLine(-50, -10, -5, -3, 4);  // wholly off the page
    EXPECT_TRUE(platform::takeRowsChanged().none());

    platform::setTextMode();
    EXPECT_EQ(platform::takeRowsChanged(), platform::kEveryRow);
    platform::locate(3, 5);
    platform::printText("hola");
    EXPECT_EQ(platform::takeRowsChanged(), (RowsDrawn{28, 41})) << "the third row of cells";
}

// Drawings on both pages, then a copy: the page copied to must equal the other wholly, rows
// drawn on it alone included, over many rounds of drawing on one page or both.
TEST_F(RowsDrawnTest, CopyPageLeavesThePagesEqual) {
    platform::setGraphicsMode(1, 0);
    std::uint32_t dice = 12345;
    auto next = [&](int n) {
        dice = dice * 1103515245u + 12345u;
        return static_cast<int>((dice >> 16) % static_cast<std::uint32_t>(n));
    };
    for (int round = 0; round < 60; ++round) {
        const int pages = next(3);  // 0: page 1, 1: page 0, 2: both
        for (int p = 0; p < 2; ++p) {
            if (!(pages == 2 || pages == p)) continue;
            platform::setGraphicsMode(p == 0 ? 1 : 0, 0);
            const int y = next(400) - 25;
            switch (next(4)) {
                case 0:
                    platform::drawLine(static_cast<float>(next(640)), static_cast<float>(y),
                                       static_cast<float>(next(640)), static_cast<float>(y + next(60) - 30),
                                       next(16));
                    break;
                case 1:
                    platform::fillBox(static_cast<float>(next(640)), static_cast<float>(y),
                                      static_cast<float>(next(640)), static_cast<float>(y + next(20)),
                                      next(16));
                    break;
                case 2:
                    platform::drawCircle(static_cast<float>(next(640)), static_cast<float>(y),
                                         static_cast<float>(next(80)), next(16));
                    break;
                default:
                    platform::locate(next(25) + 1, next(70) + 1);
                    platform::printText("texto");
            }
        }
        if (next(2) == 0) {
            const int from = next(2);
            platform::copyPage(from, 1 - from);
            ASSERT_TRUE(display().pages[0].pixels == display().pages[1].pixels) << "round " << round;
        }
    }
}

// A scenery-like text: an outline, fills of the fill colour and of another border, lines.
const std::string kScenery =
    "C8BM100,200R300U40L60D20L80U30L60D50L100BM110,198P8,8BM390,198P7,8C14BM200,190R40D5L40"
    "C8BM500,240U60R50D60L50BM510,230P2,8C15BM0,245R639";

struct Look {
    platform::PagePixels pixels;
    int lastX, lastY, penColour;
    std::uint64_t work;
};

Look drawn(const std::function<void()>& before, bool kept, int times) {
    platform::setTextMode();
    platform::setGraphicsMode(0, 0);
    const std::uint64_t start = platform::drawingWork();
    for (int i = 0; i < times; ++i) {
        platform::fillBox(0, 0, 639, 349, 0);
        before();
        if (kept)
            platform::drawShapeKept(kScenery);
        else
            platform::drawShape(kScenery);
    }
    const platform::Display& d = display();
    return {d.pages[0].pixels, d.lastX, d.lastY, d.penColour, platform::drawingWork() - start};
}

// Each case changes what lies under the drawing (or the pen) before every drawing from the
// third on, so the kept drawing is put back only where nothing it reads or touches changed.
TEST_F(RowsDrawnTest, AKeptDrawingGivesWhatDrawingItAgainGives) {
    int call = 0;
    struct Case {
        const char* name;
        std::function<void(int)> before;  // given the number of the drawing
    };
    const Case cases[] = {
        {"nothing changes", [](int) {}},
        {"a border pixel in a filled region",
         [](int n) {
             if (n >= 2) platform::setPixel(150, 190, 8);
         }},
        {"a pixel of the fill colour under a fill of another border",
         [](int n) {
             if (n >= 2) platform::setPixel(395, 185, 7);
         }},
        {"a pixel on a row it only reads",
         [](int n) {
             if (n >= 2) platform::setPixel(5, 241, 8);
         }},
        {"something far from it",
         [](int n) {
             if (n >= 2) platform::fillBox(0, 0, 639, 10, 3);
         }},
        {"the pen's scale",
         [](int n) {
             if (n >= 2) platform::drawShape("S8");
         }},
        {"the pen's colour and point",
         [](int n) {
             platform::setPenColour(n % 3);
             platform::setLastPoint(n, 7);
         }},
        {"a different change every time", [](int n) { platform::setPixel(120 + n, 195, 8); }},
    };
    for (const Case& c : cases) {
        call = 0;
        const Look plain = drawn([&] { c.before(call++); }, false, 5);
        call = 0;
        const Look kept = drawn([&] { c.before(call++); }, true, 5);
        platform::forgetDecodedShapes();
        EXPECT_TRUE(plain.pixels == kept.pixels) << c.name;
        EXPECT_EQ(plain.lastX, kept.lastX) << c.name;
        EXPECT_EQ(plain.lastY, kept.lastY) << c.name;
        EXPECT_EQ(plain.penColour, kept.penColour) << c.name;
        EXPECT_EQ(plain.work, kept.work) << c.name;
    }
}

}  // namespace
