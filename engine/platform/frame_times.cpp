#include "engine/platform/frame_times.h"

#include <algorithm>
#include <cmath>

namespace eng {

void FrameTimes::Add(double ms) {
    ms = std::max(ms, 0.0);
    const int bin = int(std::min(std::floor(ms / kBinMs), double(kBins - 1)));
    ++bins_[size_t(bin)];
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
        if (seen >= rank) return i == kBins - 1 ? slowestMs_ : std::min((i + 1) * kBinMs, slowestMs_);
    }
    return slowestMs_;
}

}  // namespace eng
