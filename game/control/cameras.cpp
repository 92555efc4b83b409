#include "game/control/cameras.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/registry.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/virtual_input.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "game/combat/attack_trigger.h"
#include "game/combat/status.h"
#include "game/control/joystick.h"
#include "game/core/global_condition.h"
#include "game/core/types.h"

namespace game {

using eng::Vec3;

float ClampAngle(float angle, float min, float max) {
    if (angle < -360) angle += 360;
    if (angle > 360) angle -= 360;
    return std::clamp(angle, min, max);
}

eng::Quat CameraRotation(float pitch, float yaw) {
    return eng::Euler(pitch, yaw, 0);
}

bool LinecastBlocker(eng::World& world, Vec3 from, Vec3 to, std::string_view blockerTag, eng::RaycastHit& hit) {
    if (!world.Get<eng::PhysicsWorld>().Linecast(from, to, hit)) return false;
    eng::GameObject* obj = hit.gameObject();
    return obj && obj->CompareTag(blockerTag);
}

// Distance the main camera keeps off a wall, along the wall's normal.
static constexpr float kWallOffset = 0.1f;

void ARPGcameraC::SetNewTarget(eng::Ref<eng::GameObject> p) {
    target = p;
}

void ARPGcameraC::Shake(float val, float dur) {
    if (onShaking) return;
    shakingv = val;
    shaking_ = StartRoutine(Shaking(dur));
}

eng::Routine ARPGcameraC::Shaking(float dur) {
    onShaking = true;
    co_await eng::Wait(dur);
    shakingv = shakeValue = 0;
    onShaking = false;
}

void ARPGcameraC::Awake() {
    world().DontDestroyOnLoad(gameObject());
    if (!target) target = world().FindWithTag(tags::kPlayer);
    Vec3 e = transform().eulerAngles();
    x = e.y;
    y = e.x;
    if (auto* body = GetComponent<eng::Rigidbody>()) body->freezeRotation = true;
    LockCursorForPlay(false);
}

// Play turns the camera with a locked, hidden pointer; a pausing window needs it free,
// and so do touch controls (the pointer is a finger there, and a locked one has no position).
void ARPGcameraC::LockCursorForPlay(bool paused) {
    auto& input = world().Get<eng::Input>();
    const bool lock = !paused && !input.touchControlsShown();
    input.SetCursorLocked(lock);
    input.SetCursorVisible(!lock);
}

void ARPGcameraC::OnEnable() {
    // A shake that was running when the camera was switched off is over; its routine
    // must not end a later one early.
    if (shaking_ && IsRunning(shaking_)) StopRoutine(shaking_);
    shaking_ = 0;
    shakingv = shakeValue = 0;
    onShaking = false;
}

void ARPGcameraC::OnDisable() { guard_.RestoreAll(); }

void ARPGcameraC::Jolt() {
    shakeValue = world().random.Range(-shakingv, shakingv) * 0.2f;
    transform().SetPosition(transform().position() + Vec3(0, shakeValue, 0));
}

void ARPGcameraC::LateUpdate() {
    LockCursorForPlay(world().time.timeScale == 0);

    if (onShaking && GlobalConditionC::freezeCam) Jolt();
    eng::GameObject* t = target.get();
    if (!t || GlobalConditionC::freezeCam || world().time.timeScale == 0) return;

    const auto& input = world().Get<eng::Input>();
    // With touch controls the pointer is a finger steering the stick too: only the look
    // pad turns the camera then.
    if (!mobileMode && !input.touchControlsShown()) {
        x += input.GetAxis(input::kMouseX) * xSpeed * 0.02f;
        y -= input.GetAxis(input::kMouseY) * ySpeed * 0.02f;
    }
    // The second look axes: a gamepad's right stick, or a drag on the touch look pad.
    const auto& look = world().Get<eng::VirtualInput>();
    x += look.GetAxis(input::kMouseX2) * xSpeed * 0.02f;
    y -= look.GetAxis(input::kMouseY2) * ySpeed * 0.02f;
    if (const JoystickCanvas* stick = aimStick.get(); stick && stick->position != eng::Vec2(0, 0)) {
        x += stick->position.x * xSpeed * 0.02f;
        y -= stick->position.y * ySpeed * 0.02f;
    }
    distance -= input.GetAxis(input::kScroll) * world().time.deltaTime * zoomRate * std::fabs(distance);
    distance = std::clamp(distance, minDistance, maxDistance);

    y = ClampAngle(y, yMinLimit, yMaxLimit);
    eng::Quat rotation = CameraRotation(y, x);
    aim = CameraRotation(y - aimAngle, x);

    const AttackTriggerC* attack = t->GetComponent<AttackTriggerC>();
    if (input.GetAxis(input::kHorizontal) != 0 || input.GetAxis(input::kVertical) != 0 || attack || lockOn) {
        // A swing or cast faces its foe (the attack controller turned the hero to it):
        // the heading comes back when it is over.
        const bool facingFoe = attack && attack->isCasting;
        const StatusC* status = t->GetComponent<StatusC>();
        if (status && !status->freeze && !facingFoe && !GlobalConditionC::freezeAll &&
            !GlobalConditionC::freezePlayer)
            t->transform().SetRotation(CameraRotation(0, x));
    }

    Vec3 targetPos = t->transform().position();
    Vec3 position = targetPos + Vec3(0, targetHeight, 0) - rotation * Vec3(targetSide, 0, 1) * distance;
    transform().SetPositionAndRotation(position, rotation);

    Vec3 lineStart(targetPos.x - targetSide, targetPos.y + targetHeight, targetPos.z);
    transform().SetPosition(guard_.Place(world(), *t, lineStart, position, minDistance, kWallOffset, 0, hit));
    guard_.Fade(fadeMaterial);

    if (onShaking) Jolt();
}

void ARPGcameraC::Reflect(eng::Reflector<ARPGcameraC>& r) {
    ENG_FIELDS(r, target, targetHeight, targetSide, distance, maxDistance, minDistance, xSpeed, ySpeed, yMinLimit,
               yMaxLimit, zoomRate, rotationDampening, x, y, aim, aimAngle, shakeValue, onShaking, shakingv, lockOn,
               aimStick, mobileMode, fadeMaterial);
    ENG_METHODS(r, SetNewTarget);
}

}  // namespace game
