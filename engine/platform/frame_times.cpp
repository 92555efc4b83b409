/*
 * Keeps a histogram of frame times whose bins widen as frames get slower. BinOf and UpperEdgeMs
 * must agree on the bin borders: 25.37 ms goes to bin 1153, whose upper edge is 25.4 ms.
 */
#include "engine/platform/frame_times.h"

#include <algorithm>
#include <cmath>

namespace eng {

int FrameTimes::BinOf(double ms) {
    int bin = 0;
    if (ms < 10)
        bin = int(ms * 100);
    else if (ms < 100)
        bin = 1000 + int((ms - 10) * 10);
    else
        bin = 1900 + int(ms - 100);
    return std::clamp(bin, 0, kBins - 1);
}

double FrameTimes::UpperEdgeMs(int bin) {
    if (bin < 1000) return (bin + 1) * 0.01;
    if (bin < 1900) return 10 + (bin - 1000 + 1) * 0.1;
    return 100 + (bin - 1900 + 1);
}

void FrameTimes::Add(double ms) {
    ms = std::max(ms, 0.0);
    ++bins_[size_t(BinOf(ms))];
    ++frames_;
    sumMs_ += ms;
    slowestMs_ = std::max(slowestMs_, ms);
}

double FrameTimes::PercentileMs(double q) const {
    if (frames_ == 0) return 0;
    // The frame of rank ceil(q * n), counted from 1; the fastest at q = 0.
    const int64_t rank = std::max<int64_t>(1, int64_t(std::ceil(std::clamp(q, 0.0, 1.0) * frames_)));
    int64_t seen = 0;
    for (int i = 0; i < kBins; ++i) {
        seen += bins_[size_t(i)];
        // The last bin has no upper limit, so the slowest frame stands in for its edge. With 10
        // frames, q = 0.95 asks for rank 10.
        if (seen >= rank) return i == kBins - 1 ? slowestMs_ : std::min(UpperEdgeMs(i), slowestMs_);
    }
    return slowestMs_;
}

}  // namespace eng
