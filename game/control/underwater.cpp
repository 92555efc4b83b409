/*
 * Switches a hero between walking and swimming at a water surface, and shades the scene while the
 * camera is below it. UnderwaterC::Update compares heights every frame and starts one of two
 * routines, which hold onEnter during their wait so that no second switch begins. The routines
 * then swap the hero's components, and UnderwaterControllerC moves, turns and animates the hero
 * while it is enabled. The scene's look follows the camera alone and does not depend on the hero's
 * state.
 */
#include "game/control/underwater.h"

#include <algorithm>

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/world.h"
#include "engine/input/virtual_input.h"
#include "engine/physics/character_controller.h"
#include "engine/render/light.h"
#include "engine/render/render_system.h"
#include "game/combat/attack_trigger.h"
#include "game/combat/status.h"
#include "game/control/character_motor.h"
#include "game/control/joystick.h"
#include "game/control/player_animation.h"
#include "game/control/top_down_controller.h"
#include "game/core/hero.h"
#include "game/core/sound.h"
#include "game/core/types.h"

namespace game {

namespace {
// 6 units per second for 0.2 s is a lift of about 1.2, which carries a hero from the default exit
// height, 0.95 below the surface, to just above it.
constexpr float kPushUpSpeed = 6;
constexpr float kPushUpTime = 0.2f;
constexpr float kSurfaceExitMargin = 0.7f;
constexpr float kRise = 2;
constexpr float kDivePitchMin = 25, kDivePitchMax = 180;

// A hero without the component is skipped, so callers need not know which ones it has.
template <class T>
void SetOn(eng::GameObject& obj, bool on) {
    if (auto* c = obj.GetComponent<T>()) c->SetEnabled(on);
}

eng::GameObject* CameraOf(eng::World& world, eng::Ref<eng::GameObject>& cam) {
    if (!cam) cam = world.FindWithTag(tags::kMainCamera);
    return cam.get();
}
}  // namespace

// ---- the water --------------------------------------------------------------------------

void UnderwaterC::Reflect(eng::Reflector<UnderwaterC>& r) {
    ENG_FIELDS(r, surface, surfaceEnterPlus, surfaceExitPlus, fogDensity, fogColor, divingTime, hitEffect, defaultFog,
               defaultFogColor, defaultFogDensity, defaultLightColor, defaultLightIntensity, mainLight,
               underWaterLightColor, underWaterIntensity, cannotAttack, onEnter, onUnderwater, mainCam, player,
               jumping);
    // Update starts both routines by these names as text, so a rename has to change the strings
    // there too.
    ENG_METHODS(r, ActivateWaterController, ActivateGroundController);
}

void UnderwaterC::Start() {
    if (!surface) surface = &gameObject();
    CameraOf(world(), mainCam);
    if (!player) player = FindHero(world());
}

// Read afresh on each call, so the heights Update compares follow a surface that moves.
float UnderwaterC::SurfaceY() const {
    const eng::GameObject* s = surface.get();
    return (s ? s->transform() : transform()).position().y;
}

// Tests x and z only, against the collider's world-aligned bounding box, edges included. Water
// without a collider in the physics world counts everywhere.
bool UnderwaterC::Over(eng::Vec3 p) const {
    const auto* volume = GetComponent<eng::Collider>();
    if (!volume || !volume->inPhysicsWorld()) return true;
    const eng::Bounds b = volume->bounds();
    return p.x >= b.min.x && p.x <= b.max.x && p.z >= b.min.z && p.z <= b.max.z;
}

void UnderwaterC::Update() {
    // Runs before the hero checks, so the fog and light also change while the hero is missing or
    // hidden.
    Look();
    eng::GameObject* hero = player.get();
    if (!hero || hero->destroying()) {
        player = FindHero(world());
        return;
    }
    if (!hero->activeInHierarchy()) return;  // hidden in a vehicle
    auto* mover = hero->GetComponent<eng::CharacterController>();
    // Has to come before the onEnter return below, because jumping is set only while onEnter is
    // also set. The position read next already includes this push.
    if (jumping && mover) mover->Move({0, kPushUpSpeed * world().time.deltaTime, 0});

    const eng::Vec3 at = hero->transform().position();
    const float top = SurfaceY();
    if (onEnter) return;  // one splash and one switch per dive
    // With the surface at 10 and the default margins, a dive starts below 9.6 and the way out
    // starts above 9.05.
    if (!onUnderwater && at.y < top - surfaceEnterPlus && Over(at)) {
        if (hitEffect) world().Instantiate(hitEffect, at, hero->transform().rotation());
        StartRoutine("ActivateWaterController");
    } else if (onUnderwater && at.y > top - surfaceExitPlus) {
        StartRoutine("ActivateGroundController");
    }
}

void UnderwaterC::Look() {
    const eng::GameObject* cam = CameraOf(world(), mainCam);
    const bool under = cam && cam->transform().position().y < SurfaceY() && Over(cam->transform().position());
    // Runs every frame under water and once more on coming up, to restore. After that this water
    // leaves the settings alone, so other code can shade the scene.
    if (under || lookUnder_) SetUnderwaterLook(under);
}

namespace {

// Used both to set and to restore the look, so the two directions write the same settings. A
// missing light is skipped.
void ApplyLook(eng::RenderSettings& look, eng::Light* light, bool fog, eng::Color fogColor, float fogDensity,
               eng::Color lightColor, float lightIntensity) {
    look.fog = fog;
    look.fogColor = fogColor;
    look.fogDensity = fogDensity;
    if (light) {
        light->color = lightColor;
        light->intensity = lightIntensity;
    }
}

}  // namespace

// Going under keeps the scene's look of that moment (the sky may have changed it since
// the scene began) and puts it back on coming up. While under, the water's look is set
// every frame, over whatever else shades the scene (the day's fog and sun).
void UnderwaterC::SetUnderwaterLook(bool under) {
    eng::RenderSettings& look = eng::RenderSettingsOf(world());
    eng::Light* light = mainLight ? mainLight->GetComponent<eng::Light>() : nullptr;
    // Must be worked out before lookUnder_ is overwritten. The scene's look is saved on this first
    // frame only; a later save would store the underwater look as the one to restore.
    const bool goingUnder = under && !lookUnder_;
    lookUnder_ = under;
    if (under) {
        if (goingUnder) {
            defaultFog = look.fog;
            defaultFogColor = look.fogColor;
            defaultFogDensity = look.fogDensity;
            if (light) {
                defaultLightColor = light->color;
                defaultLightIntensity = light->intensity;
            }
        }
        ApplyLook(look, light, true, fogColor, fogDensity, underWaterLightColor, underWaterIntensity);
        return;
    }
    ApplyLook(look, light, defaultFog, defaultFogColor, defaultFogDensity, defaultLightColor, defaultLightIntensity);
}

eng::Routine UnderwaterC::ActivateWaterController() {
    eng::GameObject* hero = player.get();
    if (onEnter || !hero) co_return;
    // Without a swim controller there is nothing to switch, so the hero is just marked as under,
    // with no wait.
    if (!hero->GetComponent<UnderwaterControllerC>()) {
        onUnderwater = true;
        co_return;
    }
    // Done before the wait, so the rider is off the mount while sinking.
    if (auto* attack = hero->GetComponent<AttackTriggerC>())
        if (eng::GameObject* used = attack->actvateObj.get()) {
            if (used->CompareTag(tags::kMount)) used->SendMessage("Deactivate");
            attack->RemoveActivator(used);
        }
    onEnter = true;
    // The walking components stay on during this wait, so the hero keeps its walking physics as it
    // goes down.
    co_await eng::Wait(divingTime);
    onEnter = false;
    // Read again because the hero can be destroyed during the wait. onUnderwater is still false on
    // that exit, so Update can start a new dive later.
    hero = player.get();
    if (!hero || hero->destroying()) co_return;
    auto* swim = hero->GetComponent<UnderwaterControllerC>();
    SetOn<TopDownControllerC>(*hero, false);
    SetOn<CharacterMotorC>(*hero, false);
    swim->SetEnabled(true);
    // A hero is animated either by PlayerAnimationC or through an animator; only the second needs
    // to be told that it entered the water.
    if (auto* clips = hero->GetComponent<PlayerAnimationC>()) {
        clips->SetEnabled(false);
    } else {
        SetOn<PlayerMecanimAnimationC>(*hero, false);
        swim->MecanimEnterWater();
    }
    // With the surface at 10 and the default margin this is 10 - 0.95 - 0.7 = 8.35, a little below
    // the 9.05 where the hero leaves the water. In between, the swimmer turns only to dive.
    swim->surfaceExit = SurfaceY() - surfaceExitPlus - kSurfaceExitMargin;
    // A freeze that is already set belongs to other code. frozeAttack_ records that this water set
    // it, so Walk lifts only its own freeze.
    if (auto* attack = hero->GetComponent<AttackTriggerC>(); attack && cannotAttack && !attack->freeze) {
        attack->freeze = true;
        frozeAttack_ = true;
    }
    onUnderwater = true;
}

eng::Routine UnderwaterC::ActivateGroundController() {
    eng::GameObject* hero = player.get();
    if (onEnter || !hero) co_return;
    const auto* swim = hero->GetComponent<UnderwaterControllerC>();
    // The hero was marked as under without swimming, so only the mark is cleared.
    if (!swim || !swim->enabled()) {
        onUnderwater = false;
        co_return;
    }
    onEnter = true;
    // Update does the pushing while this is set. The swim controller stays on until Walk.
    jumping = true;
    co_await eng::Wait(kPushUpTime);
    // The flags are cleared before the hero is checked, so a hero lost during the wait does not
    // leave the water stuck in a switch.
    jumping = false;
    onEnter = false;
    onUnderwater = false;
    hero = player.get();
    if (hero && !hero->destroying()) Walk(*hero);
}

// The hero's walking components back on, the swim controller off, upright.
void UnderwaterC::Walk(eng::GameObject& hero) {
    SetOn<TopDownControllerC>(hero, true);
    auto* swim = hero.GetComponent<UnderwaterControllerC>();
    if (auto* clips = hero.GetComponent<PlayerAnimationC>()) {
        clips->SetEnabled(true);
    } else {
        SetOn<PlayerMecanimAnimationC>(hero, true);
        if (swim) swim->MecanimExitWater();
    }
    SetOn<CharacterMotorC>(hero, true);
    if (swim) swim->SetEnabled(false);
    if (auto* attack = hero.GetComponent<AttackTriggerC>(); attack && frozeAttack_) attack->freeze = false;
    frozeAttack_ = false;
    // Flattening keeps the heading and drops the tilt: (0, -0.6, 0.8) becomes (0, 0, 0.8). A hero
    // facing straight up or down has no heading left, so its rotation stays.
    eng::Vec3 ahead = hero.transform().forward();
    ahead.y = 0;
    if (glm::length(ahead) > 1e-4f) hero.transform().SetRotation(eng::LookRotation(ahead));
}

// The water going away while the hero swims (or dives) puts it back on its feet at once.
void UnderwaterC::OnDisable() {
    // Comes first, so a waiting switch cannot resume and change the hero after this cleanup.
    StopAllRoutines();
    if (lookUnder_) SetUnderwaterLook(false);
    eng::GameObject* hero = player.get();
    const auto* swim = hero ? hero->GetComponent<UnderwaterControllerC>() : nullptr;
    // A hero still in the diving wait has its walking components on, so there is nothing to put
    // back.
    if (hero && !hero->destroying() && swim && swim->enabled()) Walk(*hero);
    // The stopped routines can no longer clear these. An onEnter left set would block every switch
    // once the water is enabled again.
    onEnter = onUnderwater = jumping = false;
}

// ---- the swimmer ------------------------------------------------------------------------

void UnderwaterControllerC::Reflect(eng::Reflector<UnderwaterControllerC>& r) {
    ENG_FIELDS(r, motor, swimSpeed, swimSound, mainModel, mainCam, swimIdle, swimForward, swimRight, swimLeft, swimBack,
               animationSpeed, surfaceExit, useMecanim, animator, moveHorizontalState, moveVerticalState, jumpState,
               joyStick, moveHorizontal, moveVertical, mobileJump);
    ENG_METHODS(r, MecanimEnterWater, MecanimExitWater);
}

void UnderwaterControllerC::Start() {
    if (!motor) motor = GetComponent<CharacterMotorC>();
    if (!mainModel) {
        const auto* attack = GetComponent<AttackTriggerC>();
        mainModel = attack && attack->mainModel ? attack->mainModel.get() : &gameObject();
    }
    CameraOf(world(), mainCam);
    // Set once, so a later change of animationSpeed does not reach the clips. swimIdle keeps its
    // own speed.
    if (auto* clips = mainModel->GetComponent<eng::Animation>())
        for (const auto* clip : {&swimForward, &swimRight, &swimLeft, &swimBack})
            if (*clip) clips->State(**clip).speed = animationSpeed;
    RefreshMecanim();
    if (auto* walk = GetComponent<TopDownControllerC>(); walk && !joyStick) joyStick = walk->joyStick;
}

// Copies the walking driver's animator and parameter names, so swimming drives the same animator.
// Without PlayerMecanimAnimationC the component's own values stay.
void UnderwaterControllerC::RefreshMecanim() {
    if (const auto* attack = GetComponent<AttackTriggerC>()) useMecanim = attack->useMecanim;
    const auto* legs = GetComponent<PlayerMecanimAnimationC>();
    if (!legs) return;
    if (legs->animator) animator = legs->animator;
    moveHorizontalState = legs->moveHorizontalState;
    moveVerticalState = legs->moveVerticalState;
    jumpState = legs->jumpState;
}

void UnderwaterControllerC::MecanimEnterWater() {
    // The water calls this right after enabling the component, possibly before Start has run, so
    // the names are fetched here as well.
    RefreshMecanim();
    eng::Animator* a = animator.get();
    if (!a) return;
    a->SetBool(jumpState, false);
    a->SetBool("swimming", true);
    a->SetTrigger("enterWater");
}

void UnderwaterControllerC::MecanimExitWater() {
    eng::Animator* a = animator.get();
    if (!a) return;
    a->SetBool("swimming", false);
    a->SetBool(jumpState, true);
    // jumpState is used both as a bool parameter and as the name of a state to play, so the
    // animator needs both under that name.
    a->Play(jumpState);
}

void UnderwaterControllerC::Update() {
    if (const auto* status = GetComponent<StatusC>(); status && status->freeze) {
        if (CharacterMotorC* m = motor.get()) m->inputMoveDirection = {0, 0, 0};
        return;
    }
    // A paused game takes no input and leaves rotation and animation as they are.
    if (world().time.timeScale == 0) return;
    const eng::VirtualInput& controls = world().Get<eng::VirtualInput>();
    const float rise = controls.GetButton(input::kJump) ? kRise : 0;
    const eng::Vec2 in = MoveInput(controls.device(), FindStick(world(), joyStick));
    moveHorizontal = in.x;
    moveVertical = in.y;

    eng::Vec3 m(in.x, rise, in.y);
    const float length = glm::length(m);
    // Skips the division when there is no input. Strength is squared for finer control: half stick
    // gives 0.25, or 1.25 units per second at swimSpeed 5. Longer input is capped at 1, so forward
    // plus jump, (0, 2, 1), becomes about (0, 0.89, 0.45).
    if (length * length >= 1e-10f) {
        const float strength = std::min(length, 1.0f);
        m = m / length * (strength * strength);
    }
    // Turning first lets this frame's stroke follow the new rotation. The move is in the swimmer's
    // own axes, so the rise goes along its own up, not the world's.
    Turn(in.y);
    if (auto* mover = GetComponent<eng::CharacterController>())
        mover->Move(transform().rotation() * m * swimSpeed * world().time.deltaTime);
    if (length * length >= 1e-10f) PlayWhileQuiet(gameObject(), swimSound);
    Animate(in.x, in.y);
}

// Deep down the swimmer takes the camera's whole rotation (it swims where the camera
// looks); near the surface it only dives, when pushed forward with the camera looking down.
void UnderwaterControllerC::Turn(float v) {
    const eng::GameObject* cam = CameraOf(world(), mainCam);
    // Moving sideways or rising alone keeps the current rotation.
    if (!cam || v == 0) return;
    const eng::Quat look = cam->transform().rotation();
    if (transform().position().y < surfaceExit) {
        transform().SetRotation(look);
        return;
    }
    const float pitch = eng::EulerAngles(look).x;
    // Looking 30 degrees down passes and 10 does not. An upward look falls outside the range
    // whether it reads as -10 or 350.
    if (v > 0 && pitch > kDivePitchMin && pitch < kDivePitchMax) transform().SetRotation(look);
}

void UnderwaterControllerC::Animate(float h, float v) {
    if (useMecanim) {
        if (eng::Animator* a = animator.get()) {
            a->SetFloat(moveHorizontalState, h);
            a->SetFloat(moveVerticalState, v);
        }
        return;
    }
    auto* clips = mainModel ? mainModel->GetComponent<eng::Animation>() : nullptr;
    if (!clips) return;
    // Sideways wins over forward: h 0.5 with v 1 plays swimRight. Input within 0.1 of zero, or
    // rising alone, shows swimIdle.
    const eng::AssetRef<eng::AnimationClip>& clip = h > 0.1f    ? swimRight
                                                   : h < -0.1f  ? swimLeft
                                                   : v > 0.1f   ? swimForward
                                                   : v < -0.1f  ? swimBack
                                                                : swimIdle;
    if (clip) clips->CrossFade(*clip);
}

}  // namespace game
