#pragma once
// Frame times over a whole run, for the line a run prints when it ends: the mean, the
// median, the 95th percentile and the slowest frame. Counted into 0.01 ms bins, so a run of
// any length costs a fixed 40 kB and nothing is allocated per frame.
#include <array>
#include <cstdint>

namespace eng {

class FrameTimes {
public:
    static constexpr double kBinMs = 0.01;
    static constexpr int kBins = 10000;  // up to 100 ms; slower frames count in the last bin

    void Add(double ms);
    int frames() const { return frames_; }
    double meanMs() const { return frames_ ? sumMs_ / frames_ : 0; }
    double slowestMs() const { return slowestMs_; }
    // The upper edge of the bin holding the frame at fraction `q` (0 to 1) of the run
    // sorted by time: q = 0.5 is the median. 0 for a run of no frames.
    double PercentileMs(double q) const;

private:
    std::array<uint32_t, kBins> bins_{};
    int frames_ = 0;
    double sumMs_ = 0, slowestMs_ = 0;
};

}  // namespace eng
