// The drawing calls are tuned for speed; these pin down their pixels so that no tuning moves one.
// Each group draws many pseudo-random pictures of one kind on a page cleared every ten, and the
// page before each clearing must equal the stored picture in tests/golden/expected/drawing/,
// taken from the plain versions of the calls (MARVOLANTICA_UPDATE_GOLDENS=1 writes them anew).
// The flood fill is also checked against a plain breadth-first fill, which is what it must
// always equal.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/drawing.h"
#include "platform/errors.h"
#include "platform/palette.h"
#include "platform/screen.h"
#include "platform/shape_strings.h"
#include "support/headless_fixture.h"
#include "support/stored_screens.h"

namespace {

using platform::display;
using platform::kScreenHeight;
using platform::kScreenWidth;

// Our own little generator, so that the pictures never change with the platform's random numbers.
struct Dice {
    std::uint64_t state;
    std::uint32_t next() {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<std::uint32_t>(state >> 33);
    }
    int upTo(int n) { return static_cast<int>(next() % static_cast<std::uint32_t>(n)); }  // 0 .. n-1
    int between(int low, int high) { return low + upTo(high - low + 1); }
    // Mostly on the screen, now and then far off it, with halves to test the rounding.
    float coordinate(int size) {
        const int kind = upTo(10);
        if (kind == 0) return static_cast<float>(between(-100000, 100000));
        if (kind == 1) return static_cast<float>(between(-40, size + 40)) + 0.5f;
        return static_cast<float>(between(-20, size + 20));
    }
    int colour() { return upTo(16); }
};

testsupport::IndexedPicture pagePicture() {
    testsupport::IndexedPicture picture;
    picture.width = kScreenWidth;
    picture.height = kScreenHeight;
    const platform::PagePixels& pixels = display().pages[0].pixels;
    picture.pixels.assign(pixels.begin(), pixels.end());
    for (std::size_t i = 0; i < 16; ++i) picture.palette.push_back(platform::kPalette[i] & 0xFFFFFFu);
    return picture;
}

class DrawingGoldenTest : public testsupport::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        platform::setGraphicsMode(0, 0);
    }
};

void drawLines(Dice& dice) {
    for (int i = 0; i < 60; ++i) {
        float x1 = dice.coordinate(kScreenWidth), y1 = dice.coordinate(kScreenHeight);
        float x2 = dice.coordinate(kScreenWidth), y2 = dice.coordinate(kScreenHeight);
        switch (dice.upTo(4)) {
            case 0:
                y2 = y1;
                break;  // level
            case 1:
                x2 = x1;
                break;  // upright
            default:
                break;
        }
        platform::drawLine(x1, y1, x2, y2, dice.colour());
    }
}

void drawBoxes(Dice& dice) {
    for (int i = 0; i < 20; ++i) {
        const float x1 = dice.coordinate(kScreenWidth), y1 = dice.coordinate(kScreenHeight);
        const float x2 = dice.coordinate(kScreenWidth), y2 = dice.coordinate(kScreenHeight);
        if (dice.upTo(2) == 0)
            platform::drawBox(x1, y1, x2, y2, dice.colour());
        else
            platform::fillBox(x1, y1, x2, y2, dice.colour());
    }
}

void drawEllipses(Dice& dice) {
    const float angles[] = {0.0f, 0.5f, 1.5707964f, 2.0f, 3.1415927f, 4.0f, 4.712389f, 6.0f, 6.2831855f};
    for (int i = 0; i < 25; ++i) {
        const float cx = dice.coordinate(kScreenWidth), cy = dice.coordinate(kScreenHeight);
        const float r = static_cast<float>(dice.upTo(8) == 0 ? dice.between(0, 3000) : dice.between(0, 200)) +
                        (dice.upTo(3) == 0 ? 0.5f : 0.0f);
        const float aspect = dice.upTo(3) == 0 ? 0.7304688f : static_cast<float>(dice.between(1, 40)) / 10.0f;
        float start = 0, end = 0;
        switch (dice.upTo(3)) {
            case 0:
                break;  // whole
            case 1:
                start = angles[dice.upTo(9)];
                end = angles[dice.upTo(9)];
                break;
            default:
                start = static_cast<float>(dice.between(0, 6283)) / 1000.0f;
                end = static_cast<float>(dice.between(0, 6283)) / 1000.0f;
        }
        platform::drawCircle(cx, cy, r, dice.colour(), start, end, aspect);
    }
}

// A line or box of two random points in one of the first four colours.
void drawLastArgumentFirst(Dice& dice, void (*draw)(float, float, float, float, int)) {
    const int colour = dice.upTo(4);
    const float y2 = dice.coordinate(kScreenHeight), x2 = dice.coordinate(kScreenWidth);
    const float y1 = dice.coordinate(kScreenHeight), x1 = dice.coordinate(kScreenWidth);
    draw(x1, y1, x2, y2, colour);
}

// Outlines of a few colours, some of them in the colour then filled, and fills from anywhere.
void drawFills(Dice& dice) {
    for (int i = 0; i < 12; ++i) {
        const int colour = dice.upTo(4);
        const float cx = dice.coordinate(kScreenWidth), cy = dice.coordinate(kScreenHeight);
        // The throws are taken last argument first: the order the stored pictures were made in.
        const float aspect = static_cast<float>(dice.between(3, 20)) / 10.0f;
        platform::drawCircle(cx, cy, static_cast<float>(dice.between(2, 250)), colour, 0, 0, aspect);
        drawLastArgumentFirst(dice, platform::drawLine);
        if (dice.upTo(3) == 0) drawLastArgumentFirst(dice, platform::fillBox);
    }
    for (int i = 0; i < 6; ++i) {
        const int border = dice.upTo(5) - 1;  // -1: the fill colour
        const int fill = dice.upTo(4);
        const float y = dice.coordinate(kScreenHeight);
        platform::floodFill(dice.coordinate(kScreenWidth), y, fill, border);
    }
}

void drawShapes(Dice& dice) {
    const char letters[] = "UDLREFGH";
    std::string text;
    for (int i = 0; i < 4; ++i) {
        // Within one expression the throws are taken right to left: the order the stored pictures
        // were made in.
        const int y = dice.between(0, 349);
        text = "BM" + std::to_string(dice.between(0, 639)) + "," + std::to_string(y);
        text += "S" + std::to_string(dice.between(1, 24));
        text += dice.upTo(2) == 0 ? "TA" + std::to_string(dice.between(-360, 360))
                                  : "A" + std::to_string(dice.upTo(4));
        text += "C" + std::to_string(dice.colour());
        for (int k = 0; k < 30; ++k) {
            const int kind = dice.upTo(6);
            switch (kind) {
                case 0: {
                    const int dy = dice.between(-40, 40), dx = dice.upTo(40);
                    text += "M" + std::string(dice.upTo(2) == 0 ? "+" : "-") + std::to_string(dx) + "," +
                            std::to_string(dy);
                    break;
                }
                case 1: {
                    const int border = dice.colour();
                    text += "P" + std::to_string(dice.colour()) + "," + std::to_string(border);
                    break;
                }
                default: {
                    const int steps = dice.upTo(30);
                    const char* prefix = kind == 2 ? "B" : kind == 3 ? "N" : "";
                    text += prefix + std::string(1, letters[dice.upTo(8)]) + std::to_string(steps);
                    break;
                }
            }
            text += dice.upTo(4) == 0 ? ";" : " ";
        }
        platform::drawShape(text);
    }
}

TEST_F(DrawingGoldenTest, EveryKindOfDrawingKeepsItsPixels) {
    struct Group {
        const char* name;
        void (*draw)(Dice&);
    } groups[] = {
        {"lines", drawLines}, {"boxes", drawBoxes},   {"ellipses", drawEllipses},
        {"fills", drawFills}, {"shapes", drawShapes},
    };
    const std::filesystem::path stored = testsupport::sourcePath("tests/golden/expected/drawing");
    const bool update = std::getenv("MARVOLANTICA_UPDATE_GOLDENS") != nullptr;
    std::filesystem::remove_all(testsupport::failureFolder("drawing"));
    for (const Group& group : groups) {
        platform::clearScreen();
        platform::resetShapePen();
        Dice dice{12345};
        for (int picture = 0; picture < 200; ++picture) {
            if (picture % 10 == 0) platform::fillBox(0, 0, 639, 349, dice.upTo(3));
            group.draw(dice);
            if (picture % 10 != 9) continue;
            char name[40];
            std::snprintf(name, sizeof name, "%s-%03d.png", group.name, picture);
            if (update) {
                std::filesystem::create_directories(stored);
                testsupport::writeIndexedPng(stored / name, pagePicture());
                continue;
            }
            const std::string problem =
                testsupport::comparePicture("drawing", testsupport::readIndexedPng(stored / name),
                                            pagePicture(), testsupport::failureFolder("drawing"), name);
            EXPECT_TRUE(problem.empty()) << problem;
        }
    }
    // Written anew, nothing compared: a run with the switch set must not count as a pass.
    if (update) GTEST_SKIP() << "MARVOLANTICA_UPDATE_GOLDENS is set: the stored pictures were written anew";
}

// Numbers in command texts are read the quick way when they are plain digits, perhaps signed; every other
// form must still read, or fail, as before.
TEST_F(DrawingGoldenTest, ShapeNumbersReadAlikeWhateverTheirForm) {
    struct Case {
        const char* commands;
        int x;  // pen x afterwards; -1: Illegal function call
    } cases[] = {
        {"BM100,100R12", 112},       {"BM100,100R1 2", 112},      {"BM100,100R 12", 112},
        {"BM100,100R12;R3", 115},    {"BM100,100R12 ;R3", 115},   {"BM100,100R+5", 105},
        {"BM100,100R-5", 95},        {"BM100,100R12345BM9,9", 9}, {"BM100,100R123456", -1},
        {"BM100,100R12345 6", -1},   {"BM100,100C15R1", 101},     {"BM100,100C16R1", -1},
        {"BM100,100C1 5R1", 101},    {"BM100,100S0", -1},         {"BM100,100S8R1", 102},
        {"BM100,100R", 101},         {"BM100,100R;R2", 103},      {"BM100,100A4", -1},
        {"BM100,100M-40,-3", 60},    {"BM100,100M+4,-12", 104},   {"BM100,100M4,-12", 4},
        {"BM100,100M- 4,2", 96},     {"BM100,100M-4 0,2", 60},    {"BM100,100M+,2", -1},
        {"BM100,100TA-361", -1},     {"BM100,100TA-360R1", 101},  {"BM100,100M-99999,0", -99899},
        {"BM100,100M-100000,0", -1},
    };
    for (const Case& c : cases) {
        platform::resetShapePen();
        try {
            platform::drawShape(c.commands);
            EXPECT_EQ(display().lastX, c.x) << c.commands;
        } catch (const platform::RuntimeError&) {
            EXPECT_EQ(c.x, -1) << c.commands;
        }
    }
    // A number out of range names the segment its last digit is in, or the blank after it.
    const std::string text =
        "BM1,1C1"
        "6 R1";
    const platform::ShapeSegment segments[] = {{0, {"a.zel", 1}}, {7, {"b.zel", 2}}};
    try {
        platform::drawShape(text, segments);
        ADD_FAILURE() << "C16 was taken";
    } catch (const platform::RuntimeError& e) {
        EXPECT_EQ(e.origin().file, "b.zel");
    }
}

// The region a fill must cover: every pixel not of the border colour 4-connected to the seed,
// whatever colour it holds, the fill colour included.
std::vector<bool> plainFillRegion(const platform::PagePixels& pixels, int sx, int sy, int border) {
    std::vector<bool> in(pixels.size(), false);
    auto index = [](int x, int y) {
        return static_cast<std::size_t>(y) * kScreenWidth + static_cast<std::size_t>(x);
    };
    if (pixels[index(sx, sy)] == border) return in;
    std::deque<std::pair<int, int>> queue{{sx, sy}};
    in[index(sx, sy)] = true;
    while (!queue.empty()) {
        const auto [x, y] = queue.front();
        queue.pop_front();
        const int next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
        for (const auto& n : next) {
            if (n[0] < 0 || n[1] < 0 || n[0] >= kScreenWidth || n[1] >= kScreenHeight) continue;
            const std::size_t i = index(n[0], n[1]);
            if (in[i] || pixels[i] == border) continue;
            in[i] = true;
            queue.emplace_back(n[0], n[1]);
        }
    }
    return in;
}

// Mazes of thin walls in several colours, with pockets already holding the fill colour, and
// with walls of the fill colour itself: the fill must match the plain one pixel for pixel.
TEST_F(DrawingGoldenTest, FloodFillCoversExactlyTheConnectedRegion) {
    Dice dice{777};
    for (int round = 0; round < 40; ++round) {
        platform::fillBox(0, 0, 639, 349, dice.upTo(3));
        const int walls = dice.upTo(2) == 0 ? 5 : 120;
        for (int i = 0; i < walls; ++i) {
            const int x = dice.between(0, 639), y = dice.between(0, 349);
            const int colour = dice.upTo(4);
            switch (dice.upTo(4)) {
                case 0:
                    platform::drawLine(static_cast<float>(x), static_cast<float>(y),
                                       static_cast<float>(x + dice.between(-200, 200)), static_cast<float>(y),
                                       colour);
                    break;
                case 1:
                    platform::drawLine(static_cast<float>(x), static_cast<float>(y), static_cast<float>(x),
                                       static_cast<float>(y + dice.between(-150, 150)), colour);
                    break;
                case 2:
                    platform::drawCircle(static_cast<float>(x), static_cast<float>(y),
                                         static_cast<float>(dice.between(1, 80)), colour);
                    break;
                default:
                    platform::drawLine(static_cast<float>(x), static_cast<float>(y),
                                       static_cast<float>(x + dice.between(-100, 100)),
                                       static_cast<float>(y + dice.between(-100, 100)), colour);
            }
        }
        // Single pixels of every colour too: gaps one pixel wide and lone pixels of the fill colour.
        for (int i = 0; i < 2000; ++i)
            platform::setPixel(dice.between(0, 639), dice.between(0, 349), dice.upTo(4));
        const int fill = dice.upTo(4);
        const int borderArgument = dice.upTo(5) - 1;
        const int border = borderArgument == -1 ? fill : borderArgument;
        const int sx = dice.between(0, 639), sy = dice.between(0, 349);
        const platform::PagePixels before = display().pages[0].pixels;
        const std::vector<bool> region = plainFillRegion(before, sx, sy, border);
        platform::floodFill(static_cast<float>(sx), static_cast<float>(sy), fill, borderArgument);
        const platform::PagePixels& after = display().pages[0].pixels;
        int wrong = 0;
        for (std::size_t i = 0; i < after.size(); ++i) {
            const std::uint8_t expected = region[i] ? static_cast<std::uint8_t>(fill) : before[i];
            wrong += after[i] != expected;
        }
        EXPECT_EQ(wrong, 0) << "round " << round << ": seed " << sx << "," << sy << " fill " << fill
                            << " border " << borderArgument;
    }
}

// Hard cases, one picture each, every one filled from several seeds with the border the fill
// colour and with another: the span fill must cover exactly the plain region.
TEST_F(DrawingGoldenTest, FloodFillMatchesThePlainFillOnHardCases) {
    struct Case {
        const char* name;
        void (*draw)();
        std::vector<std::pair<int, int>> seeds;
    };
    const Case cases[] = {
        {"a ring round a hole, holding pixels of the fill colour",
         [] {
             platform::drawCircle(320, 175, 150, 4);
             platform::drawCircle(320, 175, 60, 4);
             platform::fillBox(300, 160, 340, 190, 2);  // inside the hole
             platform::fillBox(200, 170, 220, 180, 2);  // inside the ring
         },
         {{320, 60}, {320, 175}, {5, 5}, {210, 175}}},
        {"walls of the fill colour with other colours beside them",
         [] {
             for (float x = 10; x < 630; x += 9) platform::drawLine(x, 20, x, 330, 2);
             for (float x = 11; x < 630; x += 9) platform::drawLine(x, 20, x, 330, 3);  // 2 ^ 1
             platform::drawLine(0, 175, 639, 175, 2);
         },
         {{14, 100}, {0, 0}, {5, 340}, {11, 100}}},
        {"a region on every page edge, seeded in the corners",
         [] {
             platform::drawBox(100, 80, 540, 270, 4);
             platform::drawLine(0, 0, 639, 349, 4);
         },
         {{0, 0}, {639, 349}, {639, 0}, {0, 349}, {320, 175}}},
        {"touching shapes: a shared wall and corners meeting on a diagonal",
         [] {
             platform::drawBox(50, 50, 200, 150, 4);
             platform::drawBox(200, 50, 350, 150, 4);
             platform::drawBox(350, 150, 450, 250, 4);  // meets the second at one corner
             for (int i = 0; i < 60; ++i) platform::setPixel(460 + i, 300 - i, 4);  // a diagonal wall
         },
         {{100, 100}, {250, 100}, {400, 200}, {480, 300}, {600, 330}}},
        {"combs opening up and down, so the fill turns back many times",
         [] {
             for (float x = 20; x < 620; x += 6) {
                 platform::drawLine(x, 40, x, 170, 4);
                 platform::drawLine(x + 3, 180, x + 3, 310, 4);
             }
         },
         {{22, 100}, {23, 300}, {0, 175}}},
        {"a spiral corridor one pixel wide",
         [] {
             for (int k = 0; k < 40; ++k) {
                 const int a = 4 + 4 * k;
                 platform::drawBox(static_cast<float>(a), static_cast<float>(a), static_cast<float>(639 - a),
                                   static_cast<float>(349 - a), 4);
                 platform::setPixel(a, a + 2, k % 2 == 0 ? 0 : 4);
                 platform::setPixel(639 - a, 349 - a - 2, k % 2 == 0 ? 4 : 0);
             }
         },
         {{2, 2}, {6, 6}, {320, 175}}},
        {"a seed on the border itself", [] { platform::drawLine(0, 100, 639, 100, 4); }, {{300, 100}}},
    };
    for (const Case& c : cases) {
        for (const auto& [sx, sy] : c.seeds) {
            for (const auto& [fill, border] :
                 {std::pair{4, -1}, std::pair{2, 4}, std::pair{2, -1}, std::pair{0, 4}}) {
                platform::fillBox(0, 0, 639, 349, 0);
                c.draw();
                const int borderColour = border == -1 ? fill : border;
                const platform::PagePixels before = display().pages[0].pixels;
                const std::vector<bool> region = plainFillRegion(before, sx, sy, borderColour);
                platform::floodFill(static_cast<float>(sx), static_cast<float>(sy), fill, border);
                const platform::PagePixels& after = display().pages[0].pixels;
                int wrong = 0;
                for (std::size_t i = 0; i < after.size(); ++i)
                    wrong += after[i] != (region[i] ? static_cast<std::uint8_t>(fill) : before[i]);
                EXPECT_EQ(wrong, 0) << c.name << ": seed " << sx << "," << sy << " fill " << fill
                                    << " border " << border;
            }
        }
    }
}

}  // namespace
