#pragma once
// The character mover: an upright capsule moved by displacements with collide-and-slide.
//
// Move(displacement) goes up, then sideways, then down: it slides along what it hits,
// steps onto ledges up to stepOffset high, treats ground steeper than slopeLimit as a
// wall (it never climbs it; sliding down steep ground is the caller's job), keeps
// skinWidth of space around itself and never passes through solid colliders however
// long the move. Characters block each other. It reports each contact to
// OnControllerColliderHit on its own object's components before Move returns, and the
// touched object's components get OnCollisionEnter (at the next physics step's
// callbacks) when a touch starts.
//
// The capsule ignores the object's rotation; `center`, `height` and `radius` scale with
// the transform's scale. Called while disabled or inactive, Move does nothing.
#include <cstdint>

#include "engine/physics/collider.h"

namespace eng {

enum class CollisionFlags : uint8_t { None = 0, Sides = 1, Above = 2, Below = 4 };
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return CollisionFlags(uint8_t(a) | uint8_t(b));
}
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
    return CollisionFlags(uint8_t(a) & uint8_t(b));
}
inline CollisionFlags& operator|=(CollisionFlags& a, CollisionFlags b) {
    return a = a | b;
}
// True when any of `which` is set in `flags`.
constexpr bool Has(CollisionFlags flags, CollisionFlags which) {
    return (flags & which) != CollisionFlags::None;
}

class CharacterController : public Collider {
public:
    CharacterController() : Collider(Shape::Character) {}

    Vec3 center{0, 0, 0};     // local offset of the capsule's centre from the object's position
    float height = 2;         // metres, end caps included
    float radius = 0.5f;      // metres
    float stepOffset = 0.3f;  // highest ledge it steps onto, metres
    float slopeLimit = 45;    // steepest ground it walks up, degrees from horizontal
    float skinWidth = 0.08f;  // space kept between the capsule and what it touches, metres

    // Results of the last Move.
    bool isGrounded = false;  // touched ground below
    Vec3 velocity{0, 0, 0};   // distance moved / frame step, metres per second
    CollisionFlags collisionFlags = CollisionFlags::None;

    // Moves by `motion` (world space, metres) with collision; returns where it touched.
    CollisionFlags Move(Vec3 motion);
    // Moves at `speed` (metres per second; its y is ignored) for this frame step with
    // the world's gravity; returns isGrounded.
    bool SimpleMove(Vec3 speed);
    // SimpleMove made later, with every other queued move, at the next of: the end of
    // the frame's Update phase (its routines included), the next physics step, the end
    // of the frame. The moves of one batch all start from the world as it stands then
    // (each sees the others where they stood), so a crowd's moves share the physics
    // threads; their results and transforms, then their OnControllerColliderHit calls
    // (to the components that had it when the batch began), follow in the order they were
    // queued. Queued twice before that, the motions add up.
    void QueueSimpleMove(Vec3 speed);

    // World-space centres of the capsule's end spheres (bottom, top) and its scaled radius.
    void Capsule(Vec3& bottom, Vec3& top, float& scaledRadius) const;

    static void Reflect(Reflector<CharacterController>& r);

private:
    friend class PhysicsWorld;
    // This frame step's motion at `speed` with gravity from fallSpeed_.
    Vec3 SimpleMotion(Vec3 speed, float gravity);
    void AfterSimpleMove() {
        if (isGrounded) fallSpeed_ = 0;
    }
    float fallSpeed_ = 0;  // SimpleMove's vertical speed, metres per second
    int32_t queued_ = -1;  // its entry in the physics world's queue of moves
};

}  // namespace eng
