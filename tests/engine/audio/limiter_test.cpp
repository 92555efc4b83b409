// The master limiter: what passes, what is turned down, how it recovers, what it meters.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/limiter.h"

namespace {

constexpr int kRate = 44100;
constexpr float kPi = 3.14159265f;

// Interleaved stereo: a sine of `amplitude` on the left, `right` times it on the right.
std::vector<float> Sine(float amplitude, int frames, float right = 1, float hz = 220) {
    std::vector<float> s(size_t(frames) * 2);
    for (int f = 0; f < frames; ++f) {
        float v = amplitude * std::sin(2 * kPi * hz * float(f) / kRate);
        s[size_t(f) * 2] = v;
        s[size_t(f) * 2 + 1] = v * right;
    }
    return s;
}

// The loudest sample of frames [from, to) (to the end when `to` is 0).
float Peak(const std::vector<float>& s, size_t from = 0, size_t to = 0) {
    float p = 0;
    for (size_t i = from * 2; i < (to ? to * 2 : s.size()); ++i) p = std::max(p, std::fabs(s[i]));
    return p;
}

TEST(Limiter, KeepsEveryMixUnderTheCeilingAndMetersItsTrueSize) {
    struct Case {
        float amplitude;
        bool limited;
    } cases[] = {{0.3f, false}, {0.94f, false}, {1.0f, true}, {2.5f, true}, {8.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amplitude);
        eng::Limiter limiter(kRate);
        std::vector<float> in = Sine(c.amplitude, kRate / 4);
        std::vector<float> out = in;
        limiter.Process(out.data(), int(out.size() / 2), 2);
        EXPECT_LE(Peak(out), eng::Limiter::kCeiling);
        eng::Limiter::Meter m = limiter.meter();
        EXPECT_NEAR(m.peakIn, Peak(in), 1e-6f);
        EXPECT_NEAR(m.peakOut, Peak(out), 1e-6f);
        EXPECT_EQ(m.frames, kRate / 4);
        if (c.limited) {
            EXPECT_LT(m.minGain, 1.0f);
        } else {
            EXPECT_EQ(out, in) << "a mix under the ceiling passes untouched";
            EXPECT_EQ(m.minGain, 1.0f);
        }
    }
}

TEST(Limiter, TurnsBothChannelsDownAlikeAndRecoversAfterTheLoudMoment) {
    eng::Limiter limiter(kRate, 0.25f);
    std::vector<float> loud = Sine(3.0f, kRate / 10, 0.5f);
    limiter.Process(loud.data(), int(loud.size() / 2), 2);
    for (size_t f = 0; f < loud.size() / 2; ++f)
        EXPECT_NEAR(loud[f * 2 + 1], 0.5f * loud[f * 2], 1e-6f) << "the stereo image holds at frame " << f;

    // Quiet again: within a second the gain is back (seven release times: 0.1%).
    std::vector<float> quiet = Sine(0.5f, 2 * kRate);
    const std::vector<float> original = quiet;
    limiter.Process(quiet.data(), int(quiet.size() / 2), 2);
    const size_t afterOneSecond = kRate;
    EXPECT_LT(Peak(quiet, 0, kRate / 50), 0.25f) << "just after the loud moment the mix is still turned down";
    EXPECT_NEAR(Peak(quiet, afterOneSecond), Peak(original, afterOneSecond), 0.002f);

    limiter.ResetMeter();
    eng::Limiter::Meter m = limiter.meter();
    EXPECT_EQ(m.peakIn, 0.0f);
    EXPECT_EQ(m.frames, 0);
    EXPECT_EQ(m.minGain, 1.0f);
}

}  // namespace
