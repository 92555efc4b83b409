#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/render/mesh.h"

namespace eng {

namespace {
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
    r.Field("isTrigger", &BoxCollider::isTrigger)
        .Field("center", &BoxCollider::center)
        .Field("size", &BoxCollider::size);
}

void SphereCollider::Reflect(Reflector<SphereCollider>& r) {
    r.Field("isTrigger", &SphereCollider::isTrigger)
        .Field("center", &SphereCollider::center)
        .Field("radius", &SphereCollider::radius);
}

void CapsuleCollider::Reflect(Reflector<CapsuleCollider>& r) {
    r.Field("isTrigger", &CapsuleCollider::isTrigger)
        .Field("center", &CapsuleCollider::center)
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
}

void MeshCollider::Reflect(Reflector<MeshCollider>& r) {
    r.Field("isTrigger", &MeshCollider::isTrigger).Field("mesh", &MeshCollider::mesh);
}

// ---- CharacterController -------------------------------------------------------------------

CollisionFlags CharacterController::Move(Vec3 motion) {
    PhysicsWorld* p = PhysicsOf(*this);
    return p ? p->Move(*this, motion) : CollisionFlags::None;
}

bool CharacterController::SimpleMove(Vec3 speed) {
    PhysicsWorld* p = PhysicsOf(*this);
    if (!p) return false;
    float dt = world().time.deltaTime;
    if (isGrounded) fallSpeed_ = 0;
    fallSpeed_ += p->gravity().y * dt;
    Move(Vec3(speed.x * dt, fallSpeed_ * dt, speed.z * dt));
    if (isGrounded) fallSpeed_ = 0;
    return isGrounded;
}

void CharacterController::Capsule(Vec3& bottom, Vec3& top, float& scaledRadius) const {
    Vec3 s = glm::abs(transform().lossyScale());
    Vec3 c = transform().position() + transform().lossyScale() * center;
    scaledRadius = radius * std::max(s.x, s.z);
    float h = std::max(height * s.y * 0.5f - scaledRadius, 0.0f);
    bottom = c - Vec3(0, h, 0);
    top = c + Vec3(0, h, 0);
}

void CharacterController::Reflect(Reflector<CharacterController>& r) {
    r.Field("center", &CharacterController::center)
        .Field("height", &CharacterController::height)
        .Field("radius", &CharacterController::radius)
        .Field("stepOffset", &CharacterController::stepOffset)
        .Field("slopeLimit", &CharacterController::slopeLimit)
        .Field("skinWidth", &CharacterController::skinWidth);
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

void Rigidbody::MovePosition(Vec3 position) {
    transform().SetPosition(position);
}
void Rigidbody::MoveRotation(Quat rotation) {
    transform().SetRotation(rotation);
}

void Rigidbody::Reflect(Reflector<Rigidbody>& r) {
    r.Field("mass", &Rigidbody::mass)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("freezeRotation", &Rigidbody::freezeRotation)
        .Field("freezePositionX", &Rigidbody::freezePositionX)
        .Field("freezePositionY", &Rigidbody::freezePositionY)
        .Field("freezePositionZ", &Rigidbody::freezePositionZ)
        .Field("freezeRotationX", &Rigidbody::freezeRotationX)
        .Field("freezeRotationY", &Rigidbody::freezeRotationY)
        .Field("freezeRotationZ", &Rigidbody::freezeRotationZ);
}

}  // namespace eng
