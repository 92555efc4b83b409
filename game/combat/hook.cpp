/*
 * Runs the hook as a small state machine. Start copies the attacker and side from the payload,
 * which the contact check and the pull depend on. A contact turns flying into pulling and starts
 * the Pull routine, while Update moves the hook or the victim according to the state. Update ends
 * the pull on arrival and the routine ends it on time, both through Finish.
 */
#include "game/combat/hook.h"

#include "engine/anim/animation.h"
#include "engine/core/registry.h"
#include "engine/core/world.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "game/combat/bullet_status.h"
#include "game/combat/status.h"

namespace game {

namespace {
constexpr int kStateFlying = 0, kStatePulling = 1, kStateDone = 2;
constexpr float kArrival = 1.0f;
constexpr int kPullLayer = 17;
}  // namespace

void Hook::Start() {
    if (auto* payload = GetComponent<BulletStatusC>()) {
        hitEffect = payload->hitEffect;
        shooterTag = payload->shooterTag;
        shooter = payload->shooter;
    }
    // The attacker's model is its StatusC's, which means the attacker itself while unset.
    if (shooter)
        if (auto* status = shooter->GetComponent<StatusC>())
            mainModel = status->mainModel ? status->mainModel : shooter;
    // The countdown starts here and is not extended by a hit: with the defaults of 1 and 3 seconds
    // it ends a pull before hookDuration does.
    world().Destroy(gameObject(), duration);
}

void Hook::Finish() {
    // With the state done, a later Update or trigger call on this hook does nothing.
    state = kStateDone;
    world().Destroy(gameObject());
}

void Hook::Update() {
    const float step = speed * world().time.deltaTime;
    eng::Transform& self = transform();
    if (state == kStateFlying) {
        // The direction is not normalised, so its length scales the flight speed.
        self.SetPosition(self.position() + self.rotation() * relativeDirection * step);
        return;
    }
    if (state != kStatePulling || !target || !shooter) return;
    eng::Transform& victim = target->transform();
    eng::Vec3 toShooter = shooter->transform().position() - victim.position();
    float distance = glm::length(toShooter);
    // This also catches a distance of 0 before the division below.
    if (distance <= kArrival) {
        Finish();
        return;
    }
    eng::Vec3 motion = toShooter / distance * step;
    // A victim without a character mover is slid by its transform.
    if (auto* mover = target->GetComponent<eng::CharacterController>(); mover && mover->isActiveAndEnabled())
        mover->Move(motion);
    else
        victim.SetPosition(victim.position() + motion);
    self.SetPosition(eng::MoveTowards(self.position(), shooter->transform().position(), step));
}

void Hook::OnTriggerEnter(eng::Collider& other) {
    // Only the first victim counts; contacts during a pull are ignored.
    if (state != kStateFlying) return;
    eng::GameObject& body = other.gameObject();
    if (body.CompareTag(tags::kWall)) {
        eng::Transform& self = transform();
        if (hitEffect) world().Instantiate(hitEffect, self.position(), self.rotation());
        // A penetrating hook flies on, yet still spawns the effect at each wall it enters.
        if (!penetrate) world().Destroy(gameObject());
        return;
    }
    if (!CanAfflict(shooterTag, body.tag())) return;
    // Target and state are set before the routine starts, so a further contact cannot start a
    // second pull.
    target = &body;
    state = kStatePulling;
    StartRoutine(Pull());
}

eng::Routine Hook::Pull() {
    if (mainModel && pullAnimation)
        if (auto* anim = mainModel->GetComponentInChildren<eng::Animation>()) {
            anim->State(*pullAnimation).layer = kPullLayer;
            anim->Play(*pullAnimation);
        }
    for (auto* volume : gameObject().GetComponents<eng::Collider>()) volume->SetEnabled(false);
    co_await eng::Wait(hookDuration);
    Finish();
}

void Hook::Reflect(eng::Reflector<Hook>& r) {
    ENG_FIELDS(r, hookDuration, hookSpeed, target, shooterTag, shooter, penetrate, relativeDirection, duration, speed,
               pullAnimation, mainModel, hitEffect, state);
    ENG_METHODS(r, Pull);
}

}  // namespace game
