// What the window and the page share for the picture: where it goes (4:3, letterboxed), sharp
// scaling, pacing, and the tone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "hosts/common/layout.h"
#include "hosts/common/pacing.h"
#include "hosts/common/scaling.h"
#include "hosts/common/sound.h"
#include "platform/palette.h"

namespace {

using namespace hosts;
using namespace platform;

TEST(WindowLayout, LetterboxIsTheLargestCentred4To3Rectangle) {
    struct Case {
        int w, h;
        PixelRect expected;
    };
    const Case cases[] = {
        {1280, 960, {0, 0, 1280, 960}},
        {1920, 1080, {240, 0, 1440, 1080}},  // bars left and right
        {1280, 1024, {0, 32, 1280, 960}},    // bars above and below
        {641, 480, {0, 0, 640, 480}},        // one spare column: picture left-aligned
        {1000, 1000, {0, 125, 1000, 750}},
        {0, 480, {0, 0, 0, 0}},
        // Sizes that don't divide evenly: the nearest 4:3 side, the spare pixel of the bars below
        // or right of the picture.
        {1001, 1000, {0, 124, 1001, 751}},  // 750.75 rows: 751
        {1000, 1001, {0, 125, 1000, 750}},  // 750 rows, 251 spare: 125 above, 126 below
        {803, 601, {1, 0, 801, 601}},       // 801.33 columns: 801
        {805, 602, {1, 0, 803, 602}},       // 802.67 columns: 803
        {1367, 769, {171, 0, 1025, 769}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        EXPECT_EQ(letterbox(c.w, c.h), c.expected);
    }
}

TEST(WindowLayout, SharpFactorsAreTheWholeEnlargementThatFits) {
    EXPECT_EQ(sharpFactors({0, 0, 1280, 960}), (SharpFactors{2, 2}));
    EXPECT_EQ(sharpFactors({0, 0, 1440, 1080}), (SharpFactors{2, 3}));
    EXPECT_EQ(sharpFactors({0, 0, 640, 480}), (SharpFactors{1, 1}));
    EXPECT_EQ(sharpFactors({0, 0, 320, 240}), (SharpFactors{1, 1}));  // smaller than the picture
}

TEST(WindowLayout, DefaultWindowFitsTheDesktopAt4To3) {
    EXPECT_EQ(defaultWindowSize(1920, 1040), (WindowSize{1280, 960}));
    EXPECT_EQ(defaultWindowSize(1366, 728), (WindowSize{968, 726}));
    EXPECT_EQ(defaultWindowSize(1024, 700), (WindowSize{932, 699}));
    EXPECT_EQ(defaultWindowSize(100, 100), (WindowSize{320, 240}));
    EXPECT_EQ(scaledWindowSize(1), (WindowSize{640, 480}));
    EXPECT_EQ(scaledWindowSize(3), (WindowSize{1920, 1440}));
}

TEST(WindowLayout, WindowsAreClampedToTheUsableDesktopAndCentred) {
    struct Case {
        WindowSize requested;
        PixelRect usable, expected;
    };
    const Case cases[] = {
        {{1280, 960}, {0, 0, 1600, 1200}, {160, 120, 1280, 960}},      // fits: centred
        {{1920, 1440}, {0, 0, 1600, 1200}, {0, 0, 1600, 1200}},        // --scale 3: the whole desktop
        {{1920, 1440}, {0, 0, 1600, 1170}, {20, 0, 1560, 1170}},       // a panel takes the bottom
        {{2560, 1920}, {0, 0, 1920, 1080}, {240, 0, 1440, 1080}},      // wide desktop: height sets it
        {{1920, 1440}, {1920, 30, 1280, 994}, {1920, 47, 1280, 960}},  // a second monitor, off the origin
        {{1000, 500}, {0, 0, 800, 600}, {0, 100, 800, 400}},           // a remembered size keeps its aspect
        {{640, 480}, {0, 0, 640, 480}, {0, 0, 640, 480}},              // exactly the desktop
        {{5120, 3840}, {0, 0, 300, 200}, {0, 0, 320, 240}},            // tiny desktop: the smallest window
        {{100, 50}, {0, 0, 1600, 1200}, {640, 480, 320, 240}},         // below the smallest: raised to it
        {{1280, 960}, {0, 0, 0, 0}, {0, 0, 1280, 960}},                // desktop unknown: as requested
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.requested.w) + "x" + std::to_string(c.requested.h) + " on " +
                     std::to_string(c.usable.w) + "x" + std::to_string(c.usable.h));
        EXPECT_EQ(fitWindowToDesktop(c.requested, c.usable), c.expected);
    }
}

// Every source row must cover the same height on screen: that is what "sharp" promises, where
// plain nearest-neighbour scaling would give rows of 2 and 3 pixels.
TEST(SharpScaling, EveryRowCoversTheSameHeight) {
    for (const auto& [source, output] :
         std::map<int, int>{{350, 960}, {350, 1080}, {350, 726}, {640, 1440}}) {
        const auto taps = sharpTaps(source, output);
        std::vector<double> coverage(static_cast<std::size_t>(source));
        for (const ScaleTap& t : taps) {
            ASSERT_GE(t.first, 0);
            ASSERT_LT(t.second, source);
            // Only neighbours are ever mixed, and only where one row ends and the next begins.
            ASSERT_TRUE(t.second == t.first || t.second == t.first + 1);
            ASSERT_TRUE(t.weight > 0 || t.first == t.second);
            coverage[static_cast<std::size_t>(t.first)] += (256 - t.weight) / 256.0;
            coverage[static_cast<std::size_t>(t.second)] += t.weight / 256.0;
        }
        const double ideal = static_cast<double>(output) / source;
        // Nearest-neighbour rows would be off by up to 0.74 pixel (2 or 3 rows for 2.74); here
        // each row stays within a sixth of a pixel of the ideal. The first and last rows lose
        // part of an enlarged pixel to the clamped edge.
        for (int row = 1; row < source - 1; ++row) {
            SCOPED_TRACE("source " + std::to_string(source) + " -> " + std::to_string(output) + ", row " +
                         std::to_string(row));
            EXPECT_NEAR(coverage[static_cast<std::size_t>(row)], ideal, 0.17);
        }
    }
}

TEST(SharpScaling, WholeMultiplesArePlainCopies) {
    const auto taps = sharpTaps(640, 1280);
    for (int o = 0; o < 1280; ++o) {
        EXPECT_EQ(taps[static_cast<std::size_t>(o)].first, o / 2);
        EXPECT_EQ(taps[static_cast<std::size_t>(o)].weight, 0);
    }
}

std::uint32_t colour(int index) { return 0xFF000000u | kPalette[static_cast<std::size_t>(index)]; }

TEST(SharpScaling, EdgesMixOnlyTheTwoColoursThatMeet) {
    auto picture = std::make_unique<PagePixels>();
    // Top half blue (1), bottom half yellow (14), one white (15) pixel in the middle of the blue.
    for (int y = 0; y < kScreenHeight; ++y)
        std::fill_n(picture->begin() + y * kScreenWidth, kScreenWidth, y < 175 ? 1 : 14);
    (*picture)[100 * kScreenWidth + 320] = 15;
    SharpScaler scaler;
    prepareSharpScaler(scaler, 1280, 960);
    std::vector<std::uint32_t> out(1280 * 960);
    scaleSharp(scaler, *picture, out.data(), 1280);
    int mixed = 0;
    for (int y = 0; y < 960; ++y) {
        const std::uint32_t left = out[static_cast<std::size_t>(y) * 1280];
        if (left != colour(1) && left != colour(14)) {
            ++mixed;
            // A mix of blue and yellow lies between them in every channel.
            for (int shift : {16, 8, 0}) {
                const auto c = (left >> shift) & 0xFF, a = (colour(1) >> shift) & 0xFF,
                           b = (colour(14) >> shift) & 0xFF;
                EXPECT_GE(c, std::min(a, b));
                EXPECT_LE(c, std::max(a, b));
            }
        }
    }
    EXPECT_LE(mixed, 2);  // one boundary: the rows of less than one source pixel across it
    // The white pixel is two columns wide and pure white on the rows inside it.
    int white = 0;
    for (int y = 0; y < 960; ++y)
        for (int x = 636; x < 646; ++x) white += out[static_cast<std::size_t>(y) * 1280 + x] == colour(15);
    EXPECT_GE(white, 2);
    EXPECT_LE(white, 6);
}

TEST(SharpScaling, ChangedRowsAloneGiveTheSameResultAsAWholeScale) {
    auto before = std::make_unique<PagePixels>();
    auto after = std::make_unique<PagePixels>();
    for (std::size_t i = 0; i < before->size(); ++i) (*before)[i] = static_cast<std::uint8_t>((i / 7) % 16);
    *after = *before;
    std::vector<bool> changed(kScreenHeight, false);
    for (int row : {0, 101, 102, 349}) {
        changed[static_cast<std::size_t>(row)] = true;
        std::fill_n(after->begin() + row * kScreenWidth + 10, 50, 12);
    }
    SharpScaler scaler;
    prepareSharpScaler(scaler, 1000, 750);
    std::vector<std::uint32_t> incremental(1000 * 750), whole(1000 * 750);
    scaleSharp(scaler, *before, incremental.data(), 1000);
    const auto bands = scaleSharp(scaler, *after, incremental.data(), 1000, &changed);
    scaleSharp(scaler, *after, whole.data(), 1000);
    EXPECT_EQ(incremental, whole);
    ASSERT_EQ(bands.size(), 3u);  // rows 101 and 102 meet in one band
    EXPECT_EQ(bands.front().first, 0);
    EXPECT_EQ(bands.back().last, 750);
    int written = 0;
    for (const RowBand& band : bands) written += band.last - band.first;
    EXPECT_LT(written, 20);
}

// The window's present path must give, bit for bit, what the plain scaler gives, at every size:
// whole-pixel, fractional, letterboxed sizes, and pictures that change in part of a row only.
TEST(SharpScaling, ThePresentPathMatchesThePlainScalerAtEverySize) {
    auto before = std::make_unique<PagePixels>();
    auto after = std::make_unique<PagePixels>();
    std::uint32_t seed = 12345;
    auto next = [&] { return seed = seed * 1103515245u + 12345u; };
    // Runs of one colour with edges, like the game's pictures, so that both copies and blends occur.
    for (std::size_t i = 0; i < before->size(); ++i)
        (*before)[i] = static_cast<std::uint8_t>((i / 9 + i / 6400) % 16);
    *after = *before;
    for (int n = 0; n < 40; ++n) {
        const int row = static_cast<int>(next() % kScreenHeight), x = static_cast<int>(next() % kScreenWidth);
        const int length = std::min(kScreenWidth - x, 1 + static_cast<int>(next() % 90));
        std::fill_n(after->begin() + row * kScreenWidth + x, length, static_cast<std::uint8_t>(next() % 16));
    }
    for (int row : {0, 1, 175, 348, 349}) std::fill_n(after->begin() + row * kScreenWidth, kScreenWidth, 4);
    (*after)[200 * kScreenWidth] = 15;  // one pixel at each end of a row
    (*after)[201 * kScreenWidth + kScreenWidth - 1] = 15;
    (*after)[300 * kScreenWidth + 5] = 14;  // two changes far apart in one row, and at a block's edges
    (*after)[300 * kScreenWidth + 600] = 14;
    (*after)[301 * kScreenWidth + 31] = 13;
    (*after)[301 * kScreenWidth + 32] = 13;
    for (const auto& [w, h] : std::vector<std::pair<int, int>>{{640, 480},
                                                               {727, 545},
                                                               {1000, 750},
                                                               {1280, 960},
                                                               {1440, 1080},
                                                               {1600, 1200},
                                                               {1920, 1440},
                                                               {2560, 1920}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        SharpScaler scaler;
        prepareSharpScaler(scaler, w, h);
        const std::size_t pitch = static_cast<std::size_t>(w) + 3;  // a surface's rows may be wider
        std::vector<std::uint32_t> plain(pitch * static_cast<std::size_t>(h), 0x12345678u), fast = plain;
        scaleSharp(scaler, *after, plain.data(), pitch);
        scaleSharpChanges(scaler, *after, nullptr, fast.data(), pitch);
        EXPECT_EQ(fast, plain) << "whole picture";
        std::vector<std::uint32_t> incremental(pitch * static_cast<std::size_t>(h), 0x12345678u);
        scaleSharp(scaler, *before, incremental.data(), pitch);
        const auto bands = scaleSharpChanges(scaler, *after, before.get(), incremental.data(), pitch);
        EXPECT_EQ(incremental, plain) << "changes only";
        EXPECT_TRUE(scaleSharpChanges(scaler, *after, after.get(), incremental.data(), pitch).empty());
        int written = 0;
        for (const RowBand& band : bands) written += band.last - band.first;
        EXPECT_LT(written, h);
    }
}

TEST(Pacing, FramesKeepAFixedRateAndRestartWhenFarBehind) {
    Pacing p;
    p.framePeriod = 0.25;
    // Each call is a frame presented at that time; the answer is when the next one starts.
    EXPECT_DOUBLE_EQ(paceFrame(p, 10.0), 10.25);  // the first frame starts the schedule
    EXPECT_DOUBLE_EQ(paceFrame(p, 10.26), 10.5);  // a late wake-up does not shift the schedule
    EXPECT_DOUBLE_EQ(paceFrame(p, 10.7), 10.75);  // a frame that took a while sleeps the less
    EXPECT_DOUBLE_EQ(paceFrame(p, 13.0), 13.25);  // far behind: a new schedule, no burst of frames
    EXPECT_DOUBLE_EQ(paceFrame(p, 13.25), 13.5);
}

TEST(Pacing, PollingLoopsGetFourPollsASlotAndFramePollsNoSleep) {
    Pacing p;
    const double t = 5.0;
    for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(pacePoll(p, t), t) << i;
    EXPECT_DOUBLE_EQ(pacePoll(p, t), t + kPollSlotSeconds);  // the fifth waits for the next slot
    const double next = t + kPollSlotSeconds;
    for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(pacePoll(p, next), next) << i;
    EXPECT_DOUBLE_EQ(pacePoll(p, next), next + kPollSlotSeconds);
    // A battle frame: the poll that follows it is part of the frame, however many came before.
    paceFrame(p, 20.0);
    EXPECT_DOUBLE_EQ(pacePoll(p, 20.0), 20.0);
    paceFrame(p, 20.0);
    EXPECT_DOUBLE_EQ(pacePoll(p, 20.0), 20.0);
    // A slow loop never sleeps.
    for (int i = 0; i < 10; ++i) EXPECT_DOUBLE_EQ(pacePoll(p, 30.0 + i * 0.02), 30.0 + i * 0.02);
}

TEST(Pacing, PresentsStayWithinTheRefreshRate) {
    Pacing p;
    p.presentInterval = 1.0 / 60;
    EXPECT_TRUE(presentDue(p, 1.0));
    notePresent(p, 1.0);
    EXPECT_FALSE(presentDue(p, 1.005));
    EXPECT_TRUE(presentDue(p, 1.0 + 1.0 / 60 - 0.001));  // a wake-up a hair early still counts
    EXPECT_TRUE(presentDue(p, 1.02));
    // A finished frame on a 60 a second schedule goes out even a few milliseconds under a refresh
    // after the last present (held back, it would show a frame late); frames faster than the
    // display are held to its rate.
    p.framePeriod = 1.0 / 60;
    EXPECT_TRUE(framePresentDue(p, 1.012));
    p.framePeriod = 1.0 / 24;
    EXPECT_TRUE(framePresentDue(p, 1.012));
    p.framePeriod = 1.0 / 120;
    EXPECT_FALSE(framePresentDue(p, 1.005));
    EXPECT_TRUE(framePresentDue(p, 1.02));
}

TEST(SquareWave, UnrepresentableFrequenciesAreSilenceOfTheSameLength) {
    for (float frequency : {30000.0f, 22050.0f, 0.0f, -5.0f}) {
        SquareWave wave;
        std::vector<std::int16_t> samples;
        appendTone(wave, frequency, 2 / 18.2, samples);
        EXPECT_EQ(samples.size(), static_cast<std::size_t>(std::floor(2 / 18.2 * 44100))) << frequency;
        EXPECT_TRUE(std::all_of(samples.begin(), samples.end(), [](std::int16_t s) { return s == 0; }))
            << frequency;
    }
}

TEST(SquareWave, HalfPeriodsAlternateAndTonesJoinWithoutLosingSamples) {
    SquareWave wave;
    wave.sampleRate = 8000;
    std::vector<std::int16_t> samples;
    appendTone(wave, 1000, 0.001, samples);  // 8 samples: one period
    ASSERT_EQ(samples.size(), 8u);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(samples[static_cast<std::size_t>(i)] > 0, i < 4) << i;
    // Tones of 1.5 samples each: the fractions are carried, so three give 4 samples, not 3.
    samples.clear();
    for (int i = 0; i < 3; ++i) appendTone(wave, 1000, 1.5 / 8000, samples);
    EXPECT_EQ(samples.size(), 4u);
}

}  // namespace
