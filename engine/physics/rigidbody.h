#pragma once
// A body simulated by the physics world (dynamic), or one moved by code that pushes
// dynamic bodies (kinematic). It uses the first collider on its own object; colliders on
// children keep following their transforms as plain colliders.
//
// A dynamic body writes its pose to the object's transform after each physics step;
// setting the transform by code teleports it. Solid bodies touching report
// OnCollisionEnter on both objects when the touch starts.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"

namespace eng {

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };
inline auto EnumEntries(ForceMode) {
    return std::array<EnumEntry<ForceMode>, 4>{{{"Force", ForceMode::Force},
                                                {"Acceleration", ForceMode::Acceleration},
                                                {"Impulse", ForceMode::Impulse},
                                                {"VelocityChange", ForceMode::VelocityChange}}};
}

class Rigidbody : public Component {
public:
    float mass = 1;             // kilograms
    float drag = 0;             // linear damping per second, 0 to 1
    float angularDrag = 0.05f;  // angular damping per second, 0 to 1
    bool useGravity = true;
    bool isKinematic = false;     // moved by its transform, never by forces
    bool freezeRotation = false;  // no rotation from the simulation at all
    bool freezePositionX = false, freezePositionY = false, freezePositionZ = false;
    bool freezeRotationX = false, freezeRotationY = false, freezeRotationZ = false;

    // World-space velocities (metres per second; radians per second). Reading gives the
    // simulation's; setting them takes effect at once.
    Vec3 velocity() const;
    void SetVelocity(Vec3 v);
    Vec3 angularVelocity() const;
    void SetAngularVelocity(Vec3 w);

    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    // For kinematic bodies: where to be after the next physics step.
    void MovePosition(Vec3 position);
    void MoveRotation(Quat rotation);

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(Reflector<Rigidbody>& r);
};

}  // namespace eng
