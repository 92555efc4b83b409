/*
 * Expands a 64-bit seed into four 32-bit words and steps them on every draw. The ranged and shaped
 * draws all go through NextU32, so one extra call shifts every later result.
 */
#include "engine/core/random.h"

#include <cmath>

namespace eng {

namespace {
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
}  // namespace

void Random::Seed(uint64_t seed) {
    uint64_t x = seed;
    uint64_t a = SplitMix(x), b = SplitMix(x);
    s_[0] = uint32_t(a);
    s_[1] = uint32_t(a >> 32);
    s_[2] = uint32_t(b);
    s_[3] = uint32_t(b >> 32);
    // An all-zero state would stay zero forever, since the step only shifts, rotates and xors it.
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

uint32_t Random::NextU32() {
    uint32_t result = Rotl(s_[1] * 5, 7) * 9;
    uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 11);
    return result;
}

int Random::Range(int a, int b) {
    if (a == b) return a;
    // b below a draws from (b, a], as the usual engines do.
    int64_t lo = a < b ? a : int64_t(b) + 1;
    // Widened to 64 bits because the distance between two ints can reach 2^32 - 1. Range(5, 2)
    // gives lo 3 and span 3, so it draws 3, 4 or 5.
    int64_t span = a < b ? int64_t(b) - a : int64_t(a) - b;
    // Multiply-shift keeps the draw uniform enough for game use and identical everywhere.
    uint64_t r = (uint64_t(NextU32()) * uint64_t(span)) >> 32;
    return int(lo + int64_t(r));
}

float Random::Range(float a, float b) {
    double u = double(NextU32()) / 4294967295.0;
    return float(a + (double(b) - a) * u);
}

Vec3 Random::insideUnitSphere() {
    // Points outside the unit ball are redrawn, so one call uses a varying number of draws, three
    // per try.
    for (;;) {
        Vec3 v(Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f));
        if (glm::dot(v, v) <= 1.f) return v;
    }
}

Vec2 Random::insideUnitCircle() {
    for (;;) {
        Vec2 v(Range(-1.f, 1.f), Range(-1.f, 1.f));
        if (glm::dot(v, v) <= 1.f) return v;
    }
}

uint64_t Random::State() const {
    return (uint64_t(s_[0]) << 32 | s_[1]) ^ (uint64_t(s_[2]) << 32 | s_[3]) * 31;
}

}  // namespace eng
