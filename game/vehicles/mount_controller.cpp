/*
 * Runs a ride from boarding to dismount, for steered mounts and for seats that do not steer. GetOn
 * freezes the hero, attaches it to the seat and starts Boarding; until that routine clears freeze,
 * Update neither steers nor lets the hero off. GetOff starts Dismounting, which detaches the hero,
 * walks it off and then unfreezes it. ReleaseRider does the cleanup at once, without waits, for a
 * mount that goes away. The flags onRiding, freeze, attached_ and onGetOff mark the stage, and
 * GetOn and GetOff stop running routines before starting their own.
 */
#include "game/vehicles/mount_controller.h"

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/virtual_input.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics_world.h"
#include "game/combat/attack_trigger.h"
#include "game/combat/status.h"
#include "game/control/cameras.h"
#include "game/control/character_motor.h"
#include "game/control/joystick.h"
#include "game/control/top_down_controller.h"
#include "game/core/global_condition.h"
#include "game/core/hero.h"
#include "game/core/interaction.h"
#include "game/core/sound.h"
#include "game/core/types.h"

namespace game {

namespace {
constexpr RideController::Row kMountRow{true};
constexpr RideController::Row kSeatRow{false};
constexpr int kRiderLayer = 2;
constexpr float kWalkOffSpeed = 15;
constexpr float kWalkOffTime = 0.12f;
constexpr float kArrived = 0.1f;

eng::Animation* ClipsOn(eng::GameObject* model) { return model ? model->GetComponent<eng::Animation>() : nullptr; }

// Falls back to the rider itself without an attack trigger or a main model, so the result is never
// null.
eng::GameObject* RiderModel(eng::GameObject& rider) {
    const auto* attack = rider.GetComponent<AttackTriggerC>();
    eng::GameObject* model = attack ? attack->mainModel.get() : nullptr;
    return model ? model : &rider;
}

eng::Animator* RiderAnimator(eng::GameObject& rider) { return RiderModel(rider)->GetComponent<eng::Animator>(); }

// What the animator path waits: the clips its base layer plays right after the request, as seconds.
float AnimatorClipSeconds(eng::Animator& a) { return float(a.GetCurrentAnimatorClipInfo(0).size()); }

void PlayOnLayer(eng::Animation& clips, const eng::AssetRef<eng::AnimationClip>& clip) {
    if (!clip) return;
    // The layer is set before Play, so the clip does not start on its former layer.
    clips.State(*clip).layer = kRiderLayer;
    clips.Play(*clip);
}

void SetMotorOn(eng::GameObject& rider, bool on) {
    if (auto* m = rider.GetComponent<CharacterMotorC>()) m->SetEnabled(on);
}
}  // namespace

MountControllerC::MountControllerC() : RideController(kMountRow) {}
SitControllerC::SitControllerC() : RideController(kSeatRow) {}

void MountLegacyC::Reflect(eng::Reflector<MountLegacyC>& r) {
    ENG_FIELDS(r, idleAnimation, movingAnimation, getOnAnimation, getOffAnimation, ridingAnimation);
}
void MountLegacyC2::Reflect(eng::Reflector<MountLegacyC2>& r) {
    ENG_FIELDS(r, idleAnimation, movingAnimation, getOnAnimation, getOffAnimation, ridingAnimation);
}

template <class T>
void RideController::ReflectRide(eng::Reflector<T>& r) {
    // GetOn also writes "GetOff" as a string for the prompt, so renaming that method means
    // changing both places.
    ENG_METHODS(r, GetOn, GetOff, Deactivate, DestroySelf, SetCameraMode, PlayerMoveTowardsTarget);
}

void MountControllerC::Reflect(eng::Reflector<MountControllerC>& r) {
    ENG_FIELDS(r, mainModel, runSpeed, getOnPosition, getOffPosition, mountPoint, useMecanim, playerMecanim,
               walkingSound, boardSound, legacyAnimationSet, mecanimAnimator, getonAnimation, ridingAnimation, drivingAnimation,
               animationSpeed, onRiding, player, motor, freeze, moveHorizontal, moveVertical, onGetOff,
               cameraChangeTarget, rotateX, rotateY, rotateZ, roda, rodab, rodac, rodad, hilang2, hilang, muncul,
               joyStick);
    ReflectRide(r);
}

void SitControllerC::Reflect(eng::Reflector<SitControllerC>& r) {
    // Leaves out drivingAnimation and the wheels rodab to rodad, which Animate reaches only for a
    // mount that steers.
    ENG_FIELDS(r, mainModel, runSpeed, getOnPosition, getOffPosition, mountPoint, useMecanim, playerMecanim,
               walkingSound, boardSound, legacyAnimationSet, mecanimAnimator, getonAnimation, ridingAnimation, animationSpeed,
               onRiding, player, motor, freeze, moveHorizontal, moveVertical, onGetOff, cameraChangeTarget, rotateX,
               rotateY, rotateZ, roda, hilang2, hilang, muncul, joyStick);
    ReflectRide(r);
}

void RideController::Start() {
    // Has to come first, because the animator is then looked up on mainModel.
    if (!mainModel) mainModel = &gameObject();
    if (useMecanim && !mecanimAnimator) mecanimAnimator = mainModel->GetComponent<eng::Animator>();
    motor = GetComponent<CharacterMotorC>();
    if (CharacterMotorC* m = motor.get()) m->movement.maxForwardSpeed = m->movement.maxSidewaysSpeed = runSpeed;
}

// ---- getting on -------------------------------------------------------------------------

void RideController::GetOn() {
    if (onRiding) return;
    eng::GameObject* rider = FindHero(world());
    if (!rider) return;
    // Set before IgnoreRider, which finds the hero through player. Collisions are switched off
    // before the hero is moved into the mount.
    player = rider;
    if (auto* walk = rider->GetComponent<TopDownControllerC>(); walk && walk->joyStick) joyStick = walk->joyStick;
    const auto* attack = rider->GetComponent<AttackTriggerC>();
    playerMecanim = attack && attack->useMecanim;
    onRiding = true;
    IgnoreRider(true);

    const eng::Transform& on = getOnPosition ? getOnPosition->transform() : Seat();
    rider->transform().SetPositionAndRotation(on.position(), on.rotation());
    Attach(true);
    PlayOneShotOn(*rider, boardSound);

    // The player freeze, the disabled motor, stability and the prompt are undone on the way
    // through GetOff and Dismounting, and again in ReleaseRider. A new change to the hero made
    // here needs undoing on both paths.
    GlobalConditionC::freezePlayer = true;
    SetMotorOn(*rider, false);
    freeze = true;
    if (auto* status = rider->GetComponent<StatusC>()) status->stability = true;
    if (auto* prompt = rider->GetComponent<AttackTriggerC>()) prompt->GetActivator(&gameObject(), "GetOff", "Get Off");
    // A Dismounting still waiting would otherwise resume, detach the hero and unfreeze it in
    // mid-ride.
    StopAllRoutines();
    StartRoutine(Boarding());
}

eng::Routine RideController::Boarding() {
    eng::GameObject* rider = player.get();
    if (!rider) co_return;
    if (playerMecanim) {
        if (eng::Animator* a = RiderAnimator(*rider)) {
            a->SetTrigger("riding");
            if (ridingAnimation) a->Play(ridingAnimation->name);
            // One clip on the base layer waits one second and two wait two, whatever their
            // lengths.
            co_await eng::Wait(AnimatorClipSeconds(*a));
        }
    } else if (eng::Animation* a = ClipsOn(RiderModel(*rider))) {
        const MountLegacyC& set = clips();
        if (set.getOnAnimation) {
            PlayOnLayer(*a, set.getOnAnimation);
            co_await eng::Wait(set.getOnAnimation->length);
            // The rider can disappear during the wait, and the animation pointer belongs to its
            // model, so player is checked before the pointer is used again.
            if (!player) co_return;
            a->Stop(set.getOnAnimation->name);
        }
        PlayOnLayer(*a, set.ridingAnimation);
    }
    // The ride may have ended during a wait; the camera then stays as it is.
    if (!onRiding) co_return;
    if (cameraChangeTarget) SetCameraMode();
    freeze = false;
}

// ---- each frame -------------------------------------------------------------------------

void RideController::Update() {
    // Stands before the freeze test because freeze is true throughout the walk-off.
    if (onGetOff && getOffPosition) PlayerMoveTowardsTarget(getOffPosition->transform().position());
    // The hero vanished in mid-ride, so the global freeze is lifted here; GetOff will not run for
    // this ride.
    if (onRiding && !player) {
        GlobalConditionC::freezePlayer = false;
        onRiding = false;
        ToIdle();
    }
    CharacterMotorC* m = motor.get();
    if (GlobalConditionC::freezeAll || freeze) {
        // Without the zero the motor would keep the last direction Steer gave it.
        if (m) m->inputMoveDirection = {0, 0, 0};
        return;
    }
    if (world().time.timeScale == 0) return;
    const eng::VirtualInput& controls = world().Get<eng::VirtualInput>();
    if (onRiding && (controls.GetButton(input::kRide) || controls.GetButton(input::kJump) ||
                     controls.GetButton(input::kFire3)))
        GetOff();
    // Tested after the buttons because GetOff may just have ended the ride.
    if (!onRiding) return;
    // Steering comes first, so the hero takes on the mount's new rotation in the same frame.
    Steer();
    CarryRider();
}

void RideController::FixedUpdate() {
    // Also keeps the hero on the seat while freeze makes Update return early, as during boarding.
    CarryRider();
}

// ---- the rider on the mount point -------------------------------------------------------

eng::Transform& RideController::Seat() const {
    return mountPoint ? mountPoint->transform() : transform();
}

// The rider goes where the mount point goes (after the mount's motor moved it and after
// the mount turned). It is not parented: whatever removes the mount leaves the rider.
void RideController::CarryRider() {
    // Goes by attached_ and not onRiding, because the hero must stay seated while the get-off
    // animation plays and onRiding is already false.
    eng::GameObject* rider = attached_ ? player.get() : nullptr;
    if (!rider) return;
    const eng::Transform& seat = Seat();
    rider->transform().SetPositionAndRotation(seat.position(), seat.rotation());
}

void RideController::Attach(bool on) {
    // Attaching moves the hero to the seat at once; detaching leaves it where it is.
    attached_ = on;
    CarryRider();
}

void RideController::Steer() {
    eng::Vec2 in{0, 0};
    // A seat skips this and keeps zero input.
    if (row_.steers) in = MoveInput(world().Get<eng::VirtualInput>().device(), FindStick(world(), joyStick));
    moveHorizontal = in.x;
    moveVertical = in.y;
    const eng::Vec3 direction = CameraRelativeDirection(world(), in);
    // Turning only while moving keeps a zero vector out of LookRotation, so the mount stays facing
    // its last direction.
    const bool moving = direction != eng::Vec3(0);
    if (moving) {
        transform().SetRotation(eng::LookRotation(direction));
        PlayWhileQuiet(gameObject(), walkingSound);
    }
    if (CharacterMotorC* m = motor.get()) m->inputMoveDirection = direction;
    Animate(moving);
}

void RideController::Animate(bool moving) {
    // Null without useMecanim and also when no animator was found; the legacy clips are tried in
    // both cases.
    eng::Animator* mountAnimator = useMecanim ? mecanimAnimator.get() : nullptr;
    if (!row_.steers) {
        if (mountAnimator) {
            mountAnimator->SetBool("run", false);
            PlayRiderState(ridingAnimation);
        } else if (eng::Animation* a = ClipsOn(mainModel.get()); a && clips().idleAnimation) {
            a->CrossFade(*clips().idleAnimation);
        }
        return;
    }
    if (moving) SpinWheels();
    if (mountAnimator) {
        mountAnimator->SetBool("run", moving);
        PlayRiderState(moving ? drivingAnimation : ridingAnimation);
        return;
    }
    const auto& clip = moving ? clips().movingAnimation : clips().idleAnimation;
    if (eng::Animation* a = ClipsOn(mainModel.get()); a && clip) a->CrossFade(*clip);
}

// The rider's animator state, played when it changes (playing it every frame would restart it).
void RideController::PlayRiderState(const eng::AssetRef<eng::AnimationClip>& clip) {
    eng::GameObject* rider = player.get();
    eng::Animator* a = rider && playerMecanim ? RiderAnimator(*rider) : nullptr;
    // The clip's name is compared with the state name and passed to Play, so the animator needs a
    // state of the same name.
    if (!a || !clip || a->currentStateName(0) == clip->name) return;
    a->Play(clip->name);
}

void RideController::SpinWheels() {
    // The rates are per second: rotateX of 300 in a frame of 0.02 seconds turns a wheel by 6.
    const eng::Vec3 turn = eng::Vec3(rotateX, rotateY, rotateZ) * world().time.deltaTime;
    const eng::Quat spin = eng::Euler(turn);
    // Multiplying on the right turns the wheel about its own axes, on top of the rotation it
    // already has.
    for (eng::GameObject* wheel : {roda.get(), rodab.get(), rodac.get(), rodad.get()})
        if (wheel) wheel->transform().SetLocalRotation(wheel->transform().localRotation() * spin);
}

void RideController::ToIdle() {
    if (CharacterMotorC* m = motor.get()) m->inputMoveDirection = {0, 0, 0};
    if (useMecanim) {
        if (eng::Animator* a = mecanimAnimator.get()) a->SetBool("run", false);
    } else if (eng::Animation* a = ClipsOn(mainModel.get()); a && clips().idleAnimation) {
        a->CrossFade(*clips().idleAnimation);
    }
}

// ---- getting off ------------------------------------------------------------------------

void RideController::GetOff() {
    if (!onRiding || freeze) return;  // not on yet, or still getting on (the key that boarded)
    onRiding = false;
    ToIdle();
    eng::GameObject* rider = player.get();
    // Even with the hero gone the steps below still run, so Dismounting can clear both freezes.
    if (rider) {
        SetMotorOn(*rider, true);
        if (auto* status = rider->GetComponent<StatusC>()) status->stability = false;
        WithdrawInteraction(*rider, gameObject());
        PlayOneShotOn(*rider, boardSound);
    }
    freeze = true;
    StopAllRoutines();
    StartRoutine(Dismounting());
    // The swap does not wait for the dismount to finish, and unset objects are skipped.
    if (eng::GameObject* h = hilang.get()) h->SetActive(false);
    if (eng::GameObject* m = muncul.get()) m->SetActive(true);
    if (eng::GameObject* h = hilang2.get()) h->SetActive(false);
}

eng::Routine RideController::Dismounting() {
    if (eng::GameObject* rider = player.get()) {
        if (playerMecanim) {
            if (eng::Animator* a = RiderAnimator(*rider)) {
                if (getonAnimation) a->Play(getonAnimation->name);
                a->SetTrigger("getoff");
                co_await eng::Wait(AnimatorClipSeconds(*a));
            }
        } else if (eng::Animation* a = ClipsOn(RiderModel(*rider))) {
            const MountLegacyC& set = clips();
            if (set.ridingAnimation) a->Stop(set.ridingAnimation->name);
            if (set.getOffAnimation) {
                PlayOnLayer(*a, set.getOffAnimation);
                co_await eng::Wait(set.getOffAnimation->length);
                // As in Boarding, the rider may be gone after the wait.
                if (player) a->Stop(set.getOffAnimation->name);
            }
        }
    }
    // Must precede the walk-off, or CarryRider would pull the hero back to the seat.
    Attach(false);
    onGetOff = true;
    // Update moves the hero during this wait: 15 units per second for 0.12 seconds covers about
    // 1.8 units.
    co_await eng::Wait(kWalkOffTime);
    onGetOff = false;
    // Collisions return only after the walk-off, so the mount's collider does not block the hero
    // on its way out.
    IgnoreRider(false);
    if (cameraChangeTarget) {
        // The order matters: SetCameraMode drops the lock but aims at the mount, and FollowRider
        // then aims at the hero.
        SetCameraMode();
        FollowRider();
    }
    freeze = false;
    GlobalConditionC::freezePlayer = false;
}

void RideController::PlayerMoveTowardsTarget(eng::Vec3 p) {
    eng::GameObject* rider = player.get();
    auto* mover = rider ? rider->GetComponent<eng::CharacterController>() : nullptr;
    if (!mover) return;
    eng::Vec3 d = p - rider->transform().position();
    // Stopping at this distance also keeps normalize away from a zero vector.
    if (glm::length(d) <= kArrived) return;
    mover->Move(glm::normalize(d) * kWalkOffSpeed * world().time.deltaTime);
}

void RideController::Deactivate() {
    // Clears onRiding, onGetOff and freeze, so OnDestroy does not release the hero a second time.
    ReleaseRider();
    world().Destroy(gameObject());
}

void RideController::ReleaseRider() {
    onRiding = false;
    onGetOff = false;
    // Stopped before the cleanup, so no waiting routine can resume and change the hero afterwards.
    StopAllRoutines();
    Attach(false);
    if (eng::GameObject* rider = player.get()) {
        SetMotorOn(*rider, true);
        if (auto* status = rider->GetComponent<StatusC>()) status->stability = false;
        WithdrawInteraction(*rider, gameObject());
        IgnoreRider(false);
        if (playerMecanim) {
            if (eng::Animator* a = RiderAnimator(*rider)) a->SetTrigger("getoff");
        } else if (eng::Animation* a = ClipsOn(RiderModel(*rider)); a && clips().ridingAnimation) {
            a->Stop(clips().ridingAnimation->name);
        }
        if (cameraChangeTarget) {
            SetCameraMode();
            FollowRider();
        }
    }
    freeze = false;
    // Outside the rider test, so the player is unfrozen even if the hero no longer exists.
    GlobalConditionC::freezePlayer = false;
    ToIdle();
}

void RideController::DestroySelf() {
    // Does nothing during a ride. During a dismount it goes ahead, and OnDestroy then releases the
    // hero.
    if (!onRiding) world().Destroy(gameObject());
}

void RideController::OnDestroy() {
    // These flags cover boarding, riding and walking off. The player freeze is global and would
    // outlast the mount if it were not cleared.
    if (onRiding || onGetOff || freeze) ReleaseRider();
}

// ---- the camera and the colliders -------------------------------------------------------

namespace {
// The camera is reached through the hero's attack trigger; a missing link gives null and callers
// leave the camera alone.
ARPGcameraC* FollowCameraOf(eng::GameObject& rider) {
    const auto* attack = rider.GetComponent<AttackTriggerC>();
    eng::GameObject* cam = attack ? attack->Maincam.get() : nullptr;
    return cam ? cam->GetComponent<ARPGcameraC>() : nullptr;
}
}  // namespace

void RideController::SetCameraMode() {
    eng::GameObject* rider = player.get();
    // Only a hero with SwitchAimModeC hands its camera to the mount; FollowRider makes no such
    // test.
    if (!rider || !rider->GetComponent<SwitchAimModeC>()) return;
    if (ARPGcameraC* cam = FollowCameraOf(*rider)) {
        cam->target = &gameObject();
        cam->lockOn = false;
    }
}

void RideController::FollowRider() {
    eng::GameObject* rider = player.get();
    if (!rider) return;
    if (ARPGcameraC* cam = FollowCameraOf(*rider)) cam->target = rider;
}

void RideController::IgnoreRider(bool ignore) {
    eng::GameObject* rider = player.get();
    const auto* mine = GetComponent<eng::Collider>();
    const auto* theirs = rider ? rider->GetComponent<eng::CharacterController>() : nullptr;
    // Pairs only the collider found on the mount's own object, not those of its children, with the
    // hero's character controller. Each call with true needs a later one with false.
    if (mine && theirs) world().Get<eng::PhysicsWorld>().IgnoreCollision(*mine, *theirs, ignore);
}

}  // namespace game
