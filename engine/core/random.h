#pragma once
// The world's seeded generator (xoshiro128**): the same seed gives the same
// draws on every platform, unlike the standard library's distributions.
#include <cstdint>

#include "engine/core/math.h"

namespace eng {

class Random {
public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);
    uint32_t NextU32();
    // A whole number from a (inclusive) to b (exclusive); a itself when a == b;
    // from (b, a] when b < a.
    int Range(int a, int b);
    // A number from a to b, both inclusive.
    float Range(float a, float b);
    float value() { return Range(0.0f, 1.0f); }
    Vec3 insideUnitSphere();
    Vec2 insideUnitCircle();
    uint64_t State() const;  // for hashing the world

private:
    uint32_t s_[4];
};

}  // namespace eng
