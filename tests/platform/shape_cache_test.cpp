// Shape texts drawn again and again are decoded once: the kept decoding must draw, move the pen
// and fail exactly as reading the text afresh does, wherever the pieces of the text meet.
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/screen.h"
#include "platform/shape_strings.h"
#include "support/headless_fixture.h"

namespace {

using platform::ShapeSegment;
using platform::TextOrigin;

// Long enough to be kept, drawing a little square in colour 2 and moving on.
const std::string kFiller = "C2R3D3L3U3BR5C2R3D3L3U3BR5C2R3D3L3U3BR5";

struct Look {
    std::vector<int> pixels;
    int penX = 0, penY = 0;
    std::string report;  // empty when the text was drawn to its end
};

class ShapeCache : public testsupport::HeadlessTest {
protected:
    // Draws the text `times` times in a fresh graphics mode (pen scale, turn and fractions carry
    // from one drawing to the next) and looks at the page, the pen and the error.
    static Look drawAndLook(const std::string& text, const std::vector<ShapeSegment>& segments, int times) {
        platform::setTextMode();
        platform::setGraphicsMode(0);
        Look out;
        try {
            for (int i = 0; i < times; ++i) platform::drawShape(text, segments);
        } catch (const platform::RuntimeError& e) {
            out.report = e.report();
        }
        for (int y = 0; y < 350; ++y)
            for (int x = 0; x < 640; ++x) out.pixels.push_back(testsupport::pixel(0, x, y));
        out.penX = platform::display().lastX;
        out.penY = platform::display().lastY;
        return out;
    }
};

struct JoinCase {
    const char* what;
    std::vector<std::string> pieces;  // one segment each, the first one the program's own
    std::string report;               // expected error report, empty for none
};

TEST_F(ShapeCache, KeptDecodingsDrawAndFailAsReadingAfresh) {
    const JoinCase cases[] = {
        {"plain pieces", {"s4ta0bm 100, 100", kFiller, kFiller + "M+4,-7"}, ""},
        {"a number running on into the next piece", {"bm 50,60", kFiller + "R1", "2" + kFiller}, ""},
        {"digits apart across the join", {"bm 50,60", kFiller + "R1 ", "2" + kFiller}, ""},
        {"a count ending at the join", {"bm 50,60", kFiller + "R", "7" + kFiller}, ""},
        {"a semicolon ends the number", {"bm 50,60", kFiller + "R1;", kFiller}, ""},
        {"a command started in the prefix", {"bm 50,", "60" + kFiller, kFiller}, ""},
        {"the prefix leaves the pen stayed and blank", {"bm 50,60 n b", kFiller, "b n" + kFiller}, ""},
        {"turned and scaled pieces", {"s6ta33bm 300,200", kFiller + "TA-17S9", kFiller + "A1E5G7"}, ""},
        {"the prefix leaves a turn", {"s5ta90bm 300,200", "E3F5H7" + kFiller, kFiller}, ""},
        {"a fill in a piece", {"bm 200,100", kFiller + "BM-3,-3C4R20D20L20U20BF2P5,4", kFiller}, ""},
        {"a bad letter after drawing",
         {"bm 50,60", kFiller, kFiller + "Q" + kFiller},
         "Illegal function call (b.zel, line 3)"},
        {"a number missing at the join",
         {"bm 50,60", kFiller + "M5,", kFiller},
         "Illegal function call (b.zel, line 3)"},
        {"a number missing at the very end",
         {"bm 50,60", kFiller, kFiller + "M5,"},
         "Illegal function call (b.zel, line 3)"},
        {"the comma at the join", {"bm 50,60", kFiller + "M5", ",6" + kFiller}, ""},
        {"too many digits across the join",
         {"bm 50,60", kFiller + "R123", "456" + kFiller},
         "Illegal function call (b.zel, line 3)"},
        {"out of range only with the next digit",
         {"bm 50,60", kFiller + "C1", "6" + kFiller},
         "Illegal function call (b.zel, line 3)"},
        {"in range only without the next digit", {"bm 50,60", kFiller + "S25", "5" + kFiller}, ""},
        {"out of range at the end",
         {"bm 50,60", kFiller, kFiller + "S256"},
         "Illegal function call (b.zel, line 3)"},
    };
    for (const JoinCase& c : cases) {
        std::string text;
        std::vector<ShapeSegment> segments;
        for (std::size_t i = 0; i < c.pieces.size(); ++i) {
            segments.push_back(
                {text.size(), i == 0 ? TextOrigin{} : TextOrigin{"b.zel", static_cast<int>(i + 1)}});
            text += c.pieces[i];
        }
        // Read afresh: segments out of order are never looked up, only named in errors.
        std::vector<ShapeSegment> unordered = segments;
        unordered.push_back({0, {}});
        const Look afresh = drawAndLook(text, unordered, 3);
        EXPECT_EQ(afresh.report, c.report) << c.what;
        // Drawn three times: decoded the first time, kept the next two.
        const Look kept = drawAndLook(text, segments, 3);
        EXPECT_EQ(kept.report, c.report) << c.what;
        EXPECT_EQ(kept.penX, afresh.penX) << c.what;
        EXPECT_EQ(kept.penY, afresh.penY) << c.what;
        EXPECT_TRUE(kept.pixels == afresh.pixels) << c.what;
    }
}

TEST_F(ShapeCache, TheSameTextFromTwoPlacesNamesEachInItsErrors) {
    const std::string bad = kFiller + "X";
    for (int line : {4, 9, 4}) {
        const std::string text = "bm 10,10" + bad;
        const std::vector<ShapeSegment> segments = {{0, {}}, {8, {"vehic.zel", line}}};
        try {
            platform::drawShape(text, segments);
            ADD_FAILURE() << "accepted";
        } catch (const platform::RuntimeError& e) {
            EXPECT_EQ(e.report(), "Illegal function call (vehic.zel, line " + std::to_string(line) + ")");
        }
    }
}

TEST_F(ShapeCache, ATextThatChangesIsDecodedAgain) {
    // Same place, same length, different content: the second must not replay the first.
    std::string text = "bm 10,10" + kFiller;
    const std::vector<ShapeSegment> segments = {{0, {}}, {8, {"escenari.zel", 1}}};
    const Look first = drawAndLook(text, segments, 1);
    text[8] = 'C';
    text[9] = '5';
    text[text.size() - 2] = '9';  // BR9 at the end
    const Look changed = drawAndLook(text, segments, 1);
    const Look afresh = drawAndLook(text, {}, 1);
    EXPECT_FALSE(changed.pixels == first.pixels);
    EXPECT_TRUE(changed.pixels == afresh.pixels);
    EXPECT_EQ(changed.penX, afresh.penX);
}

}  // namespace
