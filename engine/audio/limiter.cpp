/*
 * Scales interleaved samples frame by frame with a gain that drops at once on a peak and recovers
 * gradually. The gain carries over between Process calls, while the levels are published through
 * atomics for other threads.
 */
#include "engine/audio/limiter.h"

#include <algorithm>
#include <cmath>

namespace eng {

// At 48000 frames per second and 0.25 s the gain closes about 1/12000 of its gap to 1 per frame.
// The lower bounds prevent a division by zero.
Limiter::Limiter(int rate, float releaseSeconds)
    : release_(1.0f - std::exp(-1.0f / (std::max(rate, 1) * std::max(releaseSeconds, 1e-4f)))) {}

void Limiter::Process(float* samples, int frames, int channels) {
    float peakIn = peakIn_.load(std::memory_order_relaxed);
    float peakOut = peakOut_.load(std::memory_order_relaxed);
    float minGain = minGain_.load(std::memory_order_relaxed);
    for (int f = 0; f < frames; ++f) {
        float* frame = samples + size_t(f) * size_t(channels);
        float peak = 0;
        for (int c = 0; c < channels; ++c) peak = std::max(peak, std::fabs(frame[c]));
        peakIn = std::max(peakIn, peak);
        // Recovery comes before the ceiling test, so the raised gain is what gets checked. A peak
        // of 1.9 at gain 1 sets it to 0.95 / 1.9 = 0.5, for all channels alike, which preserves
        // their balance.
        gain_ += (1.0f - gain_) * release_;
        // Instant attack: the frame that would pass the ceiling is turned down to it.
        if (peak * gain_ > kCeiling) gain_ = kCeiling / peak;
        minGain = std::min(minGain, gain_);
        for (int c = 0; c < channels; ++c) {
            frame[c] = std::clamp(frame[c] * gain_, -kCeiling, kCeiling);  // rounding may pass it by a hair
            peakOut = std::max(peakOut, std::fabs(frame[c]));
        }
    }
    peakIn_.store(peakIn, std::memory_order_relaxed);
    peakOut_.store(peakOut, std::memory_order_relaxed);
    frames_.fetch_add(frames, std::memory_order_relaxed);
    minGain_.store(minGain, std::memory_order_relaxed);
}

// The four loads are separate, so a reading may mix values from neighbouring blocks.
Limiter::Meter Limiter::meter() const {
    return {peakIn_.load(std::memory_order_relaxed), peakOut_.load(std::memory_order_relaxed),
            minGain_.load(std::memory_order_relaxed), frames_.load(std::memory_order_relaxed)};
}

void Limiter::ResetMeter() {
    peakIn_.store(0, std::memory_order_relaxed);
    peakOut_.store(0, std::memory_order_relaxed);
    frames_.store(0, std::memory_order_relaxed);
    minGain_.store(1, std::memory_order_relaxed);
}

}  // namespace eng
