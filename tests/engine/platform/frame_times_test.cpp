// The run's frame-time figures: mean, percentiles within 0.01 ms or 1 %, the slowest frame.
#include "engine/platform/frame_times.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(FrameTimes, ARunOfNoFramesReportsZero) {
    const eng::FrameTimes t;
    EXPECT_EQ(t.frames(), 0);
    EXPECT_EQ(t.meanMs(), 0);
    EXPECT_EQ(t.PercentileMs(0.5), 0);
}

TEST(FrameTimes, PercentilesFallJustAboveTheRankedFrame) {
    // 90 quick frames, 9 slow ones, one stall; each width of bin is met.
    const struct {
        double quick, slow, stall;
    } runs[] = {{2.05, 10.05, 40.0}, {0.31, 4.2, 9.5}, {55.5, 180.0, 1500.0}};
    for (const auto& run : runs) {
        SCOPED_TRACE(run.quick);
        eng::FrameTimes t;
        for (int i = 0; i < 90; ++i) t.Add(run.quick);
        for (int i = 0; i < 9; ++i) t.Add(run.slow);
        t.Add(run.stall);
        const struct {
            // With 100 frames, 0.9 ranks the 90th, the last quick one, and 0.91 the 91st, the
            // first slow one. 0.99 is still slow, and 1.0 reaches the stall.
            double q, ms;
        } cases[] = {{0.0, run.quick}, {0.5, run.quick}, {0.9, run.quick}, {0.91, run.slow}, {0.99, run.slow}, {1.0, run.stall}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.q);
            EXPECT_GE(t.PercentileMs(c.q), c.ms);
            // The larger allowance applies: 0.01 for 0.31 ms, but 1.8 for 180 ms. The two meet at
            // 1 ms.
            EXPECT_LE(t.PercentileMs(c.q), c.ms + std::max(0.01, c.ms * 0.01));
        }
        EXPECT_EQ(t.frames(), 100);
        // The tight tolerance demands a mean of the real times, not of rounded bins: (184.5 +
        // 90.45 + 40) / 100 = 3.1495 for the first run.
        EXPECT_NEAR(t.meanMs(), (90 * run.quick + 9 * run.slow + run.stall) / 100, 1e-9);
        EXPECT_EQ(t.slowestMs(), run.stall);
    }
}

TEST(FrameTimes, FramesBeyondTheLastBinStillCountAsTheSlowest) {
    eng::FrameTimes t;
    t.Add(1.0);
    t.Add(5000.0);
    // Compared exactly, without the bin allowance.
    EXPECT_EQ(t.PercentileMs(1.0), 5000.0);
    EXPECT_NEAR(t.meanMs(), 2500.5, 1e-9);
}

}  // namespace
