#pragma once
// Mounts and seats: the hero gets on (placed at the boarding point and carried on the
// mount point, its own motor off, steady against knock-backs), the stick steers the
// mount's motor while the hero rides along, and "Ride", "Jump" or "Fire3" get it off
// (dismount clip, then a short walk to the exit point). While on, the hero's prompt is
// "Get Off" and GlobalConditionC.freezePlayer is set.
//
// One controller, two rows:
//
//                     steers   wheels   animation while on
//   MountControllerC  yes      yes      moving / idle clips, "run" and the driving state
//   SitControllerC    no       no       idle clip, the riding state
//
// A mount is free, boarding, ridden, dismounting, or gone. Whatever ends a ride early
// (Deactivate, the rider vanishing, the mount's scene unloading) releases the rider as a
// dismount does: motor on, unparented, prompt and freezePlayer cleared, knock-backs back.
#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/routine.h"

namespace eng {
class AnimationClip;
class Animator;
class AudioClip;
}  // namespace eng

namespace game {

class CharacterMotorC;
class JoystickCanvas;

// The clips of a mount and of its rider.
struct MountLegacyC {
    eng::AssetRef<eng::AnimationClip> idleAnimation;    // mount standing
    eng::AssetRef<eng::AnimationClip> movingAnimation;  // mount moving
    eng::AssetRef<eng::AnimationClip> getOnAnimation;   // rider boarding (layer 2)
    eng::AssetRef<eng::AnimationClip> getOffAnimation;  // rider dismounting (layer 2)
    eng::AssetRef<eng::AnimationClip> ridingAnimation;  // rider while on (layer 2)

    static void Reflect(eng::Reflector<MountLegacyC>& r);
};
// The same record, as seats carry it.
struct MountLegacyC2 : MountLegacyC {
    static void Reflect(eng::Reflector<MountLegacyC2>& r);
};

// Marker on a rider whose follow camera should target the mount while it rides.
class SwitchAimModeC : public eng::Component {
public:
    static void Reflect(eng::Reflector<SwitchAimModeC>&) {}
};

class RideController : public eng::Component {
public:
    struct Row {
        bool steers;  // reads the stick, turns and spins wheels
    };

    eng::Ref<eng::GameObject> mainModel;      // the mount's model (clips or animator); unset: own object
    float runSpeed = 9;                       // the motor's forward and sideways top speed, metres per second
    eng::Ref<eng::GameObject> getOnPosition;  // where the rider is put on boarding; unset: the mount point
    eng::Ref<eng::GameObject> getOffPosition; // where the rider walks after dismounting; unset: nowhere
    eng::Ref<eng::GameObject> mountPoint;     // where the rider is carried; unset: own object
    bool useMecanim = false;                  // the mount animates through mecanimAnimator
    bool playerMecanim = false;               // the rider animates through its animator (taken on boarding)
    eng::AssetRef<eng::AudioClip> walkingSound;  // played on the own AudioSource while steering
    eng::AssetRef<eng::AudioClip> boardSound;    // played on the rider getting on and off; none: silent
    eng::Ref<eng::Animator> mecanimAnimator;  // the mount's; unset: the one on mainModel
    eng::AssetRef<eng::AnimationClip> getonAnimation;   // rider state played on getting off (animator)
    eng::AssetRef<eng::AnimationClip> ridingAnimation;  // rider state while on (animator)
    eng::AssetRef<eng::AnimationClip> drivingAnimation; // rider state while the mount moves (animator)
    float animationSpeed = 1;                 // kept for scene data; not read
    bool onRiding = false;                    // the rider is on
    eng::Ref<eng::GameObject> player;         // the rider (the hero, found on boarding)
    eng::Ref<CharacterMotorC> motor;          // the mount's motor, own
    bool freeze = false;                      // a boarding or dismount clip runs: no steering
    float moveHorizontal = 0, moveVertical = 0;  // the steering input of this frame
    bool onGetOff = false;                    // the rider is walked to getOffPosition
    bool cameraChangeTarget = true;           // retarget the follow camera on and off
    float rotateX = 50, rotateY = 0, rotateZ = 0;  // wheel spin, degrees per second about each local axis
    eng::Ref<eng::GameObject> roda, rodab, rodac, rodad;  // wheels spun while moving
    eng::Ref<eng::GameObject> hilang2, hilang;  // hidden on dismount
    eng::Ref<eng::GameObject> muncul;           // shown on dismount
    eng::Ref<JoystickCanvas> joyStick;          // the rider's stick (taken on boarding)

    void GetOn();
    // Starts dismounting; nothing unless ridden and the boarding clip is over.
    void GetOff();
    // Throws the rider off at once and destroys the mount.
    void Deactivate();
    // Destroys the mount unless it is ridden.
    void DestroySelf();
    // With a rider carrying SwitchAimModeC: its follow camera targets the mount, lockOn off.
    void SetCameraMode();
    // Moves the rider toward `p` at 15 metres per second (nothing within 0.1 m).
    void PlayerMoveTowardsTarget(eng::Vec3 p);
    // Gives the rider back its own control at once, where it is; the mount stays.
    void ReleaseRider();

    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void OnDestroy() override;

protected:
    explicit RideController(const Row& row) : row_(row) {}
    template <class T>
    static void ReflectRide(eng::Reflector<T>& r);
    virtual const MountLegacyC& clips() const = 0;

private:
    eng::Routine Boarding();
    eng::Routine Dismounting();
    void Steer();
    void Animate(bool moving);
    void ToIdle();
    void SpinWheels();
    void IgnoreRider(bool ignore);
    void FollowRider();
    void PlayRiderState(const eng::AssetRef<eng::AnimationClip>& clip);
    eng::Transform& Seat() const;
    void Attach(bool on);
    void CarryRider();

    Row row_;
    bool attached_ = false;  // the rider is carried on the mount point
};

class MountControllerC : public RideController {
public:
    MountLegacyC legacyAnimationSet;
    MountControllerC();
    static void Reflect(eng::Reflector<MountControllerC>& r);

protected:
    const MountLegacyC& clips() const override { return legacyAnimationSet; }
};

class SitControllerC : public RideController {
public:
    MountLegacyC2 legacyAnimationSet;
    SitControllerC();
    static void Reflect(eng::Reflector<SitControllerC>& r);

protected:
    const MountLegacyC& clips() const override { return legacyAnimationSet; }
};

}  // namespace game
