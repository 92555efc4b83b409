/*
 * Moves a character through its CharacterController by a velocity it keeps itself. Each step takes
 * the stored velocity, steers it toward the input, applies gravity and jumping, carries the body
 * along with its platform, moves the controller, and then rebuilds the stored velocity from the
 * distance really covered. Ground contact is learned during that move: the collision callback
 * fills in the ground normal, which the step clears beforehand and reads afterwards. Platform
 * velocity is measured in FixedUpdate, even when the motion step itself runs in Update. During a
 * bounce, Update pushes the controller directly and the step contributes no velocity of its own.
 */
#include "game/control/character_motor.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/core/game_object.h"
#include "engine/core/registry.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/core/sound.h"

namespace game {

using eng::Vec3;

namespace {

// How long a press stays valid. Pressed in the air at 5.0 s and still held, it jumps on a landing
// before 5.2 s; letting go earlier clears the stamp.
constexpr float kJumpBufferSeconds = 0.2f;

// The w of 1 makes the matrix's translation count, so this is for positions, not directions.
Vec3 Point(const eng::Mat4& m, Vec3 p) {
    return Vec3(m * eng::Vec4(p, 1));
}

// Turns the unit vector `from` toward `to` by the share t of the angle between them.
Vec3 SlerpDirection(Vec3 from, Vec3 to, float t) {
    to = eng::Normalized(to);
    Vec3 axis = glm::cross(from, to);
    float len = glm::length(axis);
    // Parallel vectors give no axis to turn about, and dividing by len would fail. Flat ground
    // ends here: up stays up.
    if (t == 0 || len < 1e-6f) return from;
    // Rounding can push the dot product of two unit vectors just past 1, outside the domain of the
    // arc cosine.
    float angle = eng::Acos(std::clamp(glm::dot(from, to), -1.0f, 1.0f));
    return glm::angleAxis(angle * t, axis / len) * from;
}

// The wanted velocity turned onto the ground plane, keeping its length.
Vec3 AdjustGroundVelocityToNormal(Vec3 desired, Vec3 normal) {
    // Example: desired (0, 0, 5) on a normal of (0, 0.8, -0.6) gives sideways (5, 0, 0), then (0,
    // 3, 4): uphill, still 5 long.
    Vec3 sideways = glm::cross(eng::vec3::up, desired);
    return eng::Normalized(glm::cross(sideways, normal)) * glm::length(desired);
}

}  // namespace

void CharacterMotorC::CharacterMotorMovement::Reflect(eng::Reflector<CharacterMotorMovement>& r) {
    ENG_FIELDS(r, maxForwardSpeed, maxSidewaysSpeed, maxBackwardsSpeed, slopeSpeedMultiplier, maxGroundAcceleration,
               maxAirAcceleration, gravity, maxFallSpeed, velocity, frameVelocity, hitPoint, lastHitPoint);
}

void CharacterMotorC::CharacterMotorJumping::Reflect(eng::Reflector<CharacterMotorJumping>& r) {
    ENG_FIELDS(r, enabled, baseHeight, extraHeight, perpAmount, steepPerpAmount, jumping, holdingJumpButton,
               lastStartTime, lastButtonDownTime, jumpDir);
}

void CharacterMotorC::CharacterMotorMovingPlatform::Reflect(eng::Reflector<CharacterMotorMovingPlatform>& r) {
    ENG_FIELDS(r, enabled, movementTransfer, hitPlatform, activePlatform, activeLocalPoint, activeGlobalPoint,
               activeLocalRotation, activeGlobalRotation, platformVelocity, newPlatform);
}

void CharacterMotorC::CharacterMotorSliding::Reflect(eng::Reflector<CharacterMotorSliding>& r) {
    ENG_FIELDS(r, enabled, slidingSpeed, sidewaysControl, speedControl);
}

void CharacterMotorC::Reflect(eng::Reflector<CharacterMotorC>& r) {
    ENG_FIELDS(r, canControl, limitVelocityY, bounce, boucingForce, backForce, freezeGravity, stability,
               playerLandingAnim, jumpSound, landSound, useFixedUpdate, inputMoveDirection, inputJump, movement, jumping, movingPlatform,
               sliding, grounded, groundNormal, lastGroundNormal);
    ENG_METHODS(r, SetControllable, SetVelocity, BounceDown);
}

// ---- queries and operations ---------------------------------------------------------------

bool CharacterMotorC::TooSteep() const {
    // The y of a unit normal is the cosine of the slope. A limit of 45 degrees gives 0.707; ground
    // at 50 degrees has 0.643 and is too steep. A zero normal, left by a step without ground
    // contact, also passes as too steep, so check grounded first.
    const eng::CharacterController* cc = controller.get();
    float limit = cc ? cc->slopeLimit : 90.0f;
    return groundNormal.y <= std::cos(limit * eng::kDeg2Rad);
}

float CharacterMotorC::MaxSpeedInDirection(Vec3 d) const {
    if (d == eng::vec3::zero) return 0;
    const float lengthwise = d.z > 0 ? movement.maxForwardSpeed : movement.maxBackwardsSpeed;
    const float sideways = movement.maxSidewaysSpeed;
    // No sideways speed: the ellipse is flat, only straight along z moves.
    if (sideways <= 0) return d.x == 0 && d.z != 0 ? lengthwise : 0;
    // Speed limits form an ellipse, and d's horizontal direction picks the point on it. With 10
    // forward and 5 sideways the ratio is 2: d = (1, 0, 1) becomes (0.894, 0, 0.447), is stretched
    // back to (0.894, 0, 0.894), and yields 1.265 * 5 = 6.3.
    const float zAxisEllipseMultiplier = lengthwise / sideways;
    Vec3 t = eng::Normalized(Vec3(d.x, 0, d.z / zAxisEllipseMultiplier));
    return glm::length(Vec3(t.x, 0, t.z * zAxisEllipseMultiplier)) * sideways;
}

void CharacterMotorC::SetVelocity(Vec3 velocity) {
    // Must be cleared, or the next step would cap an upward velocity at 0 and glue the body to the
    // ground.
    grounded = false;
    movement.velocity = velocity;
    // Drops speed inherited from a platform, which PermaTransfer would otherwise keep adding to
    // the steering target.
    movement.frameVelocity = eng::vec3::zero;
    gameObject().SendMessage("OnExternalVelocity");
}

void CharacterMotorC::BounceUp(float force, float back) {
    if (bounce || stability) return;
    boucingForce = force;
    backForce = back;
    // Set before the routine starts, so further calls are ignored until BounceDown clears it. The
    // wait is force over gravity: 10 against 20 lasts 0.5 s.
    bounce = true;
    if (gameObject().activeInHierarchy()) StartRoutine(BounceDown(movement.gravity > 0 ? force / movement.gravity : 0));
}

eng::Routine CharacterMotorC::BounceDown(float jtime) {
    co_await eng::Wait(jtime);
    bounce = false;
}

// ---- hooks ------------------------------------------------------------------------------

void CharacterMotorC::Awake() {
    controller = GetComponent<eng::CharacterController>();
    if (!controller)
        world().log.Warning("CharacterMotorC on " + gameObject().name +
                            " needs a CharacterController on the same object");
}

void CharacterMotorC::FixedUpdate() {
    if (bounce) return;
    const float dt = world().time.deltaTime;
    UpdatePlatformVelocity(dt);
    if (useFixedUpdate) MotionStep(dt);
}

void CharacterMotorC::Update() {
    const float dt = world().time.deltaTime;
    if (!useFixedUpdate) MotionStep(dt);
    if (bounce && dt > 0) {
        if (eng::CharacterController* cc = controller.get()) {
            // Up and backward relative to the body's own facing, turned into world space.
            Vec3 b = transform().TransformDirection(Vec3(0, boucingForce, -backForce));
            cc->Move(Vec3(b.x, b.y - 10 * dt, b.z - 10 * dt) * dt);
        }
    }
}

void CharacterMotorC::OnControllerColliderHit(eng::ControllerColliderHit& hit) {
    // Of several contacts in one move the most upright normal wins, so a floor beats the slope
    // beside it. Contacts count as ground just while moving down, which the push-down in
    // MotionStep ensures for a grounded body.
    if (hit.normal.y > 0 && hit.normal.y > groundNormal.y && hit.moveDirection.y < 0) {
        Vec3 fromLast = hit.point - movement.lastHitPoint;
        // Touching the same point again keeps last step's normal: no jitter on edges.
        if (glm::dot(fromLast, fromLast) > 0.001f || lastGroundNormal == eng::vec3::zero)
            groundNormal = hit.normal;
        else
            groundNormal = lastGroundNormal;
        movingPlatform.hitPlatform = &hit.gameObject();
        movement.hitPoint = hit.point;
        movement.frameVelocity = eng::vec3::zero;
    }
}

// ---- the motion step ------------------------------------------------------------------------

bool CharacterMotorC::MoveWithPlatform() const {
    return movingPlatform.enabled && movingPlatform.activePlatform &&
           (grounded || movingPlatform.movementTransfer == MovementTransferOnJump::PermaLocked);
}

// Both modes hand over the platform's velocity at take-off; PermaTransfer also keeps it in the
// steering target while airborne.
bool CharacterMotorC::TransfersPlatformVelocity() const {
    return movingPlatform.enabled && (movingPlatform.movementTransfer == MovementTransferOnJump::InitTransfer ||
                                      movingPlatform.movementTransfer == MovementTransferOnJump::PermaTransfer);
}

float CharacterMotorC::JumpSpeed(float height) const {
    // Take-off speed that reaches the height under constant gravity: height 1 with gravity 20
    // gives 6.32.
    return std::sqrt(std::max(0.0f, 2 * height * movement.gravity));
}

void CharacterMotorC::UpdatePlatformVelocity(float dt) {
    if (!movingPlatform.enabled || dt <= 0) return;
    eng::GameObject* platform = movingPlatform.activePlatform.get();
    if (!platform) {
        movingPlatform.platformVelocity = eng::vec3::zero;
        return;
    }
    // Velocity is taken at the point the body stands on, so a turning platform counts too: a point
    // that moved 0.1 in 0.02 s gives 5. On a new platform the first pass just stores the matrix,
    // and the second measures.
    eng::Mat4 now = platform->transform().localToWorldMatrix();
    if (!movingPlatform.newPlatform)
        movingPlatform.platformVelocity = (Point(now, movingPlatform.activeLocalPoint) -
                                           Point(movingPlatform.lastMatrix, movingPlatform.activeLocalPoint)) /
                                          dt;
    movingPlatform.lastMatrix = now;
    movingPlatform.newPlatform = false;
}

void CharacterMotorC::MotionStep(float dt) {
    eng::CharacterController* cc = controller.get();
    // The measured velocity below is divided by dt, so a step without time must not run.
    if (!cc || dt <= 0) return;
    eng::Transform& tr = transform();

    Vec3 velocity = movement.velocity;
    // Order matters: in the air this call zeroes y, and the next one restores it from
    // movement.velocity.
    velocity = ApplyInputVelocityChange(velocity, dt);
    velocity = ApplyGravityAndJumping(velocity, dt);

    // Carried by the platform: its motion and its turn about the vertical since the last step.
    if (MoveWithPlatform()) {
        const eng::Transform& pt = movingPlatform.activePlatform->transform();
        Vec3 newGlobalPoint = Point(pt.localToWorldMatrix(), movingPlatform.activeLocalPoint);
        // How far the anchor saved at the end of the last step has been moved by the platform
        // since.
        Vec3 moveDistance = newGlobalPoint - movingPlatform.activeGlobalPoint;
        if (glm::dot(moveDistance, moveDistance) >= 1e-10f) cc->Move(moveDistance);
        eng::Quat newGlobalRotation = pt.rotation() * movingPlatform.activeLocalRotation;
        eng::Quat rotationDiff = newGlobalRotation * glm::inverse(movingPlatform.activeGlobalRotation);
        // Takes the tilt out of the platform's turn and leaves the yaw, so a rocking platform does
        // not tip the body over.
        eng::Quat yaw = eng::FromToRotation(rotationDiff * eng::vec3::up, eng::vec3::up) * rotationDiff;
        tr.SetRotation(glm::normalize(yaw * tr.rotation()));
    }

    // Taken after the platform's carry, so that motion is not measured as the body's own velocity.
    const Vec3 lastPosition = tr.position();
    Vec3 offset = velocity * dt;
    // Glues the body to the ground on descents and over small steps.
    const float pushDownOffset = std::max(cc->stepOffset, glm::length(Vec3(offset.x, 0, offset.z)));
    if (grounded) offset.y -= pushDownOffset;

    movingPlatform.hitPlatform.Reset();
    // Cleared right before Move, so what is set afterwards comes from this move alone.
    groundNormal = eng::vec3::zero;
    movement.collisionFlags = cc->Move(offset);
    // Updated after the move, because the callbacks compare their hits with the previous step's
    // point and normal.
    movement.lastHitPoint = movement.hitPoint;
    lastGroundNormal = groundNormal;

    if (movingPlatform.enabled) {
        eng::GameObject* hit = movingPlatform.hitPlatform.get();
        if (hit && movingPlatform.activePlatform.get() != hit) {
            // Whatever the body stands on becomes the platform, fixed ground included. It is kept
            // after leaving, so landing on it again does not count as new.
            movingPlatform.activePlatform = hit;
            movingPlatform.lastMatrix = hit->transform().localToWorldMatrix();
            movingPlatform.newPlatform = true;
        }
    }

    // Keep of the measured velocity only what went the wanted way: walls take speed away,
    // nothing adds any.
    const Vec3 wantedHorizontal(velocity.x, 0, velocity.z);
    movement.velocity = (tr.position() - lastPosition) / dt;
    const Vec3 measuredHorizontal(movement.velocity.x, 0, movement.velocity.z);
    if (wantedHorizontal == eng::vec3::zero) {
        movement.velocity = Vec3(0, movement.velocity.y, 0);
    } else {
        // Share of the wanted motion achieved. Wanted (4, 0, 0) and measured (2, 0, 3) give 8 / 16
        // = 0.5, so (2, 0, 0) is kept and the sideways slip dropped.
        float along = glm::dot(measuredHorizontal, wantedHorizontal) / glm::dot(wantedHorizontal, wantedHorizontal);
        movement.velocity = wantedHorizontal * eng::Clamp01(along) + Vec3(0, movement.velocity.y, 0);
    }
    // This also removes the glue's own drop: going down 0.3 in 0.02 s would otherwise be stored as
    // falling at 15.
    if (movement.velocity.y < velocity.y - 0.001f) {
        if (movement.velocity.y < 0)
            movement.velocity.y = velocity.y;  // pushed down by something: ignored
        else
            jumping.holdingJumpButton = false;  // the way up was blocked: a ceiling
    }

    const bool groundNow = groundNormal.y > 0.01f;
    // A jump has already cleared grounded, so it sends no OnFall and has no glue to undo.
    if (grounded && !groundNow) {
        grounded = false;
        if (TransfersPlatformVelocity()) {
            movement.frameVelocity = movingPlatform.platformVelocity;
            movement.velocity += movingPlatform.platformVelocity;
        }
        gameObject().SendMessage("OnFall");
        tr.SetPosition(tr.position() + Vec3(0, pushDownOffset, 0));  // undo the glue
    } else if (!grounded && groundNow) {
        grounded = true;
        jumping.jumping = false;
        StartRoutine(SubtractNewPlatformVelocity());
        gameObject().SendMessage("OnLand");
        PlayOneShotOn(gameObject(), landSound);
        if (playerLandingAnim) gameObject().SendMessage("PlayLandingAnim");
    }

    if (MoveWithPlatform()) {
        const eng::Transform& pt = movingPlatform.activePlatform->transform();
        // Centre of the capsule's bottom sphere: centre height 1, height 2 and radius 0.5 put it
        // 0.5 above the position. The next step's carry starts from these values.
        movingPlatform.activeGlobalPoint = tr.position() + Vec3(0, cc->center.y - cc->height * 0.5f + cc->radius, 0);
        movingPlatform.activeLocalPoint = Point(pt.worldToLocalMatrix(), movingPlatform.activeGlobalPoint);
        movingPlatform.activeGlobalRotation = tr.rotation();
        movingPlatform.activeLocalRotation = glm::inverse(pt.rotation()) * tr.rotation();
    }
}

Vec3 CharacterMotorC::ApplyInputVelocityChange(Vec3 velocity, float dt) {
    if (!canControl) inputMoveDirection = eng::vec3::zero;

    Vec3 desired;
    if (IsSliding()) {
        // Input bends the slide but does not replace it. With slidingSpeed 15 and speedControl
        // 0.4, full input straight uphill leaves (1 - 0.4) * 15 = 9 downhill.
        const Vec3 downhill = eng::Normalized(Vec3(groundNormal.x, 0, groundNormal.z));
        const Vec3 along = eng::Project(inputMoveDirection, downhill);
        desired = (downhill + along * sliding.speedControl + (inputMoveDirection - along) * sliding.sidewaysControl) *
                  sliding.slidingSpeed;
    } else {
        desired = GetDesiredHorizontalVelocity();
    }

    if (movingPlatform.enabled && movingPlatform.movementTransfer == MovementTransferOnJump::PermaTransfer) {
        // Without this, air steering would brake away the speed taken over from the platform.
        desired += movement.frameVelocity;
        desired.y = 0;
    }

    if (grounded)
        desired = AdjustGroundVelocityToNormal(desired, groundNormal);
    else
        velocity.y = 0;  // in the air only the horizontal part is steered

    const float maxChange = (grounded ? movement.maxGroundAcceleration : movement.maxAirAcceleration) * dt;
    const Vec3 change = eng::ClampMagnitude(desired - velocity, maxChange);
    // Without control, a grounded body brakes to a stop because its input was zeroed, while an
    // airborne one keeps its momentum.
    if (grounded || canControl) velocity += change;
    if (grounded) velocity.y = std::min(velocity.y, 0.0f);
    return velocity;
}

Vec3 CharacterMotorC::ApplyGravityAndJumping(Vec3 velocity, float dt) {
    // Returns before the jump code, so no jump starts while gravity is frozen.
    if (freezeGravity) return Vec3(velocity.x, 0, velocity.z);
    if (bounce) return eng::vec3::zero;

    const float now = world().time.time;
    if (!inputJump || !canControl) {
        jumping.holdingJumpButton = false;
        jumping.lastButtonDownTime = -100;
    }
    // Stamped once per press: the negative value marks "no press pending", so holding the button
    // does not renew the time.
    if (inputJump && jumping.lastButtonDownTime < 0 && canControl) jumping.lastButtonDownTime = now;

    if (grounded) {
        velocity.y = std::min(0.0f, velocity.y) - movement.gravity * dt;
    } else {
        movement.velocity.y = std::min(movement.velocity.y, limitVelocityY);
        // Starts from the stored y, since the steering step zeroed the one passed in.
        velocity.y = movement.velocity.y - movement.gravity * dt;
        // Holding the button cancels gravity for a while after the take-off.
        if (jumping.jumping && jumping.holdingJumpButton &&
            now < jumping.lastStartTime + jumping.extraHeight / JumpSpeed(jumping.baseHeight))
            velocity += jumping.jumpDir * movement.gravity * dt;
        velocity.y = std::max(velocity.y, -movement.maxFallSpeed);
    }

    if (grounded) {
        if (jumping.enabled && canControl && now - jumping.lastButtonDownTime < kJumpBufferSeconds) {
            grounded = false;
            jumping.jumping = true;
            // Starts the hold window of extraHeight / JumpSpeed seconds. With extraHeight 1 and a
            // take-off speed of 5 gravity is cancelled for 0.2 s, which adds about 1 to a straight
            // jump.
            jumping.lastStartTime = now;
            jumping.lastButtonDownTime = -100;
            jumping.holdingJumpButton = true;
            jumping.jumpDir =
                SlerpDirection(eng::vec3::up, groundNormal, TooSteep() ? jumping.steepPerpAmount : jumping.perpAmount);
            // Discards the gravity just added, so the take-off has exactly the computed speed.
            velocity.y = 0;
            velocity += jumping.jumpDir * JumpSpeed(jumping.baseHeight);
            if (TransfersPlatformVelocity()) {
                movement.frameVelocity = movingPlatform.platformVelocity;
                velocity += movingPlatform.platformVelocity;
            }
            gameObject().SendMessage("OnJump");
            PlayOneShotOn(gameObject(), jumpSound);
        } else {
            jumping.holdingJumpButton = false;
        }
    }
    return velocity;
}

Vec3 CharacterMotorC::GetDesiredHorizontalVelocity() const {
    const eng::Transform& tr = transform();
    // Speed limits belong to the body's own axes, hence local space. The input's length scales the
    // result: half-length input asks for half the speed.
    const Vec3 local = tr.InverseTransformDirection(inputMoveDirection);
    float maxSpeed = MaxSpeedInDirection(local);
    if (grounded) {
        // Slope of the actual motion in degrees, positive uphill: a velocity of (0, 3, 4) gives
        // about 37.
        float slope = eng::Asin(std::clamp(eng::Normalized(movement.velocity).y, -1.0f, 1.0f)) * eng::kRad2Deg;
        maxSpeed *= movement.slopeSpeedMultiplier.Evaluate(slope);
    }
    return tr.TransformDirection(local * maxSpeed);
}

eng::Routine CharacterMotorC::SubtractNewPlatformVelocity() {
    if (!TransfersPlatformVelocity()) co_return;
    if (movingPlatform.newPlatform) {
        // Landed on something new: its velocity is not known yet. Still on it two steps
        // later means it carries the body and nothing is to be taken off.
        const eng::Ref<eng::GameObject> platform = movingPlatform.activePlatform;
        co_await eng::NextPhysicsStep();
        co_await eng::NextPhysicsStep();
        if (grounded && platform == movingPlatform.activePlatform) co_return;
    }
    // Once grounded, the carry supplies the platform's motion, so keeping it in the velocity as
    // well would count it twice.
    movement.velocity -= movingPlatform.platformVelocity;
}

}  // namespace game
