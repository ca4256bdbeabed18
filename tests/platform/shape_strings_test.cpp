// The command-string interpreter: end points, pixels, pen state carried between calls, errors.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/drawing.h"
#include "platform/errors.h"
#include "platform/screen.h"
#include "platform/shape_strings.h"
#include "support/headless_fixture.h"

namespace {

using platform::display;
using platform::drawShape;
using testsupport::pixel;

class ShapeStrings : public testsupport::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        platform::setGraphicsMode(0);
    }
    static std::pair<int, int> pen() { return {display().lastX, display().lastY}; }
    // Colours of the pixels of row y from x1 to x2, or of column x from y1 to y2.
    static std::vector<int> row(int y, int x1, int x2) {
        std::vector<int> out;
        for (int x = x1; x <= x2; ++x) out.push_back(pixel(0, x, y));
        return out;
    }
    static std::vector<int> column(int x, int y1, int y2) {
        std::vector<int> out;
        for (int y = y1; y <= y2; ++y) out.push_back(pixel(0, x, y));
        return out;
    }
};

struct EndPointCase {
    const char* commands;
    int x, y;
};

TEST_F(ShapeStrings, MovesEndWhereTheLanguageSays) {
    const EndPointCase cases[] = {
        {"BM10,20R5", 15, 20},
        {"bm10,20r5", 15, 20},
        {" B M 10 , 20\tR 5 ", 15, 20},
        {"BM10,20;R5;", 15, 20},
        {"BM100,100BM-5,20", 95, 120},  // signed x: relative, not to x -5
        {"BM100,100BM+5,-20", 105, 80},
        {"BM100,100BM5,-20", 5, -20},  // unsigned x: absolute even with a signed y
        {"BM10,10BRBRBR", 13, 10},     // a move with no number moves by 1
        {"BM10,10BU-5", 10, 15},       // a signed count turns the move round
        {"BM50,50BE3BF4BG5BH6", 46, 50},
        {"BM100,100A2BR10", 90, 100},    // half a turn is exact
        {"BM100,100TA90BR10", 100, 93},  // 10 x 187/256 = 7.3 upwards
        {"BM100,100TA-90BR10", 100, 107},
        {"BM100,100A1BR10", 100, 93},    // A 1 is TA 90
        {"BM100,100TA90BU10", 86, 100},  // 10 / (187/256) = 13.7 to the left
        {"BM100,100TA360BR10", 110, 100},
        {"BM100,100S8BR10", 120, 100},
        {"BM100,100S2BR10", 105, 100},
        {"BM100,100S6BR1BR1", 103, 100},  // 1.5 pixels a move, carried: 2, then 1
        {"BM100,100TA90S8BR10", 100, 85},
        {"BM100,100NR10", 100, 100},
        {"BM100,100BNR10BR1", 101, 100},
        {"BM100,100NBR10BR1", 101, 100},
    };
    for (const EndPointCase& c : cases) {
        platform::resetShapePen();
        drawShape(c.commands);
        EXPECT_EQ(pen(), std::make_pair(c.x, c.y)) << c.commands;
    }
}

TEST_F(ShapeStrings, LineFromAbsoluteMoveThenRight) {
    for (const char* commands : {"C4BM10,20R5", "c4bm10,20r5", "C 4 B M 10, 20 R 5"}) {
        platform::setGraphicsMode(0, 0);
        platform::fillBox(0, 0, 639, 349, 0);
        drawShape(commands);
        EXPECT_EQ(row(20, 9, 16), (std::vector<int>{0, 4, 4, 4, 4, 4, 4, 0})) << commands;
        EXPECT_EQ(pixel(0, 12, 19) + pixel(0, 12, 21), 0) << commands;
    }
}

TEST_F(ShapeStrings, QuarterTurnsDrawStraightUpAndDownWithTheAspect) {
    drawShape("C2BM100,100TA90R10");
    EXPECT_EQ(column(100, 92, 101), (std::vector<int>{0, 2, 2, 2, 2, 2, 2, 2, 2, 0}));
    EXPECT_EQ(pixel(0, 101, 96) + pixel(0, 99, 96), 0);
    drawShape("C3BM200,100TA-90R10");
    EXPECT_EQ(column(200, 99, 108), (std::vector<int>{0, 3, 3, 3, 3, 3, 3, 3, 3, 0}));
}

TEST_F(ShapeStrings, ScaleTurnAndColourCarryToTheNextCall) {
    drawShape("S8C5BM100,100R10");
    EXPECT_EQ(pen(), std::make_pair(120, 100));
    drawShape("R10");  // no scale of its own: still 8
    EXPECT_EQ(pen(), std::make_pair(140, 100));
    EXPECT_EQ(pixel(0, 139, 100), 5);
    drawShape("TA90");
    drawShape("BM100,200R10");
    EXPECT_EQ(pen(), std::make_pair(100, 185));  // scale 8 and the turn both carried

    platform::setGraphicsMode(1, 0);  // a page change keeps them, as the pause and help screens rely on
    drawShape("BM100,200R10");
    EXPECT_EQ(pen(), std::make_pair(100, 185));

    platform::setTextMode();  // entering the graphics mode makes scale and turn neutral again
    platform::setGraphicsMode(0);
    drawShape("BM100,100R10");
    EXPECT_EQ(pen(), std::make_pair(110, 100));
}

TEST_F(ShapeStrings, ShapeWithoutColourDrawsInTheColourOfTheLastDrawing) {
    platform::drawCircle(300, 200, 20, 14);
    drawShape("BM10,10R5");
    EXPECT_EQ(pixel(0, 13, 10), 14);
    platform::drawLine(0, 300, 1, 300, 9);
    drawShape("BM10,30R5");
    EXPECT_EQ(pixel(0, 13, 30), 9);
}

TEST_F(ShapeStrings, ShapeStartsFromTheLastPointReferenced) {
    platform::drawLine(0, 0, 50, 60, 1);
    drawShape("C7R10");
    EXPECT_EQ(row(60, 50, 60), std::vector<int>(11, 7));
    EXPECT_EQ(pen(), std::make_pair(60, 60));
}

TEST_F(ShapeStrings, ReturnPrefixDrawsButKeepsThePen) {
    drawShape("C6BM50,50NU10R10");
    EXPECT_EQ(column(50, 40, 50), std::vector<int>(11, 6));
    EXPECT_EQ(row(50, 50, 60), std::vector<int>(11, 6));
    EXPECT_EQ(pen(), std::make_pair(60, 50));
}

TEST_F(ShapeStrings, BlankPrefixMovesWithoutDrawingAndBothPrefixesAreSpent) {
    drawShape("C6BM50,50BR10R10");
    EXPECT_EQ(row(50, 50, 59), std::vector<int>(10, 0));
    EXPECT_EQ(row(50, 60, 70), std::vector<int>(11, 6));
    drawShape("BM50,80BC2R5");  // a colour command between the prefix and its move
    EXPECT_EQ(row(80, 50, 54), std::vector<int>(5, 0));
    drawShape("BM50,90NR5R5");
    EXPECT_EQ(pen(), std::make_pair(55, 90));
}

TEST_F(ShapeStrings, FractionsCarryOverAChainOfTurnedMoves) {
    // Ten moves of 0.73 pixel add up as one move of 7.3; rounding each would give 10 or 0.
    drawShape("BM100,100TA90R1R1R1R1R1R1R1R1R1R1");
    EXPECT_EQ(pen(), std::make_pair(100, 93));
    // The fractions carry from one call to the next, and an absolute move makes them one half.
    drawShape("TA90BM200,100R1");
    EXPECT_EQ(pen(), std::make_pair(200, 99));  // 128 - 187 = -59: one pixel up, 197 left over
    drawShape("R1");
    EXPECT_EQ(pen(), std::make_pair(200, 99));  // 197 - 187 = 10: still the same pixel
    drawShape("R1");
    EXPECT_EQ(pen(), std::make_pair(200, 98));
    drawShape("BM200,100R1");
    EXPECT_EQ(pen(), std::make_pair(200, 99));
    // A move that returns with N keeps the fractions of where it started.
    drawShape("BM300,100NR1NR1NR1R1");
    EXPECT_EQ(pen(), std::make_pair(300, 99));
}

TEST_F(ShapeStrings, AnglesOtherThanQuarterTurns) {
    drawShape("BM100,100TA45BR100");  // (70.7, -70.7 x 187/256)
    EXPECT_EQ(pen(), std::make_pair(171, 48));
    drawShape("BM100,100TA30BU100");  // up 100 turned 30 degrees left: (-50 x 256/187, -86.6)
    EXPECT_EQ(pen(), std::make_pair(32, 13));
}

TEST_F(ShapeStrings, FillStopsAtTheBorderColour) {
    drawShape("C4BM10,10R10D10L10U10BM15,15P2,4");
    EXPECT_EQ(pixel(0, 15, 15), 2);
    EXPECT_EQ(pixel(0, 11, 19), 2);
    EXPECT_EQ(pixel(0, 10, 15), 4);
    EXPECT_EQ(pixel(0, 9, 15), 0);
    EXPECT_EQ(pixel(0, 21, 15), 0);
    EXPECT_EQ(display().penColour, 2);  // a fill sets the pen colour like every drawing
}

TEST_F(ShapeStrings, HugeMovesAreCheapAndKeepTheirPlace) {
    const std::uint64_t before = platform::drawingWork();
    drawShape("C1S255BM0,0R99999");
    EXPECT_EQ(pen(), std::make_pair(6374936, 0));
    drawShape("L99999");  // back from far away across the whole top row
    EXPECT_EQ(pen(), std::make_pair(0, 0));
    EXPECT_EQ(row(0, 0, 639), std::vector<int>(640, 1));
    EXPECT_EQ(row(1, 0, 639), std::vector<int>(640, 0));
    // A long hostile string: thousands of screen-sized and enormous turned moves.
    std::string hostile = "C2S255TA37";
    for (int i = 0; i < 20000; ++i) hostile += "E99999M+99999,-99999H99999";
    drawShape(hostile);
    // The strokes are clipped to the screen: a few steps each at most, where walking them would
    // take some 10^11.
    EXPECT_LE(platform::drawingWork() - before, 20u * (2 + 20000 * 3));
}

struct BadCase {
    const char* commands;
};

TEST_F(ShapeStrings, BadCommandsEndTheProgramWithIllegalFunctionCall) {
    const BadCase cases[] = {
        {"X"},       {"Z"},      {"R5,"}, {"M10"}, {"M10,"}, {"M,5"},   {"M+,5"},
        {"C"},       {"C16"},    {"C-1"}, {"S0"},  {"S256"}, {"A4"},    {"A-1"},
        {"TA361"},   {"TA-361"}, {"T90"}, {"TA"},  {"P1"},   {"P1,16"}, {"P16,1"},
        {"R123456"}, {"R+"},     {"U-"},  {"1"},   {","},    {"R5 Q"},  {"M1,2,3"},
    };
    for (const BadCase& c : cases) {
        try {
            drawShape(c.commands);
            ADD_FAILURE() << c.commands << " was accepted";
        } catch (const platform::RuntimeError& e) {
            EXPECT_EQ(e.message(), "Illegal function call") << c.commands;
            EXPECT_TRUE(e.origin().file.empty()) << c.commands;
        }
    }
    // The edges of every range are accepted.
    EXPECT_NO_THROW(drawShape("C0C15S1S255A0A3TA-360TA360R99999L-99999BM-99999,-99999P0,15"));
}

TEST_F(ShapeStrings, ErrorsNameTheSegmentTheCharacterCameFrom) {
    const std::string text = "s4ta0bm 10, 20" + std::string("R5U3") + "L2Q";
    const platform::ShapeSegment segments[] = {{14, {"escenari.zel", 2}}, {18, {"escenari.zel", 6}}};
    struct Case {
        std::string commands;
        std::string report;
    };
    const Case cases[] = {
        {text, "Illegal function call (escenari.zel, line 6)"},
        {"s4ta0bm 10, 20R5U3L2", ""},
        {"s4ta0bm 10, 20R5X", "Illegal function call (escenari.zel, line 2)"},
        {"s4ta0bm 10, 20R5U3L", ""},
        {"s4tq", "Illegal function call"},  // before the first segment: our own text
        {"s4ta0bm 10, 20R5U3C", "Illegal function call (escenari.zel, line 6)"},  // missing number at the end
    };
    for (const Case& c : cases) {
        try {
            drawShape(c.commands, segments);
            EXPECT_EQ(c.report, "") << c.commands;
        } catch (const platform::RuntimeError& e) {
            EXPECT_EQ(e.report(), c.report) << c.commands;
        }
    }
}

}  // namespace
