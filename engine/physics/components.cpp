/*
 * These component methods pass their work to the world's PhysicsWorld, which keeps the bodies.
 * Enabling a collider adds it there and disabling removes it, while a Rigidbody turning on or off
 * reports its whole game object. Without a PhysicsWorld, queries return zeros or null results and
 * commands do nothing. The character methods turn a speed into a displacement before handing it
 * over, and fallSpeed_ carries the fall from one call to the next.
 */
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/render/mesh.h"

namespace eng {

namespace {
// Looked up anew on each call, and null when the world has no such system, so callers test the
// result.
PhysicsWorld* PhysicsOf(const Component& c) {
    return c.world().FindSystem<PhysicsWorld>();
}
}  // namespace

// ---- Collider ---------------------------------------------------------------------------

void Collider::OnEnable() {
    if (PhysicsWorld* p = PhysicsOf(*this)) p->Add(*this);
}

void Collider::OnDisable() {
    if (PhysicsWorld* p = PhysicsOf(*this)) p->Remove(*this);
}

Bounds Collider::bounds() const {
    PhysicsWorld* p = PhysicsOf(*this);
    return p ? p->BoundsOf(*this) : Bounds{};
}

Rigidbody* Collider::attachedRigidbody() const {
    return GetComponent<Rigidbody>();
}

void BoxCollider::Reflect(Reflector<BoxCollider>& r) {
    ENG_FIELDS(r, isTrigger, center, size);
}

void SphereCollider::Reflect(Reflector<SphereCollider>& r) {
    ENG_FIELDS(r, isTrigger, center, radius);
}

void CapsuleCollider::Reflect(Reflector<CapsuleCollider>& r) {
    ENG_FIELDS(r, isTrigger, center, radius, height, direction);
}

void MeshCollider::Reflect(Reflector<MeshCollider>& r) {
    ENG_FIELDS(r, isTrigger, mesh);
}

// ---- CharacterController -------------------------------------------------------------------

CollisionFlags CharacterController::Move(Vec3 motion) {
    PhysicsWorld* p = PhysicsOf(*this);
    return p ? p->Move(*this, motion) : CollisionFlags::None;
}

// Only x and z of speed count; the vertical part comes from fallSpeed_. Each call adds gravity
// again, so call it once per step. Grounded, with gravity -9.81 and dt 0.02, fallSpeed_ becomes
// -0.1962 and the vertical step about -0.0039.
Vec3 CharacterController::SimpleMotion(Vec3 speed, float gravity) {
    const float dt = world().time.deltaTime;
    if (isGrounded) fallSpeed_ = 0;
    fallSpeed_ += gravity * dt;
    return {speed.x * dt, fallSpeed_ * dt, speed.z * dt};
}

bool CharacterController::SimpleMove(Vec3 speed) {
    PhysicsWorld* p = PhysicsOf(*this);
    if (!p) return false;
    // SimpleMotion reads isGrounded as the previous move left it, so it must run before Move; the
    // value returned below is read after both calls.
    Move(SimpleMotion(speed, p->gravity().y));
    AfterSimpleMove();
    return isGrounded;
}

// The fall speed advances here, when the move is queued, not when it is carried out.
void CharacterController::QueueSimpleMove(Vec3 speed) {
    if (PhysicsWorld* p = PhysicsOf(*this)) p->QueueMove(*this, SimpleMotion(speed, p->gravity().y));
}

// The capsule stays upright along world Y: the object's rotation tilts neither it nor the centre
// offset. Height 2 and radius 0.5 at scale 1 put the end centres 0.5 below and above c.
void CharacterController::Capsule(Vec3& bottom, Vec3& top, float& scaledRadius) const {
    Vec3 s = glm::abs(transform().lossyScale());
    Vec3 c = transform().position() + transform().lossyScale() * center;
    scaledRadius = radius * std::max(s.x, s.z);
    // Clamped at zero, so a capsule shorter than its own caps becomes a sphere.
    float h = std::max(height * s.y * 0.5f - scaledRadius, 0.0f);
    bottom = c - Vec3(0, h, 0);
    top = c + Vec3(0, h, 0);
}

void CharacterController::Reflect(Reflector<CharacterController>& r) {
    ENG_FIELDS(r, center, height, radius, stepOffset, slopeLimit, skinWidth);
}

// ---- Rigidbody --------------------------------------------------------------------------------

void Rigidbody::OnEnable() {
    if (PhysicsWorld* p = PhysicsOf(*this)) p->RigidbodyChanged(gameObject());
}

void Rigidbody::OnDisable() {
    if (PhysicsWorld* p = PhysicsOf(*this)) p->RigidbodyChanged(gameObject());
}

Vec3 Rigidbody::velocity() const {
    PhysicsWorld* p = PhysicsOf(*this);
    return p ? p->RigidVelocity(*this, false) : Vec3(0);
}

void Rigidbody::SetVelocity(Vec3 v) {
    if (PhysicsWorld* p = PhysicsOf(*this)) p->SetRigidVelocity(*this, v, false);
}

Vec3 Rigidbody::angularVelocity() const {
    PhysicsWorld* p = PhysicsOf(*this);
    return p ? p->RigidVelocity(*this, true) : Vec3(0);
}

void Rigidbody::SetAngularVelocity(Vec3 w) {
    if (PhysicsWorld* p = PhysicsOf(*this)) p->SetRigidVelocity(*this, w, true);
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
    if (PhysicsWorld* p = PhysicsOf(*this)) p->AddRigidForce(*this, force, mode);
}

// Writes the transform directly, so it works without a PhysicsWorld too.
void Rigidbody::MovePosition(Vec3 position) {
    transform().SetPosition(position);
}
void Rigidbody::MoveRotation(Quat rotation) {
    transform().SetRotation(rotation);
}

void Rigidbody::Reflect(Reflector<Rigidbody>& r) {
    ENG_FIELDS(r, mass, drag, angularDrag, useGravity, isKinematic, freezeRotation, freezePositionX, freezePositionY,
               freezePositionZ, freezeRotationX, freezeRotationY, freezeRotationZ);
}

}  // namespace eng
