/*
 * Runs the hero's swings and skill casts as routines that Update and the Trigger methods start. A
 * request raises conCombo and starts AttackCombo, which plays a clip, waits, spawns the attack
 * object and lowers the count; MagicSkill does the like for one slot. isCasting keeps the two from
 * overlapping, nextFire spaces them in time, and Blocked gates both. Movement during a lunge or a
 * flinch is applied in Update, frame by frame, from flags and values set elsewhere. Awake must run
 * first, since it resolves the model, the controller and the attack point.
 */
#include "game/combat/attack_trigger.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/virtual_input.h"
#include "engine/physics/character_controller.h"
#include "engine/render/material.h"
#include "engine/ui/gui.h"
#include "engine/ui/widgets.h"
#include "game/combat/auto_lockon.h"
#include "game/combat/bullet_status.h"
#include "game/combat/status.h"
#include "game/core/types.h"

namespace game {

namespace {
// The index is the skill slot, so the order matters: "3" casts slot 2.
constexpr const char* kSkillKeys[3] = {"1", "2", "3"};
constexpr float kMeleeDashSpeed = 5;  // metres per second
constexpr float kKnockSpeed = 6;      // metres per second of knock-back
constexpr float kLungeReach = 1.6f;   // metres to the faced foe where the lunge stops: it is in the blade's reach

// A button of the on-screen controls pressed this frame. Asking only for names some
// on-screen button has published keeps the device from reporting them as unbound.
bool PublishedDown(const eng::VirtualInput& controls, std::string_view name) {
    return controls.VirtualButtonHeld(name) && controls.GetButtonDown(name);
}
}  // namespace

// ---- records ------------------------------------------------------------------------------

void AttackTriggerC::SkilAtk::Reflect(eng::Reflector<SkilAtk>& r) {
    ENG_FIELDS(r, icon, skillPrefab, skillAnimation, skillAnimationSpeed, manaCost, cantStack);
}

void AttackTriggerC::LockOn::Reflect(eng::Reflector<LockOn>& r) {
    ENG_FIELDS(r, enable, radius, lockOnRange, lockTarget, target);
}

void AttackTriggerC::AtkSound::Reflect(eng::Reflector<AtkSound>& r) {
    ENG_FIELDS(r, attackComboVoice, magicCastVoice, hurtVoice);
}

void AttackTriggerC::CanvasObj::Reflect(eng::Reflector<CanvasObj>& r) {
    ENG_FIELDS(r, useCanvas, activatorButton, activatorText, aimIcon);
}

// ---- helpers ------------------------------------------------------------------------------

StatusC* AttackTriggerC::Status() const {
    return GetComponent<StatusC>();
}

eng::Animation* AttackTriggerC::LegacyAnimation() const {
    eng::GameObject* model = mainModel.get();
    return (model ? model : &gameObject())->GetComponent<eng::Animation>();
}

void AttackTriggerC::RefreshPowers() {
    // Without a StatusC the last powers stay in force.
    if (const StatusC* s = Status()) {
        str = s->addAtk;
        matk = s->addMatk;
    }
}

void AttackTriggerC::SetControl(bool on) {
    // The motor (control, a later layer) answers by its named message.
    gameObject().SendMessage("SetControllable", on);
}

void AttackTriggerC::PlayVoice(const eng::AudioClip* clip) {
    if (!clip) return;
    if (auto* source = GetComponent<eng::AudioSource>()) source->PlayOneShot(*clip);
}

// Falls back to the hero's own position when the attack point is gone. The payload is stamped
// right after the spawn because effects such as HealingSkillC read the shooter from it in their
// Start. Returns null when nothing was spawned.
eng::GameObject* AttackTriggerC::SpawnAttack(const eng::TemplateRef& prefab) {
    eng::GameObject* point = attackPoint.get();
    if (!point) point = &gameObject();
    eng::GameObject* o = world().Instantiate(prefab, point->transform().position(), point->transform().rotation());
    if (!o) return nullptr;
    if (auto* payload = o->GetComponent<BulletStatusC>())
        payload->Setting(str, matk, std::string(kSidePlayer), &gameObject());
    return o;
}

// Like the motor's own steps, a push of a grounded hero also presses it onto the ground,
// so it follows the ground down and the mover still reports contact below.
void AttackTriggerC::Push(eng::Vec3 motion) {
    eng::CharacterController* cc = controller_.get();
    if (!cc) return;
    // The downward part is at least as long as the horizontal one, enough to follow a slope of 45
    // degrees. With a stepOffset of 0.3 and a push of 0.08 m, y drops by 0.3. In the air nothing
    // is added.
    if (cc->isGrounded) motion.y -= std::max(cc->stepOffset, std::hypot(motion.x, motion.z));
    cc->Move(motion);
}

// The lunge closes in on the foe this swing faces; once there it stops, so a held
// attack fights the foe instead of carrying the hero past it.
bool AttackTriggerC::FoeInReach() const {
    const eng::GameObject* foe = autoLockTarget.lockTarget.get();
    if (!foe) return false;
    const eng::Vec3 d = foe->transform().position() - transform().position();
    // Height is ignored, and both sides are squared to spare a root: a foe 1 m off in x and 1 m in
    // z gives 2, below 1.6 * 1.6 = 2.56, so it is in reach.
    return d.x * d.x + d.z * d.z <= kLungeReach * kLungeReach;
}

// Covers the component's own freeze, the recovery after a combo, a paused game and the freeze held
// by StatusC. Flinching is not part of it; Update handles that separately.
bool AttackTriggerC::Blocked() const {
    const StatusC* s = Status();
    return freeze || atkDelay || world().time.timeScale == 0 || (s && s->freeze);
}

// What the animator path waits: the number of clips its base layer plays right after
// the request, taken as seconds.
float AttackTriggerC::AnimatorClipSeconds() {
    eng::Animator* a = animator.get();
    return a ? float(a->GetCurrentAnimatorClipInfo(0).size()) : 0.0f;
}

void AttackTriggerC::ShowPrompt() {
    if (eng::Text* text = canvasElement.activatorText.get()) text->text = prompt();
    if (canvasElement.useCanvas)
        if (eng::GameObject* b = canvasElement.activatorButton.get()) b->SetActive(actvateObj.get() != nullptr);
}

// ---- creation and frame step --------------------------------------------------------------

void AttackTriggerC::Awake() {
    gameObject().SetTag(std::string(tags::kPlayer));
    StatusC* status = Status();
    controller_ = GetComponent<eng::CharacterController>();

    // The fallback to this object keeps mainModel set, which the unguarded access for the animator
    // below relies on.
    mainModel = status && status->mainModel ? status->mainModel : eng::Ref<eng::GameObject>(&gameObject());
    if (status) status->useMecanim = useMecanim;
    if (useMecanim) animator = mainModel->GetComponent<eng::Animator>();

    if (MaincamPrefab) {
        // The old cameras go before the new one is spawned; in the other order the search could
        // find the new camera too and destroy it.
        for (eng::GameObject* cam : world().FindGameObjectsWithTag(tags::kMainCamera)) world().Destroy(*cam);
        Maincam =
            world().Instantiate(MaincamPrefab, transform().position(), MaincamPrefab.get()->transform().rotation());
    }

    RefreshPowers();

    if (!useMecanim)
        if (eng::Animation* anim = LegacyAnimation())
            for (auto& clip : attackCombo) {
                // Setup ends at the first empty entry; AttackCombo likewise refuses to swing at
                // one.
                if (!clip) break;
                anim->State(*clip).layer = 15;
            }

    if (!attackPoint) {
        if (attackPointPrefab) {
            attackPoint =
                world().Instantiate(attackPointPrefab, transform().position(), transform().rotation(), &transform());
        } else {
            world().log.Warning("Please assign Attack Point");
            // With no place to spawn attacks, Blocked now holds until something clears freeze.
            freeze = true;
        }
    }

    if (status && sound.hurtVoice) status->hurtVoice = sound.hurtVoice;
}

void AttackTriggerC::Update() {
    const eng::VirtualInput& controls = world().Get<eng::VirtualInput>();
    const eng::Input& keys = controls.device();

    // Interaction stays open while attacking is blocked (a seat freezes attacks, not getting off).
    if (world().time.timeScale != 0 && (keys.GetKeyDown("e") || PublishedDown(controls, "e"))) Activator();

    if (Blocked()) return;
    const float dt = world().time.deltaTime;
    // A flinching hero is only pushed: the return skips the lunge and all attack input for this
    // frame. Routines already running are not stopped here.
    if (const StatusC* s = Status(); s && s->flinch) {
        Push(s->knock * kKnockSpeed * dt);
        return;
    }
    // MeleeDash holds meleefwd for 0.2 s, so at 5 m/s the lunge covers about 1 m. Toward a foe 2 m
    // away it ends after about 0.4 m, at the 1.6 m reach.
    if (meleefwd && !FoeInReach()) Push(transform().forward() * kMeleeDashSpeed * dt);

    if ((keys.GetKey("j") || controls.VirtualButtonHeld("j")) && world().time.time > nextFire && !isCasting)
        TriggerAttack();

    for (int i = 0; i < 3; ++i) {
        // The key is tested first and the on-screen button only otherwise, so both pressed in one
        // frame start the slot at most once.
        if (keys.GetKeyDown(kSkillKeys[i])) {
            if (!isCasting && skill[size_t(i)].skillPrefab) StartRoutine(MagicSkill(i));
        } else if (PublishedDown(controls, kSkillKeys[i])) {
            TriggerSkill(i);
        }
    }
}

// ---- swings -------------------------------------------------------------------------------

void AttackTriggerC::TriggerAttack() {
    if (Blocked()) return;
    const float now = world().time.time;
    if (!(now > nextFire) || isCasting) return;
    // More than half a second after nextFire the combo starts over. With nextFire at 10.0, a
    // request at 10.4 plays the next step and one at 10.6 plays step 0.
    if (now > nextFire + 0.5f) c = 0;
    if (attackCombo.empty()) return;
    conCombo += 1;
    StartRoutine(AttackCombo());
}

// Delivers the requested swings. c outlives the routine, so separate presses made in time walk
// through the combo. With the default times a swing spawns its attack 0.1 s after its clip starts,
// and nextFire lies 0.15 s after that. The early return comes before isCasting is set, so it has
// nothing to undo.
eng::Routine AttackTriggerC::AttackCombo() {
    float recovery = 0;
    if (c < 0 || size_t(c) >= attackCombo.size()) c = 0;  // the combo was replaced by a shorter one
    if (!attackCombo[size_t(c)]) {
        world().log.Warning("Please assign attack animation in Attack Combo");
        conCombo = std::max(0, conCombo - 1);  // the refused swing is not kept for later
        co_return;
    }
    if (autoLockTarget.enable) LockOnEnemy();
    RefreshPowers();
    isCasting = true;
    if (whileAttack == whileAtk::MeleeFwd) {
        SetControl(false);
        StartRoutine(MeleeDash());
    } else if (whileAttack == whileAtk::Immobile) {
        SetControl(false);
    }
    if (size_t(c) < sound.attackComboVoice.size()) PlayVoice(sound.attackComboVoice[size_t(c)].get());

    for (;;) {
        // Looked up afresh on each pass, because attackCombo may have been replaced during the
        // waits.
        const eng::AnimationClip* clip = size_t(c) < attackCombo.size() ? attackCombo[size_t(c)].get() : nullptr;
        // The loop's one exit: it releases isCasting and gives control back, and drops requests
        // that meet an empty step.
        if (conCombo <= 0 || !clip) {
            if (conCombo > 0) world().log.Warning("Please assign attack animation in Attack Combo");
            conCombo = 0;
            isCasting = false;
            SetControl(true);
            co_return;
        }
        if (!useMecanim) {
            if (eng::Animation* anim = LegacyAnimation())
                if (eng::AnimationState* played = anim->PlayQueued(*clip, eng::QueueMode::PlayNow))
                    played->speed = attackAnimationSpeed;
            recovery = clip->length;
        } else {
            AttackAnimation(clip->name);
            recovery = AnimatorClipSeconds() - 0.3f;
        }
        co_await eng::Wait(atkDelay1);

        c += 1;
        // Counted from the hit, not from the press, so atkDelay1 lengthens the time between
        // swings.
        nextFire = world().time.time + attackSpeed;
        SpawnAttack(attackPrefab);
        conCombo -= 1;

        if (size_t(c) < attackCombo.size()) {
            co_await eng::Wait(attackSpeed);
        } else {
            c = 0;
            // After the last step atkDelay makes Blocked refuse everything for the recovery time.
            // isCasting stays set as well until the loop comes round to its exit.
            atkDelay = true;
            co_await eng::Wait(recovery);
            atkDelay = false;
        }
    }
}

// Only times the flag; Update does the moving. As a routine of its own it runs alongside the wait
// for the hit in AttackCombo.
eng::Routine AttackTriggerC::MeleeDash() {
    meleefwd = true;
    co_await eng::Wait(0.2f);
    meleefwd = false;
}

// ---- skills -------------------------------------------------------------------------------

void AttackTriggerC::TriggerSkill(int sk) {
    if (Blocked() || sk < 0 || sk >= int(skill.size())) return;
    if (world().time.time > nextFire && !isCasting && skill[size_t(sk)].skillPrefab) StartRoutine(MagicSkill(sk));
}

// Casts one slot: checks, animation, wait for the release, spawn, wait for skillDelay, then
// payment. Each refusal returns before isCasting is set, so control is not taken and no mana is
// spent. The turn toward a foe precedes the mana check, so a cast refused for mana may still turn
// the hero.
eng::Routine AttackTriggerC::MagicSkill(int skillID) {
    if (skillID < 0 || skillID >= int(skill.size())) co_return;
    const SkilAtk slot = skill[size_t(skillID)];  // the cast keeps what it started with
    const eng::AnimationClip* clip = slot.skillAnimation.get();
    if (!clip) {
        world().log.Warning("Please assign skill animation in Skill Animation");
        co_return;
    }
    if (autoLockTarget.enable) LockOnEnemy();
    RefreshPowers();
    const StatusC* status = Status();
    if (!status || status->mana < slot.manaCost || status->silence) co_return;

    PlayVoice(sound.magicCastVoice.get());
    isCasting = true;
    useSkill = true;
    SetControl(false);

    float release = 0;
    if (!useMecanim) {
        if (eng::Animation* anim = LegacyAnimation()) {
            eng::AnimationState& state = anim->State(*clip);
            // One above the layer 15 that Awake gives the combo clips.
            state.layer = 16;
            state.speed = slot.skillAnimationSpeed;
            anim->Play(*clip);
        }
        // The attack object appears 0.9 s before the end of the clip's length: a clip of 1.5 s
        // releases at 0.6 s.
        release = clip->length - 0.9f;
    } else {
        AttackAnimation(clip->name);
        release = AnimatorClipSeconds() - 0.9f;
    }
    nextFire = world().time.time + skillDelay;
    co_await eng::Wait(release);

    // One reference serves all slots, so a non-stacking cast also removes the object left by
    // another slot. When the spawn fails, the earlier object stays.
    if (eng::GameObject* cast = SpawnAttack(slot.skillPrefab); cast && slot.cantStack) {
        if (eng::GameObject* previous = cantStackPrefab.get()) world().Destroy(*previous);
        cantStackPrefab = cast;
    }

    co_await eng::Wait(skillDelay);
    isCasting = false;
    useSkill = false;
    SetControl(true);
    // StatusC is fetched again, since the component may have gone during the waits.
    if (StatusC* s = Status()) s->mana = SubWrap(s->mana, slot.manaCost);
}

// ---- facing and animation -----------------------------------------------------------------

void AttackTriggerC::LockOnEnemy() {
    // FoeInReach reads lockTarget, so a search that finds nothing must leave it empty; otherwise
    // the lunge would stop for an old foe.
    autoLockTarget.lockTarget.Reset();
    eng::GameObject* found =
        NearestFoe(gameObject(), autoLockTarget.radius, autoLockTarget.lockOnRange, true, scratch_);
    if (!found) return;
    autoLockTarget.target = found;
    autoLockTarget.lockTarget = found;
    FaceOnGround(transform(), found->transform().position());
}

void PlayAttackState(eng::Animator& animator, const std::string& jumpFlag, const std::string& state) {
    animator.SetBool(jumpFlag, false);
    animator.Play(state);
}

void AttackTriggerC::AttackAnimation(std::string anim) {
    if (eng::Animator* a = animator.get()) PlayAttackState(*a, jumpState, anim);
}

// Repeats the animator part of Awake for a switch made later, and keeps StatusC in the same mode.
void AttackTriggerC::SetMecanim() {
    useMecanim = true;
    if (!mainModel) mainModel = &gameObject();
    animator = mainModel->GetComponent<eng::Animator>();
    if (StatusC* s = Status()) s->useMecanim = true;
}

// ---- activator ----------------------------------------------------------------------------

void AttackTriggerC::Activator() {
    // A hero without StatusC can still interact; the attack blocks in Blocked do not apply here.
    const StatusC* s = Status();
    if (!s || !s->freeze) SendToActivator();
}

void AttackTriggerC::OnGUI() {
    if (!showButton || canvasElement.useCanvas || !actvateObj) return;
    const eng::Vec2 screen = eng::gui::ScreenSize();
    // Centred near the bottom edge: on a 1920 by 1080 screen the box starts at 850, 890 and is 220
    // by 56.
    const eng::Rect r{screen.x / 2 - 110, screen.y - 190, 220, 56};
    if (const eng::Texture* picture = button.get()) eng::gui::DrawTexture(r, picture);
    if (eng::gui::Button(r, prompt(), buttonTextStyle)) Activator();
}

void AttackTriggerC::Reflect(eng::Reflector<AttackTriggerC>& r) {
    // controller_ and scratch_ are left out: Awake looks the first up, and the second is a working
    // buffer for NearestFoe.
    ENG_FIELDS(r, mainModel, useMecanim, attackPoint, attackPrefab, whileAttack, autoLockTarget, skill, atkDelay,
               freeze, attackSpeed, nextFire, atkDelay1, skillDelay, attackCombo, attackAnimationSpeed, meleefwd,
               isCasting, useSkill, c, conCombo, Maincam, MaincamPrefab, attackPointPrefab, actvateObj, actvateMsg,
               button, buttonText, showButton, buttonTextStyle, canvasElement, str, matk, sound, cantStackPrefab,
               animator, jumpState);
    ENG_METHODS(r, TriggerAttack, TriggerSkill, Activator, RemoveActivator, SetMecanim, LockOnEnemy, AttackAnimation,
                AttackCombo, MagicSkill, MeleeDash);
}

}  // namespace game
