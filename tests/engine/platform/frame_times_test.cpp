// The run's frame-time figures: mean, percentiles by 0.01 ms bins, the slowest frame.
#include "engine/platform/frame_times.h"

#include <gtest/gtest.h>

namespace {

TEST(FrameTimes, ARunOfNoFramesReportsZero) {
    const eng::FrameTimes t;
    EXPECT_EQ(t.frames(), 0);
    EXPECT_EQ(t.meanMs(), 0);
    EXPECT_EQ(t.PercentileMs(0.5), 0);
}

TEST(FrameTimes, PercentilesFallInTheBinOfTheRankedFrame) {
    // 90 frames of 2 ms, 9 of 10 ms, one stall of 40 ms.
    eng::FrameTimes t;
    for (int i = 0; i < 90; ++i) t.Add(2.05);
    for (int i = 0; i < 9; ++i) t.Add(10.05);
    t.Add(40.0);
    const struct {
        double q, lowMs, highMs;
    } cases[] = {
        {0.0, 2.0, 2.1}, {0.5, 2.0, 2.1}, {0.9, 2.0, 2.1}, {0.91, 10.0, 10.1}, {0.99, 10.0, 10.1}, {1.0, 40.0, 40.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.q);
        EXPECT_GE(t.PercentileMs(c.q), c.lowMs);
        EXPECT_LE(t.PercentileMs(c.q), c.highMs);
    }
    EXPECT_EQ(t.frames(), 100);
    EXPECT_NEAR(t.meanMs(), (90 * 2.05 + 9 * 10.05 + 40.0) / 100, 1e-9);
    EXPECT_EQ(t.slowestMs(), 40.0);
}

TEST(FrameTimes, FramesBeyondTheLastBinStillCountAsTheSlowest) {
    eng::FrameTimes t;
    t.Add(1.0);
    t.Add(2000.0);
    EXPECT_EQ(t.PercentileMs(1.0), 2000.0);
    EXPECT_NEAR(t.meanMs(), 1000.5, 1e-9);
}

}  // namespace
