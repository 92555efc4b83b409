/*
 * Turns ground contact and move input into body animation, in two independent components.
 * PlayerAnimationC picks one clip per frame and cross-fades to it, while PlayerMecanimAnimationC
 * writes parameters and leaves the choice of state to the animator. Both resolve their model in
 * Start, look the stick up again on each frame that reads input, and do nothing while the time
 * scale is 0. StatusC and AttackTriggerC on the same object supply the flinch and casting flags
 * and receive the hurt clip or the jump parameter's name.
 */
#include "game/control/player_animation.h"

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/character_controller.h"
#include "game/combat/attack_trigger.h"
#include "game/combat/status.h"
#include "game/control/joystick.h"

namespace game {

namespace {
// The comparisons are strict, so an input of exactly 0.1 still counts as standing.
constexpr float kDeadZone = 0.1f;

// A missing character controller gives false, which both Update methods treat as airborne.
bool Grounded(const eng::CharacterController* cc) {
    return cc && eng::Has(cc->collisionFlags, eng::CollisionFlags::Below);
}

// mainModel when set, else StatusC.mainModel, else the object itself; the choice is kept.
eng::GameObject& ModelOf(eng::Component& self, eng::Ref<eng::GameObject>& mainModel) {
    // The result is written through the reference into the caller's field, so a later call returns
    // the same model even if StatusC.mainModel has changed since.
    if (!mainModel) {
        const StatusC* s = self.GetComponent<StatusC>();
        mainModel = s && s->mainModel ? s->mainModel : eng::Ref<eng::GameObject>(&self.gameObject());
    }
    return *mainModel;
}
}  // namespace

// ---- clips --------------------------------------------------------------------------------

eng::Animation* PlayerAnimationC::Legacy() const {
    eng::GameObject* model = mainModel.get();
    return model ? model->GetComponent<eng::Animation>() : nullptr;
}

void PlayerAnimationC::ApplySpeeds() {
    eng::Animation* anim = Legacy();
    if (!anim || world().time.timeScale == 0) return;
    // Idle, jump and hurt are not touched here and keep their own speeds; unset clips are skipped.
    for (auto* clip : {&run, &right, &left})
        if (*clip) anim->State(**clip).speed = runMaxAnimationSpeed;
    if (back) anim->State(*back).speed = backMaxAnimationSpeed;
}

void PlayerAnimationC::Start() {
    if (!player) player = &gameObject();
    // Must run before ApplySpeeds and Legacy, which read mainModel and find no clips while it is
    // empty.
    ModelOf(*this, mainModel);
    controller_ = player->GetComponent<eng::CharacterController>();
    FindStick(world(), joyStick);
    ApplySpeeds();
    eng::Animation* anim = Legacy();
    if (anim && jump) anim->State(*jump).wrapMode = eng::WrapMode::ClampForever;
    if (hurt) {
        if (StatusC* s = GetComponent<StatusC>()) s->hurt = hurt;
        if (anim) anim->State(*hurt).layer = 5;
    }
}

void PlayerAnimationC::AnimationSpeedSet() {
    const AttackTriggerC* attack = GetComponent<AttackTriggerC>();
    // Replaces a mainModel already held, where ModelOf would keep it, so the speeds go to the
    // model the attack controller now uses.
    mainModel = attack && attack->mainModel ? attack->mainModel : eng::Ref<eng::GameObject>(&gameObject());
    ApplySpeeds();
}

void PlayerAnimationC::Update() {
    eng::Animation* anim = Legacy();
    if (!anim || world().time.timeScale == 0) return;
    if (!Grounded(controller_.get())) {
        if (jump) anim->CrossFade(*jump);
        return;
    }
    const eng::Vec2 in = MoveInput(world().Get<eng::Input>(), FindStick(world(), joyStick));
    const eng::AssetRef<eng::AnimationClip>* pick = &idle;
    // Sideways input wins over forward: an input of (0.5, 0.9) plays right, not run.
    if (in.x > kDeadZone)
        pick = &right;
    else if (in.x < -kDeadZone)
        pick = &left;
    else if (in.y > kDeadZone)
        pick = &run;
    else if (in.y < -kDeadZone)
        pick = &back;
    // With the picked clip unset, no fade is started and whatever was playing goes on.
    if (*pick) anim->CrossFade(**pick);
}

void PlayerAnimationC::Reflect(eng::Reflector<PlayerAnimationC>& r) {
    ENG_FIELDS(r, runMaxAnimationSpeed, backMaxAnimationSpeed, player, mainModel, idle, run, right, left, back, jump,
               hurt, joyStick);
    ENG_METHODS(r, AnimationSpeedSet);
}

// ---- state machine ------------------------------------------------------------------------

void PlayerMecanimAnimationC::FillReferences() {
    // Fills only empty fields, so it can be repeated: Start calls it, and so does SetWeaponType,
    // which may therefore be called before Start.
    if (!player) player = &gameObject();
    eng::GameObject& model = ModelOf(*this, mainModel);
    if (!animator) animator = model.GetComponent<eng::Animator>();
}

void PlayerMecanimAnimationC::Start() {
    FillReferences();
    AttackTriggerC* attack = GetComponent<AttackTriggerC>();
    // The name is handed over before SetMecanim is called below, so that call already finds it in
    // place.
    if (attack) attack->jumpState = jumpState;
    if (!controller) controller = player->GetComponent<eng::CharacterController>();
    if (attack) attack->SetMecanim();
    FindStick(world(), joyStick);
}

void PlayerMecanimAnimationC::Update() {
    eng::Animator* a = animator.get();
    if (!a || world().time.timeScale == 0) return;
    const AttackTriggerC* attack = GetComponent<AttackTriggerC>();
    const StatusC* status = GetComponent<StatusC>();
    attacking = attack && attack->isCasting;
    flinch = status && status->flinch;
    // Written before the early return so that the flag is raised during a flinch and also cleared
    // on the first frame after it. The movement and jump parameters keep their last values during
    // a cast or flinch.
    a->SetBool(hurtState, flinch);
    if (attacking || flinch) return;
    if (!Grounded(controller.get())) {
        jumping = true;
        a->SetBool(jumpState, true);
        return;
    }
    const eng::Vec2 in = MoveInput(world().Get<eng::Input>(), FindStick(world(), joyStick));
    a->SetFloat(moveHorizontalState, in.x);
    a->SetFloat(moveVerticalState, in.y);
    // Clears the flag once per landing. If the hero lands in the middle of a cast, jumping stays
    // true and the flag is cleared on the first grounded frame after the cast.
    if (jumping) {
        jumping = false;
        a->SetBool(jumpState, false);
    }
}

void PlayerMecanimAnimationC::AttackAnimation(std::string anim) {
    if (eng::Animator* a = animator.get()) PlayAttackState(*a, jumpState, anim);
}

void PlayerMecanimAnimationC::PlayAnim(std::string anim) {
    if (eng::Animator* a = animator.get()) a->Play(anim);
}

void PlayerMecanimAnimationC::SetWeaponType(int val, const std::string& idle) {
    FillReferences();
    if (eng::Animator* a = animator.get()) {
        a->SetInteger("weaponType", val);
        a->Play(idle);
    }
}

void PlayerMecanimAnimationC::Reflect(eng::Reflector<PlayerMecanimAnimationC>& r) {
    ENG_FIELDS(r, player, mainModel, animator, controller, moveHorizontalState, moveVerticalState, jumpState, hurtState,
               jumping, attacking, flinch, joyStick);
    ENG_METHODS(r, AttackAnimation, PlayAnim);
}

}  // namespace game
