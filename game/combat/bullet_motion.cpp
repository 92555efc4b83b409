/*
 * Moves attack objects and ends them at walls or when their time is up. The two moving kinds copy
 * the hit effect from the BulletStatusC beside them in Start and schedule their own removal there,
 * so the payload has to be stamped before that for its shooter to be known. Both end at a wall
 * through EndAtWall, BulletShotC at once and BulletSetParentC only after the physics step.
 * BulletChildGetDamageC does not move or end anything; it only passes on a finished roll.
 */
#include "game/combat/bullet_motion.h"

#include "engine/core/registry.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/combat/bullet_status.h"

namespace game {

namespace {
// Spawns the effect (if any) at the object and removes the object.
void EndAtWall(eng::Component& c, const eng::TemplateRef& hitEffect) {
    eng::Transform& t = c.transform();
    if (hitEffect) c.world().Instantiate(hitEffect, t.position(), t.rotation());
    c.world().Destroy(c.gameObject());
}
}  // namespace

void BulletShotC::Start() {
    // The payload's effect replaces the one set on this component, even when the payload's is
    // unset.
    if (auto* payload = GetComponent<BulletStatusC>()) hitEffect = payload->hitEffect;
    world().Destroy(gameObject(), duration);
}

void BulletShotC::Update() {
    eng::Transform& t = transform();
    // At 20 metres per second a frame of 0.02 s moves it 0.4 metres. relativeDirection is not
    // normalised, so its length scales the speed as well.
    t.SetPosition(t.position() + t.rotation() * relativeDirection * (Speed * world().time.deltaTime));
}

void BulletShotC::OnTriggerEnter(eng::Collider& other) {
    if (other.gameObject().CompareTag(tags::kWall)) EndAtWall(*this, hitEffect);
}

void BulletShotC::Reflect(eng::Reflector<BulletShotC>& r) {
    ENG_FIELDS(r, Speed, relativeDirection, duration, shooterTag, hitEffect);
}

void BulletSetParentC::Start() {
    auto* payload = GetComponent<BulletStatusC>();
    if (payload) hitEffect = payload->hitEffect;
    eng::GameObject* shooter = payload ? payload->shooter.get() : nullptr;
    if (shooter) {
        eng::Transform& t = transform();
        t.SetParent(&shooter->transform());
        eng::Vec3 p = t.position();
        // Only z is taken from the shooter; x and y stay what they are after the parenting.
        t.SetPosition({p.x, p.y, shooter->transform().position().z});
    } else {
        world().log.Warning("Please assign Shooter");
    }
    world().Destroy(gameObject(), duration);
}

void BulletSetParentC::OnTriggerEnter(eng::Collider& other) {
    if (penetrate || ending_ || !other.gameObject().CompareTag(tags::kWall)) return;
    // Set before the routine starts, so that touching a second wall in the same step does not
    // start another one and spawn the hit effect twice.
    ending_ = true;
    StartRoutine(EndAfterThisStep());
}

// Resumes after the trigger callbacks of the step that touched the wall.
eng::Routine BulletSetParentC::EndAfterThisStep() {
    co_await eng::NextPhysicsStep();
    EndAtWall(*this, hitEffect);
}

void BulletSetParentC::Reflect(eng::Reflector<BulletSetParentC>& r) {
    ENG_FIELDS(r, duration, shooterTag, penetrate, hitEffect);
}

void BulletChildGetDamageC::Start() {
    auto* own = GetComponent<BulletStatusC>();
    BulletStatusC* parent = master ? master->GetComponent<BulletStatusC>() : nullptr;
    if (!own || !parent) {
        world().log.Warning("Please assign Master");
        return;
    }
    // The copy is taken once, so the master must have its roll by now; a later Setting there does
    // not reach this object.
    own->totalDamage = parent->totalDamage;
    own->shooterTag = parent->shooterTag;
}

void BulletChildGetDamageC::Reflect(eng::Reflector<BulletChildGetDamageC>& r) {
    ENG_FIELDS(r, master);
}

}  // namespace game
