/*
 * Runs a turret from arrival to removal through two routines and Update, which meet in state and
 * lockTarget. ActivateTurret waits out the arrival, sets state to 1, settles side and powers,
 * starts Attack and finally destroys the object. While lockon is set, Update flies the turret in
 * state 0, then picks and aims at the nearest target, which Attack checks before each shot.
 */
#include "game/enemies/turret.h"

#include "engine/anim/animation.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/combat/bullet_status.h"
#include "game/core/global_condition.h"
#include "game/core/types.h"

namespace game {

namespace {
constexpr int kPower = 100;              // attack powers of a planted turret's shots
constexpr float kLevelTolerance = 0.3f;  // metres of height difference aimed at as level
}  // namespace

void TurretC::Start() {
    if (!attackPoint) attackPoint = &gameObject();
    if (!mainModel) mainModel = &gameObject();
    if (lockYAxis) {
        eng::Vec3 e = transform().eulerAngles();
        // Clears pitch and roll once; Aim then flattens its direction in this mode, so the turret
        // stays upright.
        transform().SetEulerAngles({0, e.y, 0});
    }
    StartRoutine(ActivateTurret());
}

void TurretC::PlayClip(const std::string& name) {
    if (name.empty()) return;
    if (eng::GameObject* model = mainModel.get())
        if (eng::Animation* anim = model->GetComponentInChildren<eng::Animation>()) anim->Play(name);
}

// A missing model, Animation or clip gives 0, so a wrong clip name costs ActivateTurret a wait of
// 0 s and not a null access.
float TurretC::ClipLength(const std::string& name) {
    eng::GameObject* model = mainModel.get();
    eng::Animation* anim = model ? model->GetComponentInChildren<eng::Animation>() : nullptr;
    eng::AnimationState* clip = anim ? anim->State(name) : nullptr;
    return clip ? clip->length() : 0;
}

eng::Routine TurretC::ActivateTurret() {
    if (!spawnAnim.empty()) {
        PlayClip(spawnAnim);
        co_await eng::Wait(ClipLength(spawnAnim));
    }
    // state is still 0 during the clip as well, so an undisturbed flight lasts the clip length
    // plus startDelay: 0.5 s and 1 s at speed 20 cover about 30 m.
    co_await eng::Wait(startDelay);
    state = 1;
    if (BulletStatusC* payload = GetComponent<BulletStatusC>()) {
        shooterTag = payload->shooterTag;
        // A summoned turret is stamped by its caster: that caster fires it.
        if (!shooter) shooter = payload->shooter;
    }
    str = matk = kPower;
    // Needs the shooterTag copied above, and must be set before Attack starts. Sides other than
    // the player's and \"Ally\" aim at the player's tag.
    targetTag = std::string(shooterTag == kSidePlayer || shooterTag == tags::kAlly ? tags::kEnemy : tags::kPlayer);
    // Attack runs alongside the wait below and its firing loop has no exit of its own; the
    // turret's life is bounded by the Destroy at the end.
    StartRoutine(Attack());
    co_await eng::Wait(duration);
    if (destroyEffect) world().Instantiate(destroyEffect, transform().position(), transform().rotation());
    world().Destroy(gameObject());
}

void TurretC::Update() {
    if (!lockon) return;
    if (state == 0) {
        transform().Translate(relativeDirection * speed * world().time.deltaTime, eng::Space::Self);
        return;
    }
    FindClosestEnemy();
    if (eng::GameObject* target = lockTarget.get()) Aim(target->transform().position());
}

void TurretC::Aim(eng::Vec3 target) {
    eng::Vec3 d = target - transform().position();
    if (lockYAxis) {
        d.y = 0;
        // A target straight above or below flattens to a zero vector, which gives no heading. The
        // Slerp factor is a share of the remaining turn: 40 * 0.016 s = 0.64, so the turn depends
        // on frame time.
        if (glm::dot(d, d) > 1e-12f)
            transform().SetRotation(
                eng::Slerp(transform().rotation(), eng::LookRotation(d), rotateSpeed * world().time.deltaTime));
    } else if (glm::dot(d, d) > 1e-12f) {
        transform().LookAt(target);
    }
    eng::Transform& point = attackPoint ? attackPoint->transform() : transform();
    eng::Vec3 aim = target;
    // From a point at height 1.5, a target at 1.0 differs by 0.5 and is aimed at as 1.8; a target
    // at 1.3 differs by 0.2 and is aimed at unchanged.
    if (std::abs(point.position().y - target.y) > kLevelTolerance) aim.y += aimUpward;
    if (glm::length(aim - point.position()) > 1e-6f) point.LookAt(aim);
}

void TurretC::DropVanishedTarget() {
    // Destroyed this frame: its Ref still resolves until the frame ends.
    if (eng::GameObject* old = lockTarget.get(); old && old->destroying()) lockTarget = {};
}

void TurretC::FindClosestEnemy() {
    DropVanishedTarget();
    found_.clear();
    world().FindGameObjectsWithTag(targetTag, found_);
    eng::Vec3 here = transform().position();
    float best = radius * radius;
    eng::GameObject* nearest = nullptr;
    for (eng::GameObject* o : found_) {
        if (o->destroying()) continue;
        eng::Vec3 d = o->transform().position() - here;
        float sq = glm::dot(d, d);
        // Compares squared distances to avoid roots. With radius 20 the limit is 400: a body at
        // exactly 20 m is accepted first, a second at the same distance is not, and one at 15 m
        // (225) replaces it.
        if (sq <= best && (!nearest || sq < best)) {
            nearest = o;
            best = sq;
        }
    }
    if (nearest) lockTarget = nearest;
}

// Ends the flight only. ActivateTurret still waits out startDelay before it starts Attack, so a
// turret stopped early does not fire at once.
void TurretC::OnTriggerEnter(eng::Collider& other) {
    if (state != 0) return;
    eng::GameObject& body = other.gameObject();
    if (body.CompareTag(tags::kWall) || body.CompareTag(tags::kEnemy)) state = 1;
}

eng::Routine TurretC::Attack() {
    if (GlobalConditionC::freezeAll) co_return;
    int fired = 0;
    for (;;) {
        DropVanishedTarget();
        // With the defaults, shots leave at about 0, 0.2 and 0.4 s, the pause starts at 0.6 s and
        // the next burst at 1.6 s. A lost target or missing shooter takes the same pause, and
        // resetting fired makes the next burst a full one.
        if (fired < continous && shooter && (lockTarget || !lockon)) {
            PlayClip(attackAnim);
            eng::Transform& point = attackPoint ? attackPoint->transform() : transform();
            if (attackEffect) world().Instantiate(attackEffect, point.position(), point.rotation());
            if (eng::GameObject* shot = world().Instantiate(bullet1, point.position(), point.rotation()))
                if (BulletStatusC* payload = shot->GetComponent<BulletStatusC>())
                    payload->Setting(str, matk, shooterTag, shooter);
            ++fired;
            co_await eng::Wait(continueDelay);
        } else {
            PlayClip(idleAnim);
            co_await eng::Wait(attackDelay);
            fired = 0;
        }
    }
}

void TurretC::Reflect(eng::Reflector<TurretC>& r) {
    ENG_FIELDS(r, startDelay, speed, radius, attackPoint, lockTarget, lockon, duration, attackDelay, continous,
               continueDelay, bullet1, destroyEffect, str, matk, shooter, shooterTag, targetTag, state,
               relativeDirection, closest, rotateSpeed, mainModel, idleAnim, attackAnim, spawnAnim, attackEffect,
               lockYAxis, aimUpward);
    ENG_METHODS(r, ActivateTurret, Attack, FindClosestEnemy);
}

}  // namespace game
