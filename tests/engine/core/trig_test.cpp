// The engine's own asin, acos, atan2 and tan: as exact as the C library's (within one float
// step of the double-precision value) and right at the special arguments. That they give the
// same bits on x86-64 and ARM64 is shown by scripts/cross-arm64's replay check.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/math.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// Within one float step of the exact value (the double result rounded to float).
::testing::AssertionResult WithinOneStep(float got, double exact) {
    float want = float(exact);
    if (got == want || got == std::nextafter(want, kInf) || got == std::nextafter(want, -kInf))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << got << ", want " << want;
}

TEST(Trigonometry, EachFunctionIsWithinOneFloatStepOverItsRange) {
    for (int i = -20000; i <= 20000; ++i) {
        float x = float(i) / 20000;
        ASSERT_TRUE(WithinOneStep(eng::Asin(x), std::asin(double(x)))) << "asin " << x;
        ASSERT_TRUE(WithinOneStep(eng::Acos(x), std::acos(double(x)))) << "acos " << x;
    }
    for (float x : {0.99999994f, -0.99999994f, 1e-30f, 0.7071068f}) {
        EXPECT_TRUE(WithinOneStep(eng::Asin(x), std::asin(double(x)))) << "asin " << x;
        EXPECT_TRUE(WithinOneStep(eng::Acos(x), std::acos(double(x)))) << "acos " << x;
    }
    for (int i = -60; i <= 60; ++i)
        for (int j = -60; j <= 60; ++j) {
            float y = float(i) * 0.37f, x = float(j) * 0.29f;
            ASSERT_TRUE(WithinOneStep(eng::Atan2(y, x), std::atan2(double(y), double(x)))) << y << ", " << x;
        }
    for (float y : {1e-30f, 1e30f, 3.4e38f})
        EXPECT_TRUE(WithinOneStep(eng::Atan2(y, 1.5f), std::atan2(double(y), 1.5))) << y;
    // Far from zero, near the poles, and the camera's half field of view.
    for (int i = -50000; i <= 50000; ++i) {
        float x = float(i) * 0.0313f;
        ASSERT_TRUE(WithinOneStep(eng::Tan(x), std::tan(double(x)))) << "tan " << x;
    }
    for (float x : {1.5707963f, -1.5707964f, 4.712389f, 0.5235988f, 9999.5f})
        EXPECT_TRUE(WithinOneStep(eng::Tan(x), std::tan(double(x)))) << "tan " << x;
}

TEST(Trigonometry, SpecialArgumentsGiveTheStandardResults) {
    struct Case {
        const char* what;
        float got, want;
    };
    const float pi = float(kPi), half = float(kPi / 2), quarter = float(kPi / 4);
    for (Case c : {Case{"asin 1", eng::Asin(1), half}, Case{"asin -1", eng::Asin(-1), -half},
                   Case{"asin 0", eng::Asin(0), 0}, Case{"acos 1", eng::Acos(1), 0},
                   Case{"acos -1", eng::Acos(-1), pi}, Case{"acos 0", eng::Acos(0), half},
                   Case{"atan2 1 1", eng::Atan2(1, 1), quarter},
                   Case{"atan2 1 -1", eng::Atan2(1, -1), float(3 * kPi / 4)},
                   Case{"atan2 -1 -1", eng::Atan2(-1, -1), float(-3 * kPi / 4)},
                   Case{"atan2 1 0", eng::Atan2(1, 0), half}, Case{"atan2 -1 0", eng::Atan2(-1, 0), -half},
                   Case{"atan2 0 -1", eng::Atan2(0, -1), pi}, Case{"atan2 -0 -1", eng::Atan2(-0.0f, -1), -pi},
                   Case{"atan2 0 0", eng::Atan2(0, 0), 0}, Case{"atan2 0 -0", eng::Atan2(0, -0.0f), pi},
                   Case{"atan2 inf inf", eng::Atan2(kInf, kInf), quarter},
                   Case{"atan2 inf -inf", eng::Atan2(kInf, -kInf), float(3 * kPi / 4)},
                   Case{"atan2 2 inf", eng::Atan2(2, kInf), 0}, Case{"tan 0", eng::Tan(0), 0}})
        EXPECT_EQ(c.got, c.want) << c.what;
    // Signed zeros keep their sign, as the C library's do.
    EXPECT_TRUE(std::signbit(eng::Asin(-0.0f)));
    EXPECT_TRUE(std::signbit(eng::Atan2(-0.0f, 1)));
    EXPECT_TRUE(std::signbit(eng::Tan(-0.0f)));
    // Outside the domain, and NaN in: NaN out.
    for (float r : {eng::Asin(1.0000001f), eng::Acos(-1.5f), eng::Asin(kNaN), eng::Atan2(kNaN, 1),
                    eng::Atan2(1, kNaN), eng::Tan(kInf), eng::Tan(kNaN)})
        EXPECT_TRUE(std::isnan(r));
}

}  // namespace
