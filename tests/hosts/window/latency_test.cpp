// MARVOLANTICA_LATENCY_LOG: from a key press to the present of the picture that answers it.
#include <gtest/gtest.h>

#include <vector>

#include "hosts/window/latency.h"

namespace {

using namespace hosts;

// A battle frame reads its keys after drawing: the frame it is in goes out unchanged and the
// next one shows the key. A polling loop draws its answer after the poll: the next present shows it.
TEST(Latency, AKeyIsMeasuredAtThePresentOfTheFirstPictureDrawnAfterItWasRead) {
    LatencyLog log;
    noteKeyRead(log, 1.000, false);  // the menu read it
    EXPECT_EQ(notePictureShown(log, 1.020), 1u);
    noteKeyRead(log, 2.000, true);  // a battle frame read it
    noteFrameShown(log);
    EXPECT_EQ(notePictureShown(log, 2.010), 0u);  // that frame was drawn before the read
    noteKeyRead(log, 2.030, true);                // the next frame reads another
    noteFrameShown(log);
    EXPECT_EQ(notePictureShown(log, 2.052), 1u);  // the first key's frame
    noteFrameShown(log);
    noteFrameShown(log);  // a present skipped: the next one shows it
    EXPECT_EQ(notePictureShown(log, 2.140), 1u);
    ASSERT_EQ(log.measured.size(), 3u);
    EXPECT_NEAR(log.measured[0].seconds, 0.020, 1e-9);
    EXPECT_FALSE(log.measured[0].framePoll);
    EXPECT_NEAR(log.measured[1].seconds, 0.052, 1e-9);
    EXPECT_NEAR(log.measured[2].seconds, 0.110, 1e-9);
    EXPECT_TRUE(log.measured[2].framePoll);
    EXPECT_TRUE(log.waiting.empty());
}

TEST(Latency, SummaryIsMedianNinetyFifthPercentileAndMaxByNearestRank) {
    EXPECT_EQ(summarizeLatency({}).count, 0u);
    const LatencySummary one = summarizeLatency({0.04});
    EXPECT_DOUBLE_EQ(one.median, 0.04);
    EXPECT_DOUBLE_EQ(one.max, 0.04);
    std::vector<double> hundred;
    for (int i = 100; i >= 1; --i) hundred.push_back(i / 1000.0);  // unsorted on purpose
    const LatencySummary s = summarizeLatency(hundred);
    EXPECT_EQ(s.count, 100u);
    EXPECT_DOUBLE_EQ(s.median, 0.050);
    EXPECT_DOUBLE_EQ(s.p95, 0.095);
    EXPECT_DOUBLE_EQ(s.max, 0.100);
}

}  // namespace
