#pragma once
// The master bus's safety net: everything the device plays passes through here after
// the voices and the music are summed (in float, so the sum may exceed full scale).
// A peak limiter with instant attack and a smooth release keeps every sample within
// `ceiling`, so a loud moment gets quieter for a breath instead of clipping. It also
// meters the mix before and after, for checks and the developer overlay.
#include <atomic>
#include <cstdint>

namespace eng {

class Limiter {
public:
    static constexpr float kCeiling = 0.95f;  // full scale is 1: a little room for the device's conversion

    // `rate`: sample frames per second; `releaseSeconds`: time for the gain to recover by ~63%.
    explicit Limiter(int rate, float releaseSeconds = 0.25f);

    // Limits interleaved float samples in place. Called on the audio thread.
    void Process(float* samples, int frames, int channels);

    // Levels since the last ResetMeter, readable from any thread.
    struct Meter {
        float peakIn = 0;      // the loudest sample of the sum, before limiting
        float peakOut = 0;     // the loudest sample sent to the device
        float minGain = 1;     // the deepest the limiter turned the mix down (1: never)
        int64_t frames = 0;    // frames processed
    };
    Meter meter() const;
    void ResetMeter();

private:
    float release_;    // per-frame step of the gain back towards 1
    float gain_ = 1;   // audio thread only
    std::atomic<float> peakIn_{0}, peakOut_{0}, minGain_{1};
    std::atomic<int64_t> frames_{0};
};

}  // namespace eng
