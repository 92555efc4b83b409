#pragma once
// Colliders: the shapes objects have in the physics world. A collider follows its
// object's transform (static, moved by code, or riding on a moving parent); with a
// Rigidbody on the same object the simulation moves the object instead.
//
// A collider exists in the physics world while it is enabled and its object is
// active; removing it that way (or destroying it) ends its overlaps silently. Solid
// colliders block the character mover and rigid bodies; triggers block nothing and
// report OnTriggerEnter/Stay/Exit. Sizes are local and scale with the transform.
#include <cstdint>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"

namespace eng {

class Mesh;
class Rigidbody;
class CharacterController;
class PhysicsWorld;

// A world-space axis-aligned box.
struct Bounds {
    Vec3 min{0, 0, 0}, max{0, 0, 0};
    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 size() const { return max - min; }
};

class Collider : public Component {
public:
    bool isTrigger = false;  // reports overlaps instead of blocking (ignored on a CharacterController)

    // The world-space box around the shape as the physics world last saw it
    // (zero when the collider is not in the physics world).
    Bounds bounds() const;
    // The Rigidbody on this object, or null.
    Rigidbody* attachedRigidbody() const;
    bool inPhysicsWorld() const { return body_ >= 0; }

    enum class Shape : uint8_t { Box, Sphere, Capsule, Mesh, Character };
    Shape shape() const { return shape_; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    explicit Collider(Shape s) : shape_(s) {}

private:
    friend class PhysicsWorld;
    Shape shape_;
    int32_t body_ = -1;  // index of its body in the physics world
};

class BoxCollider : public Collider {
public:
    BoxCollider() : Collider(Shape::Box) {}
    Vec3 center{0, 0, 0};  // local offset of the box's centre
    Vec3 size{1, 1, 1};    // local edge lengths
    static void Reflect(Reflector<BoxCollider>& r);
};

class SphereCollider : public Collider {
public:
    SphereCollider() : Collider(Shape::Sphere) {}
    Vec3 center{0, 0, 0};
    float radius = 0.5f;  // scaled by the largest axis of the scale
    static void Reflect(Reflector<SphereCollider>& r);
};

class CapsuleCollider : public Collider {
public:
    CapsuleCollider() : Collider(Shape::Capsule) {}
    Vec3 center{0, 0, 0};
    float radius = 0.5f;
    float height = 2;   // total, end caps included; below 2 x radius it is a sphere
    int direction = 1;  // local axis of the length: 0 X, 1 Y, 2 Z
    static void Reflect(Reflector<CapsuleCollider>& r);
};

// A static triangle mesh (level geometry). Both sides of each triangle collide.
// A moving one is moved as a whole; it is never simulated by a Rigidbody.
class MeshCollider : public Collider {
public:
    MeshCollider() : Collider(Shape::Mesh) {}
    AssetRef<Mesh> mesh;  // none: the collider has no shape and touches nothing
    static void Reflect(Reflector<MeshCollider>& r);
};

// What OnCollisionEnter receives: the other collider and where they touched.
// Valid for the call only.
struct Collision {
    Collider* collider = nullptr;    // the other one
    Vec3 point{0, 0, 0};             // a contact point, world space
    Vec3 normal{0, 1, 0};            // from the other toward this object
    Vec3 relativeVelocity{0, 0, 0};  // of the other relative to this object, metres per second
    GameObject& gameObject() const { return collider->gameObject(); }
    Transform& transform() const { return collider->transform(); }
    Rigidbody* rigidbody() const { return collider->attachedRigidbody(); }
};

// What OnControllerColliderHit receives during CharacterController::Move, once per
// contact. Valid for the call only.
struct ControllerColliderHit {
    CharacterController* controller = nullptr;
    Collider* collider = nullptr;  // what the mover touched
    Vec3 point{0, 0, 0};           // on the touched surface, world space
    Vec3 normal{0, 1, 0};          // of the touched surface, toward the mover
    Vec3 moveDirection{0, 0, 0};   // unit direction of the motion that touched
    float moveLength = 0;          // how far that motion still wanted to go
    GameObject& gameObject() const { return collider->gameObject(); }
    Transform& transform() const { return collider->transform(); }
    Rigidbody* rigidbody() const { return collider->attachedRigidbody(); }
};

}  // namespace eng
