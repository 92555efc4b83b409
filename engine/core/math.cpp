/*
 * Supplies the engine's angle, interpolation and smoothing math. Asin, Acos and Atan2 rest on one
 * double-precision arctangent, and the quaternion and vector angle functions call them. Those
 * three and Tan work in radians, while Euler, EulerAngles, AngleAxis and Angle use degrees.
 * Vectors too short to normalize get a fallback such as identity or zero. The SmoothDamp functions
 * keep their state in the caller's velocity, which must be passed back on the next call.
 */
#include "engine/core/math.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <glm/gtx/quaternion.hpp>

namespace eng {

Color Color::Lerp(const Color& a, const Color& b, float t) {
    t = Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

namespace {
// Only +, -, *, / and sqrt in double, in a fixed order: IEEE arithmetic rounds them alike everywhere.
constexpr double kPiD = 3.14159265358979323846;

// Uses atan(a) = pi/2 - atan(1/a) above 1, so an infinite x gives exactly the pi/2 that Asin, Acos
// and Atan2 rely on. For x = 1 the halvings give 0.4142 and 0.1989, the series gives 0.19635, and
// the factor 4 restores 0.7854, or pi/4.
double Atan(double x) {
    double a = std::fabs(x);
    bool inverted = a > 1;
    if (inverted) a = 1 / a;
    // Two half-angle steps, atan(a) = 2 atan(a / (1 + sqrt(1 + a*a))), bring a below tan(pi/16),
    // where the series reaches double precision by its 13th term.
    for (int i = 0; i < 2; ++i) a = a / (1 + std::sqrt(1 + a * a));
    double a2 = a * a, sum = 0;
    // Sums 1 - a2/3 + a2*a2/5 and so on from the highest term inward; the missing factor a is
    // applied afterwards.
    for (int k = 12; k >= 0; --k) sum = sum * a2 + ((k & 1) ? -1.0 : 1.0) / (2 * k + 1);
    double r = 4 * a * sum;
    if (inverted) r = kPiD / 2 - r;
    return x < 0 ? -r : r;
}

float Wrap360(float deg) {
    float d = std::fmod(deg, 360.0f);
    if (d < 0) d += 360.0f;
    // A tiny negative such as -1e-9 rounds to exactly 360 when 360 is added, so this second test
    // brings it back to 0.
    if (d >= 360.0f) d -= 360.0f;
    return d;
}
}  // namespace

float Asin(float x) {
    double d = x;
    // Written as a negated comparison so that NaN is refused too.
    if (!(std::fabs(d) <= 1)) return std::numeric_limits<float>::quiet_NaN();
    // The factored form of 1 - d*d keeps its digits near 1. At 1 the divisor is 0, the quotient
    // infinite and the result pi/2; copysign preserves a negative zero.
    return std::copysign(float(Atan(d / std::sqrt((1 - d) * (1 + d)))), x);
}

// Input even slightly outside -1 to 1 gives NaN, so callers clamp rounded dot products first. At
// -1 the quotient is infinite and the result is pi.
float Acos(float x) {
    double d = x;
    if (!(std::fabs(d) <= 1)) return std::numeric_limits<float>::quiet_NaN();
    // Half the angle from its tangent: keeps its digits near 1, where pi/2 - asin would not.
    return float(2 * Atan(std::sqrt((1 - d) / (1 + d))));
}

float Atan2(float y, float x) {
    if (std::isnan(x) || std::isnan(y)) return std::numeric_limits<float>::quiet_NaN();
    double ay = std::fabs(double(y)), ax = std::fabs(double(x));
    // Two infinities and a zero ay are handled apart, as their quotients could be NaN. The angle
    // is found for the first quadrant and then mirrored: for y = 1, x = -1 it is pi/4, then 3pi/4.
    double r = std::isinf(ay) && std::isinf(ax) ? kPiD / 4 : ay == 0 ? 0 : Atan(ay / ax);  // angle of |y|
    if (std::signbit(x)) r = kPiD - r;
    return std::copysign(float(r), y);
}

float Tan(float x) {
    if (!std::isfinite(x)) return std::numeric_limits<float>::quiet_NaN();
    if (x == 0) return x;  // keeps the sign of zero
    // x = k pi/2 + r with |r| <= pi/4; pi/2 in two parts so that k times the first is exact.
    constexpr double kHalfPiHigh = 1.57079632673412561417, kHalfPiLow = 6.07710050650619224932e-11;
    double k = std::nearbyint(double(x) * (2 / kPiD));
    double r = (double(x) - k * kHalfPiHigh) - k * kHalfPiLow, r2 = r * r;
    double s = 1, c = 1;  // the sine and cosine series, to r^19 and r^18
    // Evaluates both series from the innermost term outward; the sine still lacks its factor r,
    // applied after the loop.
    for (int n = 9; n >= 1; --n) {
        s = 1 - r2 / ((2 * n) * (2 * n + 1)) * s;
        c = 1 - r2 / ((2 * n - 1) * (2 * n)) * c;
    }
    s *= r;
    // An odd number of quarter turns swaps sine and cosine and flips the sign. For x = 2, k is 1
    // and r is 0.4292, giving -0.9093 / 0.4161 = -2.185.
    return float(std::fmod(k, 2) == 0 ? s / c : -c / s);
}

Quat Euler(float x, float y, float z) {
    Quat qx = glm::angleAxis(x * kDeg2Rad, Vec3(1, 0, 0));
    Quat qy = glm::angleAxis(y * kDeg2Rad, Vec3(0, 1, 0));
    Quat qz = glm::angleAxis(z * kDeg2Rad, Vec3(0, 0, 1));
    // Applied to a vector, this turns about z first, then x, then y. EulerAngles depends on this
    // order.
    return glm::normalize(qy * qx * qz);
}

Vec3 EulerAngles(const Quat& q) {
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // glm indexes matrices by column first, so this lets the formulas below read as row, column.
    auto at = [&](int row, int col) { return m[col][row]; };
    float sx = std::clamp(-at(1, 2), -1.0f, 1.0f);
    float x = Asin(sx);
    float y, z;
    if (std::abs(sx) < 0.99999f) {
        y = Atan2(at(0, 2), at(2, 2));
        z = Atan2(at(1, 0), at(1, 1));
    } else {
        // With x near 90 or -90 degrees, y and z turn about the same axis and cannot be told
        // apart, so z is fixed at 0 and y carries the whole turn.
        y = Atan2(-at(2, 0), at(0, 0));
        z = 0;
    }
    return {Wrap360(x * kRad2Deg), Wrap360(y * kRad2Deg), Wrap360(z * kRad2Deg)};
}

Quat AngleAxis(float degrees, Vec3 axis) {
    if (glm::dot(axis, axis) < 1e-12f) return kIdentity;
    return glm::angleAxis(degrees * kDeg2Rad, glm::normalize(axis));
}

Quat LookRotation(Vec3 forward, Vec3 up) {
    if (glm::dot(forward, forward) < 1e-12f) return kIdentity;
    Vec3 z = glm::normalize(forward);
    Vec3 x = glm::cross(up, z);
    if (glm::dot(x, x) < 1e-12f) {
        // Looking along up: any right-hand side will do; keep it stable.
        x = glm::cross(std::abs(z.z) < 0.9f ? vec3::forward : vec3::right, z);
    }
    x = glm::normalize(x);
    // Recomputed from the other two axes, so up only needs to be roughly right. The resulting
    // rotation takes +Z to forward.
    Vec3 y = glm::cross(z, x);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

namespace {
// glm::slerp, with the angle from Acos in place of the C library's.
Quat SlerpUnclamped(const Quat& a, const Quat& b, float t) {
    float cosTheta = glm::dot(a, b);
    // q and -q are the same rotation; negating one when the dot product is negative takes the
    // shorter way round.
    Quat z = cosTheta < 0 ? -b : b;
    cosTheta = std::abs(cosTheta);
    // Here sin(angle) is close to 0 and unfit as a divisor, so the parts are mixed linearly.
    // Callers normalize the result.
    if (cosTheta > 1 - std::numeric_limits<float>::epsilon())
        return {glm::mix(a.w, z.w, t), glm::mix(a.x, z.x, t), glm::mix(a.y, z.y, t), glm::mix(a.z, z.z, t)};
    float angle = Acos(cosTheta);
    return (std::sin((1 - t) * angle) * a + std::sin(t * angle) * z) / std::sin(angle);
}
}  // namespace

Quat Slerp(const Quat& a, const Quat& b, float t) { return glm::normalize(SlerpUnclamped(a, b, Clamp01(t))); }

float Angle(const Quat& a, const Quat& b) {
    float d = std::min(std::abs(glm::dot(a, b)), 1.0f);
    // The dot product is the cosine of half the angle, hence the factor 2. Angles under about 0.16
    // degrees count as 0, and RotateTowards then returns its target directly.
    return d > 0.999999f ? 0.0f : Acos(d) * 2.0f * kRad2Deg;
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    // Turns by a fraction of the way: 30 of 90 degrees is t = 1/3. A negative maxDegrees is not
    // clamped and turns away from the target.
    return glm::normalize(SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle)));
}

Quat FromToRotation(Vec3 from, Vec3 to) {
    if (glm::dot(from, from) < 1e-12f || glm::dot(to, to) < 1e-12f) return kIdentity;
    return glm::normalize(glm::rotation(glm::normalize(from), glm::normalize(to)));
}

float Angle(Vec3 from, Vec3 to) {
    float den = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (den < 1e-15f) return 0;
    return Acos(std::clamp(glm::dot(from, to) / den, -1.0f, 1.0f)) * kRad2Deg;
}

Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistance) {
    Vec3 d = target - current;
    float len = glm::length(d);
    // The zero test matters when maxDistance is negative: equal points would otherwise reach the
    // division by len.
    if (len <= maxDistance || len == 0) return target;
    return current + d / len * maxDistance;
}

Vec3 ClampMagnitude(Vec3 v, float maxLength) {
    float len2 = glm::dot(v, v);
    if (len2 > maxLength * maxLength) return v / std::sqrt(len2) * maxLength;
    return v;
}

Vec3 Normalized(Vec3 v) {
    float len = glm::length(v);
    return len > 1e-5f ? v / len : Vec3(0);
}

Vec3 Project(Vec3 v, Vec3 n) {
    float n2 = glm::dot(n, n);
    return n2 < 1e-12f ? Vec3(0) : n * (glm::dot(v, n) / n2);
}

Vec3 ProjectOnPlane(Vec3 v, Vec3 planeNormal) { return v - Project(v, planeNormal); }

Vec3 RotateTowards(Vec3 current, Vec3 target, float maxRadians, float maxMagnitude) {
    float lc = glm::length(current), lt = glm::length(target);
    if (lc < 1e-6f || lt < 1e-6f) return MoveTowards(current, target, maxMagnitude);
    Vec3 dc = current / lc, dt = target / lt;
    float angle = Acos(std::clamp(glm::dot(dc, dt), -1.0f, 1.0f));
    Vec3 dir = dt;
    if (angle > maxRadians) {
        Vec3 axis = glm::cross(dc, dt);
        // Opposite directions have no unique turning axis, so one perpendicular to the current
        // direction is chosen.
        if (glm::dot(axis, axis) < 1e-12f) axis = glm::cross(dc, std::abs(dc.y) < 0.9f ? vec3::up : vec3::right);
        dir = glm::angleAxis(maxRadians, glm::normalize(axis)) * dc;
    }
    return dir * MoveTowards(lc, lt, maxMagnitude);
}

Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime, float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // Approximates exp(-x): with smoothTime 1 and deltaTime 0.5, x is 1 and e is 0.368.
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vec3 originalTo = target;
    // Limiting the distance limits the speed. The target is shifted to match, while originalTo
    // keeps the real goal for the overshoot test.
    Vec3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
    target = current - change;
    Vec3 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * e;
    Vec3 output = target + (change + temp) * e;
    if (glm::dot(originalTo - current, output - originalTo) > 0) {
        output = originalTo;
        velocity = deltaTime > 0 ? (output - originalTo) / deltaTime : Vec3(0);
    }
    return output;
}

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }

float Repeat(float t, float length) {
    // floor makes negative input wrap upward: Repeat(-30, 360) is -30 + 360 = 330.
    return std::clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float PingPong(float t, float length) {
    t = Repeat(t, length * 2);
    // With length 3, t = 4 folds back to 3 - |4 - 3| = 2.
    return length - std::abs(t - length);
}

float DeltaAngle(float current, float target) {
    // From 350 to 10 the difference -340 wraps to 20, the short way. Results lie above -180 and up
    // to 180.
    float d = Repeat(target - current, 360.0f);
    return d > 180.0f ? d - 360.0f : d;
}

float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
    float d = DeltaAngle(current, target);
    if (-maxDelta < d && d < maxDelta) return target;
    // Heads for current + d, so the result is not wrapped: from 350 towards 10 by 5 gives 355, and
    // further steps may pass 360.
    return MoveTowards(current, current + d, maxDelta);
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime, float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float originalTo = target;
    float maxChange = maxSpeed * smoothTime;
    float change = std::clamp(current - target, -maxChange, maxChange);
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * e;
    float output = target + (change + temp) * e;
    // Detects overshoot: going from 0 to 10, an output of 11 makes both sides true and snaps to
    // 10, while 9 does not.
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        output = originalTo;
        velocity = deltaTime > 0 ? (output - originalTo) / deltaTime : 0.0f;
    }
    return output;
}

float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime,
                      float maxSpeed) {
    return SmoothDamp(current, current + DeltaAngle(current, target), velocity, smoothTime, deltaTime, maxSpeed);
}

float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

float Curve::Evaluate(float t) const {
    if (keys.empty()) return 0;
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // Keys must be sorted by time. The search needs no bound, because t is already known to be
    // below the last key's time.
    size_t i = 1;
    while (keys[i].time < t) ++i;
    const Key& a = keys[i - 1];
    const Key& b = keys[i];
    float dt = b.time - a.time;
    if (dt <= 0) return b.value;
    float s = (t - a.time) / dt;
    float s2 = s * s, s3 = s2 * s;
    // Cubic Hermite blend. Tangents are slopes per unit of time, so they are scaled by dt to match
    // s, which runs from 0 to 1.
    return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * dt * a.outTangent + (-2 * s3 + 3 * s2) * b.value +
           (s3 - s2) * dt * b.inTangent;
}

}  // namespace eng
