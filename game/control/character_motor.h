#pragma once
// The character motor: turns a wanted direction and a jump button into motion of the
// CharacterController on the same object. Acceleration-limited walking with separate
// forward, sideways and backward top speeds, speed falling off up slopes, sliding down
// ground steeper than the controller's slopeLimit, gravity with a capped fall speed, a
// variable-height jump with a 0.2 s press buffer, and riding on moving platforms.
//
// Speeds are metres per second, accelerations metres per second squared, times seconds
// of game time. The motion step runs every physics step (useFixedUpdate) or every
// frame; it does nothing while the time step is 0. Without a CharacterController on
// its object the motor logs a warning when created and never moves anything.
//
// Messages sent to its own object (no receiver needed): "OnJump" at take-off, "OnLand"
// on landing (then "PlayLandingAnim" when playerLandingAnim), "OnFall" when the ground
// is lost without a jump, "OnExternalVelocity" from SetVelocity.
#include <array>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/routine.h"
#include "engine/physics/character_controller.h"

namespace eng {
class AudioClip;
}  // namespace eng

namespace game {

class CharacterMotorC : public eng::Component {
public:
    struct CharacterMotorMovement {
        float maxForwardSpeed = 6;    // top speed along the body's +z
        float maxSidewaysSpeed = 6;   // top speed along the body's x
        float maxBackwardsSpeed = 6;  // top speed along the body's -z
        // Speed factor by the slope angle of the current velocity, degrees (-90 down, 90 up).
        eng::Curve slopeSpeedMultiplier{{{-90, 1}, {0, 1}, {90, 0}}};
        float maxGroundAcceleration = 30;  // largest change of velocity per second on ground
        float maxAirAcceleration = 20;     // the same in the air
        float gravity = 10;                // downward acceleration
        float maxFallSpeed = 20;           // largest downward speed

        eng::CollisionFlags collisionFlags = eng::CollisionFlags::None;  // result of the last move
        eng::Vec3 velocity{0, 0, 0};                                     // current velocity, world space
        eng::Vec3 frameVelocity{0, 0, 0};     // velocity taken over from a platform on leaving it
        eng::Vec3 hitPoint{0, 0, 0};          // where the ground was last touched
        eng::Vec3 lastHitPoint{1e30f, 0, 0};  // hitPoint of the previous step (far away: none)

        static void Reflect(eng::Reflector<CharacterMotorMovement>& r);
    };

    struct CharacterMotorJumping {
        bool enabled = true;
        float baseHeight = 1;          // metres a tap reaches
        float extraHeight = 4.1f;      // metres more reachable by holding the button
        float perpAmount = 0;          // lean of the take-off toward the ground normal: 0 straight up, 1 along it
        float steepPerpAmount = 0.5f;  // the same on ground too steep to walk

        bool jumping = false;             // from take-off to landing
        bool holdingJumpButton = false;   // held since the take-off (cancels gravity for a while)
        float lastStartTime = 0;          // game time of the take-off
        float lastButtonDownTime = -100;  // game time of the buffered press; -100: none
        eng::Vec3 jumpDir{0, 1, 0};       // direction of the take-off

        static void Reflect(eng::Reflector<CharacterMotorJumping>& r);
    };

    // What happens to a platform's velocity when the body leaves it.
    enum class MovementTransferOnJump {
        None = 0,           // nothing: the body leaves with its own velocity only
        InitTransfer = 1,   // taken over once, then air control may change it
        PermaTransfer = 2,  // kept as part of the wanted velocity until landing
        PermaLocked = 3,    // the body goes on riding the platform in the air
    };
    friend constexpr std::array<eng::EnumEntry<MovementTransferOnJump>, 4> EnumEntries(MovementTransferOnJump) {
        return {{{"None", MovementTransferOnJump::None},
                 {"InitTransfer", MovementTransferOnJump::InitTransfer},
                 {"PermaTransfer", MovementTransferOnJump::PermaTransfer},
                 {"PermaLocked", MovementTransferOnJump::PermaLocked}}};
    }

    struct CharacterMotorMovingPlatform {
        bool enabled = true;
        MovementTransferOnJump movementTransfer = MovementTransferOnJump::PermaTransfer;

        eng::Ref<eng::GameObject> hitPlatform;       // what the last move stood on
        eng::Ref<eng::GameObject> activePlatform;    // what is being ridden (any ground counts)
        eng::Vec3 activeLocalPoint{0, 0, 0};         // the body's foot point in the platform's space
        eng::Vec3 activeGlobalPoint{0, 0, 0};        // the same in world space, at the last step
        eng::Quat activeLocalRotation{1, 0, 0, 0};   // body rotation relative to the platform
        eng::Quat activeGlobalRotation{1, 0, 0, 0};  // body rotation at the last step
        eng::Mat4 lastMatrix{1};                     // platform's local-to-world at the last physics step
        eng::Vec3 platformVelocity{0, 0, 0};         // of the foot point, metres per second
        bool newPlatform = false;                    // lastMatrix not yet valid for activePlatform

        static void Reflect(eng::Reflector<CharacterMotorMovingPlatform>& r);
    };

    struct CharacterMotorSliding {
        bool enabled = true;        // slide down ground too steep to walk
        float slidingSpeed = 15;    // metres per second
        float sidewaysControl = 1;  // share of input across the slide
        float speedControl = 0.4f;  // share of input along the slide

        static void Reflect(eng::Reflector<CharacterMotorSliding>& r);
    };

    bool canControl = true;                 // input obeyed; false forces zero input and stops jumps starting
    float limitVelocityY = 5;               // airborne: stored upward speed is capped to this before gravity
    bool bounce = false;                    // a knock-up is in progress
    float boucingForce = 5;                 // upward speed of a knock-up
    float backForce = 5;                    // backward speed of a knock-up
    bool freezeGravity = false;             // no vertical velocity at all while set
    bool stability = false;                 // knock-ups are refused while set
    bool playerLandingAnim = false;         // also send "PlayLandingAnim" on landing
    eng::AssetRef<eng::AudioClip> jumpSound, landSound;  // on the own AudioSource at take-off and landing; none: silent
    bool useFixedUpdate = true;             // motion step every physics step instead of every frame
    eng::Vec3 inputMoveDirection{0, 0, 0};  // wanted direction, world space, length 0 to 1
    bool inputJump = false;                 // jump button held

    CharacterMotorMovement movement;
    CharacterMotorJumping jumping;
    CharacterMotorMovingPlatform movingPlatform;
    CharacterMotorSliding sliding;

    bool grounded = true;                 // standing on ground
    eng::Vec3 groundNormal{0, 0, 0};      // of the current ground contact; zero when none
    eng::Vec3 lastGroundNormal{0, 0, 0};  // of the previous step

    eng::Ref<eng::CharacterController> controller;  // the mover on the own object, taken when created

    bool IsJumping() const { return jumping.jumping; }
    bool IsSliding() const { return grounded && sliding.enabled && TooSteep(); }
    bool IsTouchingCeiling() const { return eng::Has(movement.collisionFlags, eng::CollisionFlags::Above); }
    bool IsGrounded() const { return grounded; }
    eng::Vec3 GetDirection() const { return inputMoveDirection; }
    // Ground normal at or steeper than the controller's slopeLimit (true with no ground).
    bool TooSteep() const;
    // Top speed for a direction in the body's local axes (an ellipse of the three speeds).
    float MaxSpeedInDirection(eng::Vec3 desiredMovementDirection) const;

    void SetControllable(bool controllable) { canControl = controllable; }
    // Airborne with velocity v (metres per second, world space); sends "OnExternalVelocity".
    void SetVelocity(eng::Vec3 velocity);
    // A knock-up at `force` up and `back` backwards, refused while bounce or stability
    // is set. It ends after the time a throw at `force` takes to reach its top under
    // movement.gravity.
    void BounceUp(float force, float back);
    // Waits `jtime` seconds of game time, then clears bounce.
    eng::Routine BounceDown(float jtime);

    void Awake() override;
    void FixedUpdate() override;
    void Update() override;
    void OnControllerColliderHit(eng::ControllerColliderHit& hit) override;

    static void Reflect(eng::Reflector<CharacterMotorC>& r);

private:
    void MotionStep(float dt);
    eng::Vec3 ApplyInputVelocityChange(eng::Vec3 velocity, float dt);
    eng::Vec3 ApplyGravityAndJumping(eng::Vec3 velocity, float dt);
    eng::Vec3 GetDesiredHorizontalVelocity() const;
    void UpdatePlatformVelocity(float dt);
    bool MoveWithPlatform() const;
    bool TransfersPlatformVelocity() const;
    float JumpSpeed(float height) const;
    eng::Routine SubtractNewPlatformVelocity();
};

}  // namespace game
