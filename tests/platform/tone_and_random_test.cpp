/*
 * Checks how playTone paces and limits its tones, and which numbers the random generator gives,
 * using a host whose clock moves only when told to. A wait asked for through sleepUntil just sets
 * the clock forward, so the tests read waiting times from now_ without any real delay. Tones asked
 * for are collected in a list, and the time of day used for seeding is whatever the test puts in
 * seconds.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "platform/errors.h"
#include "platform/host.h"
#include "platform/random.h"
#include "platform/tone.h"
#include "support/headless_fixture.h"

namespace {

// A host that only keeps time and notes the tones it is asked for.
class ClockHost : public platform::Host {
public:
    void poll() override {}
    void frameFinished() override {}
    double now() override { return now_; }
    void sleepUntil(double t) override {
        // A wait for a moment already past returns at once; the clock never goes backwards here.
        if (t > now_) now_ = t;
    }
    double secondsSinceMidnight() override { return seconds; }
    void startTone(float frequency, double length) override { tones.push_back({frequency, length, now_}); }

    struct Tone {
        float frequency;
        double seconds;
        double askedAt;
    };
    std::vector<Tone> tones;
    double seconds = 0;
    double now_ = 0;
};

// Tones and the random generator both ask the host for the time.
class ClockHostTest : public testsupport::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // Installed after the base class has set itself up, so that this clock is the host in
        // force. The host is passed by address, and clock_ lives only as long as the fixture
        // object.
        platform::installHost(&clock_);
    }
    ClockHost clock_;
};

class ToneTest : public ClockHostTest {};
class RandomTest : public ClockHostTest {};

TEST_F(ToneTest, TheThirdToneWaitsForTheFirstToEnd) {
    platform::playTone(440, 18.2f);  // one second
    platform::playTone(440, 18.2f);
    EXPECT_EQ(clock_.now_, 0) << "two tones queue at once";
    // Lengths are in ticks, 18.2 to the second. The first two tones fill 0 to 1 and 1 to 2, so
    // this call waits until 1 and its tone takes 2 to 2.5. The fourth waits until 2 and takes 2.5
    // to 3, and the fifth waits until 2.5.
    platform::playTone(440, 9.1f);
    EXPECT_NEAR(clock_.now_, 1.0, 1e-6);
    platform::playTone(440, 9.1f);
    EXPECT_NEAR(clock_.now_, 2.0, 1e-6);
    platform::playTone(30000, 2);
    EXPECT_NEAR(clock_.now_, 2.5, 1e-6);
    ASSERT_EQ(clock_.tones.size(), 5u);
    EXPECT_NEAR(clock_.tones[2].seconds, 0.5, 1e-6);
    EXPECT_FLOAT_EQ(clock_.tones[4].frequency, 30000);
    EXPECT_NEAR(clock_.tones[4].seconds, 2 / 18.2, 1e-12);
}

TEST_F(ToneTest, AToneAfterSilenceStartsNow) {
    platform::playTone(440, 18.2f);
    // The first tone ended at 1, so the next starts at 10 and not right behind it. The two tones
    // after silence fill 10 to 11 and 11 to 12, and the last call waits until 11.
    clock_.now_ = 10;
    platform::playTone(440, 18.2f);
    platform::playTone(440, 18.2f);
    platform::playTone(440, 18.2f);
    EXPECT_NEAR(clock_.now_, 11.0, 1e-6) << "paced from the second tone, which started at 10";
}

TEST_F(ToneTest, ArgumentsOutsideTheSpeakersRangeAreIllegal) {
    struct Case {
        float frequency, ticks;
    } cases[] = {{36.9f, 1}, {32768, 1}, {-1, 1}, {440, -1}, {440, 65536}};
    for (const Case& c : cases)
        EXPECT_THROW(platform::playTone(c.frequency, c.ticks), platform::RuntimeError)
            << c.frequency << " " << c.ticks;
    platform::playTone(37, 0);
    platform::playTone(32767, 65535);
    // Both edge calls reach the host, even the one of length 0, and the count of two also shows
    // that the refused calls started no tone.
    EXPECT_EQ(clock_.tones.size(), 2u);
}

std::vector<float> draw(int n) {
    std::vector<float> out;
    for (int i = 0; i < n; ++i) out.push_back(platform::randomUnit());
    return out;
}

TEST_F(RandomTest, SequenceIsFixedAtStartAndFollowsTheClockSeed) {
    const std::vector<float> startUp = draw(50);
    for (float v : startUp) {
        EXPECT_GE(v, 0.0f);
        EXPECT_LT(v, 1.0f);
    }
    platform::resetRandom();
    EXPECT_EQ(draw(50), startUp);

    clock_.seconds = 43200.25;
    platform::seedRandomFromClock();
    const std::vector<float> noon = draw(50);
    EXPECT_NE(noon, startUp);
    platform::seedRandomFromClock();
    EXPECT_EQ(draw(50), noon) << "the same time of day gives the same numbers";
    // A quarter of a second must be enough to change the sequence, so the seed cannot come from
    // whole seconds alone.
    clock_.seconds = 43200.5;
    platform::seedRandomFromClock();
    EXPECT_NE(draw(50), noon);
}

// The exact numbers, so that a change to the generator, which every battle's set-up and every
// stored screen depends on, cannot pass unseen. Each is a whole number of 2^-24.
TEST_F(RandomTest, TheFirstNumbersExactly) {
    const auto units = [](std::initializer_list<float> whole) {
        std::vector<float> out;
        // Whole numbers below 2^24 fit a float exactly and dividing by 2^24 changes only the
        // exponent, so these can be compared for equality. The first is 13057387 / 16777216, about
        // 0.778.
        for (float n : whole) out.push_back(n / 16777216.0f);
        return out;
    };
    EXPECT_EQ(draw(5), units({13057387, 8438811, 16421320, 6032895, 7836639})) << "at start-up";
    clock_.seconds = 43200.25;
    platform::seedRandomFromClock();
    EXPECT_EQ(draw(3), units({15490122, 12633599, 8314698})) << "seeded at 12:00:00.25";
    clock_.seconds = 0;
    platform::seedRandomFromClock();
    // These are the start-up numbers from the second one on.
    EXPECT_EQ(draw(3), units({8438811, 16421320, 6032895})) << "seeded at midnight";
}

TEST(RandomBits, TheLargestNumberIsBelowOne) {
    EXPECT_EQ(platform::unitFromRandomBits(0), 0.0f);
    // Converting all 64 bits to float would round this up to 1.0; keeping the top 24 gives 2^24 -
    // 1 over 2^24.
    EXPECT_EQ(platform::unitFromRandomBits(~std::uint64_t{0}), 16777215.0f / 16777216.0f);
    EXPECT_LT(platform::unitFromRandomBits(~std::uint64_t{0}), 1.0f);
    EXPECT_EQ(platform::unitFromRandomBits(std::uint64_t{1} << 63), 0.5f);
    EXPECT_EQ(platform::unitFromRandomBits((std::uint64_t{1} << 40) - 1), 0.0f)
        << "only the top 24 bits count";
}

TEST_F(RandomTest, NumbersSpreadOverTheUnitInterval) {
    int buckets[10] = {};
    // The index stays within 0 to 9 because the numbers stay below 1; even the largest, times 10,
    // is still under 10 as a float.
    for (int i = 0; i < 10000; ++i) ++buckets[static_cast<int>(platform::randomUnit() * 10)];
    for (int b : buckets) {
        // About 1000 are expected in each bucket with a standard deviation of 30, so the limits
        // lie five deviations away.
        EXPECT_GT(b, 850);
        EXPECT_LT(b, 1150);
    }
}

}  // namespace
