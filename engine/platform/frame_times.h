#pragma once
// Frame times over a whole run, for the line a run prints when it ends: the mean, the
// median, the 95th percentile and the slowest frame. Counted into bins a hundredth of a
// millisecond wide below 10 ms, a tenth below 100 ms and a millisecond below 2 s (so within
// 0.01 ms or 1 %, whichever is more), and a run of any length costs a fixed 15 kB and nothing
// is allocated per frame.
#include <array>
#include <cstdint>

namespace eng {

class FrameTimes {
public:
    void Add(double ms);
    int frames() const { return frames_; }
    double meanMs() const { return frames_ ? sumMs_ / frames_ : 0; }
    double slowestMs() const { return slowestMs_; }
    // The upper edge of the bin holding the frame at fraction `q` (0 to 1) of the run
    // sorted by time, never above the slowest frame: q = 0.5 is the median. 0 for a run of
    // no frames.
    double PercentileMs(double q) const;

private:
    static constexpr int kBins = 1000 + 900 + 1900;  // frames of 2 s and more count in the last
    static int BinOf(double ms);
    static double UpperEdgeMs(int bin);

    std::array<uint32_t, kBins> bins_{};
    int frames_ = 0;
    double sumMs_ = 0, slowestMs_ = 0;
};

}  // namespace eng
