#pragma once
// Vector, rotation and curve maths in the engine's conventions:
// left-handed, Y up, +Z forward, +X right, metres; Euler angles in degrees,
// applied roll (Z), then pitch (X), then yaw (Y), read back in [0, 360).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

namespace eng {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

namespace vec3 {
inline constexpr Vec3 zero{0, 0, 0};
inline constexpr Vec3 one{1, 1, 1};
inline constexpr Vec3 up{0, 1, 0};
inline constexpr Vec3 down{0, -1, 0};
inline constexpr Vec3 forward{0, 0, 1};
inline constexpr Vec3 back{0, 0, -1};
inline constexpr Vec3 right{1, 0, 0};
inline constexpr Vec3 left{-1, 0, 0};
}  // namespace vec3

inline const Quat kIdentity{1, 0, 0, 0};  // w, x, y, z

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(const Color&, const Color&) = default;
    static Color Lerp(const Color& a, const Color& b, float t);
};

// A pixel rectangle: x and y of its corner, then its size.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    bool Contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// Rotations.
Quat Euler(float x, float y, float z);
inline Quat Euler(Vec3 e) { return Euler(e.x, e.y, e.z); }
Vec3 EulerAngles(const Quat& q);  // each in [0, 360)
Quat AngleAxis(float degrees, Vec3 axis);
// Rotation whose +Z looks along forward with +Y as close to up as possible.
// A zero forward gives the identity.
Quat LookRotation(Vec3 forward, Vec3 up = vec3::up);
Quat Slerp(const Quat& a, const Quat& b, float t);  // t clamped to [0, 1]
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);
float Angle(const Quat& a, const Quat& b);  // degrees
Quat FromToRotation(Vec3 from, Vec3 to);

// Vectors.
float Angle(Vec3 from, Vec3 to);  // unsigned, degrees
Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistance);
Vec3 ClampMagnitude(Vec3 v, float maxLength);
Vec3 ProjectOnPlane(Vec3 v, Vec3 planeNormal);
Vec3 Project(Vec3 v, Vec3 onNormal);
Vec3 Normalized(Vec3 v);  // zero stays zero
Vec3 RotateTowards(Vec3 current, Vec3 target, float maxRadians, float maxMagnitude);
Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime,
                float maxSpeed = 1e30f);

// Trigonometry that gives the same bits on every CPU, for everything the simulation computes:
// the C library's asin, acos, atan2 and tan differ in the last bit between x86-64 and ARM64
// for some arguments, so one replay would play differently on a phone. Radians; within one
// float step of the exact value (Tan for |x| < 1e5).
float Asin(float x);
float Acos(float x);
float Atan2(float y, float x);
float Tan(float x);

// Scalars.
float Clamp01(float v);
float Lerp(float a, float b, float t);  // t clamped
float LerpAngle(float a, float b, float t);
float MoveTowards(float current, float target, float maxDelta);
float MoveTowardsAngle(float current, float target, float maxDelta);
float DeltaAngle(float current, float target);  // shortest signed difference, degrees
float Repeat(float t, float length);
float PingPong(float t, float length);
float InverseLerp(float a, float b, float v);
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = 1e30f);
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime,
                      float deltaTime, float maxSpeed = 1e30f);
float SmoothStep(float from, float to, float t);

// A curve through keyed values, smooth between keys (cubic Hermite with the
// keys' tangents; zero tangents ease in and out of each key). Outside the keys
// it holds the first or last value; with no keys it is 0.
struct Curve {
    struct Key {
        float time = 0;
        float value = 0;
        float inTangent = 0;
        float outTangent = 0;
    };
    std::vector<Key> keys;  // sorted by time

    float Evaluate(float t) const;
};

}  // namespace eng
