/*
 * Walks a hero toward what the pointer pressed and acts on arrival: it attacks an enemy, sends a
 * message to an NPC, or stops at a ground point. A press casts a ray and stores a goal or a locked
 * object together with a stopping distance. Each later frame refreshes the goal from the lock and
 * takes one step, through the nav mesh agent or the character controller, until the distance is
 * small enough. A freeze, a time scale of 0 or a skill in use stops the walk. A separate component
 * on the canvas reports whether the pointer is over its interface, stamped with the frame it was
 * measured in.
 */
#include "game/control/mouse_move.h"

#include <cmath>
#include <limits>

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/ui/gui.h"
#include "game/combat/attack_trigger.h"
#include "game/combat/auto_lockon.h"
#include "game/combat/status.h"
#include "game/control/character_motor.h"
#include "game/core/hero.h"
#include "game/core/sound.h"
#include "game/core/types.h"

namespace game {

namespace {
constexpr float kGroundStop = 0.15f;  // metres short of a pressed ground point
constexpr float kFade = 0.3f;         // seconds of a cross-fade between idle and run
}  // namespace

void CharacterMouseMoveC::LegacyAnim::Reflect(eng::Reflector<LegacyAnim>& r) {
    ENG_FIELDS(r, idle, run, hurt, runAnimationSpeed);
}

// ---- helpers ------------------------------------------------------------------------------

eng::Animation* CharacterMouseMoveC::Legacy() const {
    eng::GameObject* model = mainModel.get();
    // Looked up on each call, so a changed mainModel takes effect without further setup.
    return model ? model->GetComponent<eng::Animation>() : nullptr;
}

eng::NavMeshAgent* CharacterMouseMoveC::Agent() const {
    return GetComponent<eng::NavMeshAgent>();
}

bool CharacterMouseMoveC::PointerRay(eng::Ray& ray) const {
    const eng::Camera* cam = eng::Camera::main(world());
    if (!cam) return false;
    const eng::Vec2 p = world().Get<eng::Input>().pointer().position;
    ray = cam->ScreenPointToRay({p.x, p.y, 0});
    return true;
}

// The object is tested last, so callers may use hit.gameObject() without a null check after a true
// result.
bool CharacterMouseMoveC::PointerHit(eng::RaycastHit& hit) const {
    eng::Ray ray;
    return PointerRay(ray) &&
           world().Get<eng::PhysicsWorld>().Raycast(ray.origin, ray.direction, hit, eng::kInfiniteDistance,
                                                    eng::LayerMask::All()) &&
           hit.gameObject();
}

// onUi comes from the canvas's caster, which may run after this component in a frame:
// a value from an earlier frame is about where the pointer was, not where it is. The
// interface's own test is of this frame and also covers immediate-mode controls.
bool CharacterMouseMoveC::OverInterface() const {
    return (onUi && onUiFrame_ == world().time.frameCount) || world().Get<eng::Interface>().pointerOverInterface();
}

// ---- operations ---------------------------------------------------------------------------

void CharacterMouseMoveC::StopMoving() {
    // The lock is kept: a later Update may still face the locked object and copy its position into
    // the goal, but with moving false no step is taken until another press.
    moveDestination = transform().position();
    moving = false;
    movingAnim = false;
    if (useNavMeshAgent)
        if (eng::NavMeshAgent* agent = Agent()) agent->ResetPath();
    if (animationType == AnimMode::Legacy) {
        // A fade cannot advance while the time scale is 0: then idle shows at once.
        if (eng::Animation* anim = Legacy(); anim && legacyAnimationSet.idle)
            anim->CrossFade(*legacyAnimationSet.idle, world().time.timeScale == 0 ? 0.0f : kFade);
    } else if (eng::Animator* a = animator.get()) {
        a->SetFloat("horizontal", 0);
    }
}

void CharacterMouseMoveC::SetAnimationSpeed() {
    if (animationType != AnimMode::Legacy) return;
    eng::Animation* anim = Legacy();
    // The speed belongs to the clip's state on the current model, so call this again after
    // changing the model, the clip or runAnimationSpeed.
    if (anim && legacyAnimationSet.run)
        anim->State(*legacyAnimationSet.run).speed = legacyAnimationSet.runAnimationSpeed;
    if (legacyAnimationSet.hurt) {
        if (StatusC* s = GetComponent<StatusC>()) s->hurt = legacyAnimationSet.hurt;
        // The higher layer lets the hurt clip show over clips playing on lower layers.
        if (anim) anim->State(*legacyAnimationSet.hurt).layer = 5;
    }
}

void CharacterMouseMoveC::SetWeaponType(int val, const std::string& idle) {
    // The same fallback as in Start, so this also works when called before Start: own model, then
    // the status's model, then this object.
    if (!mainModel)
        if (const StatusC* s = GetComponent<StatusC>()) mainModel = s->mainModel;
    if (!mainModel) mainModel = &gameObject();
    animator = mainModel->GetComponent<eng::Animator>();
    if (eng::Animator* a = animator.get()) {
        a->SetInteger("weaponType", val);
        a->Play(idle);
    }
}

void CharacterMouseMoveC::LookMouse() {
    if (OverInterface()) return;
    eng::Ray ray;
    if (!PointerRay(ray)) return;
    const eng::Vec3 p = transform().position();
    // Intersects the ray with the horizontal plane at the hero's height. With the camera 10 metres
    // above that plane and a ray direction of y -0.5, t is -10 / -0.5 = 20. A ray parallel to the
    // plane has no intersection, and t <= 0 means the plane lies behind the ray.
    const float denom = glm::dot(ray.direction, eng::vec3::up);
    if (std::fabs(denom) < 8 * std::numeric_limits<float>::denorm_min()) return;
    const float t = glm::dot(p - ray.origin, eng::vec3::up) / denom;
    if (t <= 0) return;
    const eng::Vec3 d = ray.GetPoint(t) - p;
    // Both points lie on that plane, so the turn is about the vertical axis; a zero vector would
    // have no direction to look in.
    if (glm::dot(d, d) > 0) transform().SetRotation(eng::LookRotation(d));
}

void CharacterMouseMoveC::CharacterMoveTowards() {
    eng::RaycastHit hit;
    // A ray that hits nothing leaves the current goal and lock as they were.
    if (!PointerHit(hit)) return;
    moving = true;
    eng::GameObject* o = hit.gameObject();
    if (o->CompareTag(tags::kNpc)) {
        // No goal is stored for a locked object: Update copies its position each frame, so a
        // moving one is followed.
        lockOnTarget = o;
        dist = npcInteractRange;
    } else if (o->CompareTag(tags::kEnemy)) {
        lockOnTarget = o;
        dist = targetApproachDistance;
    } else {
        FaceOnGround(transform(), hit.point);
        // Without clearing the lock, Update would overwrite the ground goal with the old target's
        // position.
        lockOnTarget.Reset();
        moveDestination = {hit.point.x, transform().position().y, hit.point.z};
        dist = kGroundStop;
    }
}

void CharacterMouseMoveC::MoveTowardsTarget(eng::Vec3 target) {
    const eng::Vec3 p = transform().position();
    // The goal is brought to the hero's own height, so a difference in height neither counts
    // toward the distance nor tilts the step.
    const eng::Vec3 goal(target.x, p.y, target.z);
    const eng::Vec3 to = goal - p;
    const float d = std::sqrt(to.x * to.x + to.z * to.z);
    eng::NavMeshAgent* agent = Agent();
    if (d > dist) {
        if (useNavMeshAgent && agent) {
            agent->SetDestination(goal);
        } else if (eng::CharacterController* cc = controller_.get()) {
            // Dividing by d gives unit length, so the step is moveSpeed times the frame time: at
            // speed 6 and 0.02 s it is 0.12 metres. The small-distance case avoids dividing by
            // zero when dist is 0 or less.
            const eng::Vec3 dir = d <= 0.00001f ? eng::Vec3(0) : to / d;
            cc->Move(dir * moveSpeed * world().time.deltaTime);
        }
        movingAnim = true;
        PlayWhileQuiet(gameObject(), walkingSound);
        return;
    }
    movingAnim = false;
    eng::GameObject* t = lockOnTarget.get();
    const bool monster = t && t->CompareTag(tags::kEnemy);
    // For a monster, moving stays true, so each frame in range tries another attack unless one is
    // being cast, and the walk resumes if the monster goes out of range. Clearing the path keeps
    // the agent from walking on toward it. Once the monster is gone the lock reads null, and the
    // next step within range ends the walk.
    if (monster)
        if (AttackTriggerC* attack = GetComponent<AttackTriggerC>(); attack && !attack->isCasting) {
            attack->TriggerAttack();
            if (agent) agent->ResetPath();
        }
    // moving is cleared right after, so the message goes out once per arrival and not on every
    // frame in range.
    if (t && t->CompareTag(tags::kNpc)) t->SendMessage(sendMsgNpc);
    if (!monster) moving = false;
}

// ---- frame --------------------------------------------------------------------------------

void CharacterMouseMoveC::Start() {
    // The model has to be settled first: SetAnimationSpeed and the animator lookup below both read
    // it.
    if (!mainModel)
        if (const StatusC* s = GetComponent<StatusC>()) mainModel = s->mainModel;
    if (!mainModel) mainModel = &gameObject();
    controller_ = GetComponent<eng::CharacterController>();
    moveDestination = transform().position();
    moving = false;
    gameObject().SetTag(std::string(tags::kPlayer));
    lockOnTarget.Reset();
    SetAnimationSpeed();
    if (animationType == AnimMode::Mecanim) {
        animator = mainModel->GetComponent<eng::Animator>();
        if (AttackTriggerC* attack = GetComponent<AttackTriggerC>()) attack->SetMecanim();
    }
}

void CharacterMouseMoveC::Update() {
    const StatusC* status = GetComponent<StatusC>();
    const bool frozen = status && status->freeze;
    if (frozen)
        if (eng::NavMeshAgent* agent = Agent()) {
            agent->SetDestination(transform().position());
            StopMoving();
        }
    // Paused or frozen frames end here, before input is read. A button still held afterwards can
    // start a walk if nothing is locked.
    if (world().time.timeScale == 0 || frozen) {
        StopMoving();
        return;
    }
    // The frame goes on after this stop, so a press can still choose a new goal, and a locked
    // object turns the hero back toward itself below.
    if (const AttackTriggerC* attack = GetComponent<AttackTriggerC>(); attack && attack->useSkill) {
        LookMouse();
        StopMoving();
    }

    const eng::Input& device = world().Get<eng::Input>();
    const bool pressed = device.GetButtonDown(input::kFire1);
    const bool overUi = OverInterface();
    // Without a lock, holding the button picks the goal anew each frame, so the hero follows a
    // dragged pointer. With a lock it takes a fresh press, so dragging off a target does not drop
    // it.
    if (device.GetButton(input::kFire1) && !lockOnTarget && !overUi) CharacterMoveTowards();
    if (pressed && lockOnTarget) CharacterMoveTowards();

    eng::RaycastHit hit;
    if (PointerHit(hit)) {
        // A press on the interface leaves no marker in the world.
        if (clickEffect && pressed && !overUi)
            world().Instantiate(clickEffect, hit.point, clickEffect.get()->transform().rotation());
        if (attackCursor) showIcon = hit.gameObject()->CompareTag(tags::kEnemy);
    }

    // Runs before the step below, so the step uses the locked object's position from this frame.
    if (eng::GameObject* t = lockOnTarget.get()) {
        FaceOnGround(transform(), t->transform().position());
        moveDestination = t->transform().position();
    }
    const CharacterMotorC* motor = GetComponent<CharacterMotorC>();
    // Losing control skips the step but keeps moving and the goal, so the walk resumes when
    // control returns.
    if (moving && (!motor || motor->canControl)) MoveTowardsTarget(moveDestination);

    if (animationType == AnimMode::Legacy) {
        const auto& clip = movingAnim ? legacyAnimationSet.run : legacyAnimationSet.idle;
        if (eng::Animation* anim = Legacy(); anim && clip) anim->CrossFade(*clip, kFade);
    } else if (eng::Animator* a = animator.get()) {
        a->SetBool("hurt", status && status->flinch);
        a->SetFloat("horizontal", movingAnim ? 1.0f : 0.0f);
    }
}

void CharacterMouseMoveC::OnGUI() {
    if (!attackCursor || !showIcon) return;
    const eng::Vec2 p = eng::gui::FromScreenPoint(world().Get<eng::Input>().pointer().position);
    eng::gui::DrawTexture({p.x - 2, p.y - 3, 30, 30}, attackCursor.get());
}

void CharacterMouseMoveC::Reflect(eng::Reflector<CharacterMouseMoveC>& r) {
    ENG_FIELDS(r, mainModel, moveSpeed, attackCursor, targetApproachDistance, clickEffect, walkingSound, moveDestination,
               lockOnTarget, moving, movingAnim, dist, showIcon, animationType, legacyAnimationSet, animator,
               npcInteractRange, sendMsgNpc, useNavMeshAgent, onUi);
    ENG_METHODS(r, StopMoving, SetAnimationSpeed, LookMouse, CharacterMoveTowards, MoveTowardsTarget);
}

// ---- the canvas's caster ------------------------------------------------------------------

void MouseMoveRaycast::Update() {
    // Searched again whenever the reference is empty, so a hero that appears later or replaces a
    // destroyed one is picked up.
    CharacterMouseMoveC* p = player.get();
    if (!p) {
        p = FindHeroComponent<CharacterMouseMoveC>(world());
        player = p;
    }
    if (!p) return;
    // The flag is cleared and stamped before the cast, so a result from an earlier frame cannot
    // outlive a frame without hits.
    p->onUi = false;
    p->onUiFrame_ = world().time.frameCount;
    world().Get<eng::Interface>().Raycast(world().Get<eng::Input>().pointer().position, hits_);
    for (const auto& h : hits_)
        if (h.layer == eng::Interface::kInterfaceLayer && h.object->transform().IsChildOf(transform())) {
            p->onUi = true;
            break;
        }
}

void MouseMoveRaycast::Reflect(eng::Reflector<MouseMoveRaycast>& r) {
    ENG_FIELDS(r, player);
}

}  // namespace game
