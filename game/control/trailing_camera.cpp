/*
 * Hangs a camera behind and above a target and eases it along each frame. LateUpdate sets the
 * order: zoom first, so the new distance and height count this frame, then heading, position and
 * look, and last PullIn, which may move the finished position. SmoothFollowC keeps the empty hooks
 * of the base class, while TopDownCameraC fills in all three.
 */
#include "game/control/trailing_camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/registry.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/render/material.h"
#include "game/control/cameras.h"
#include "game/core/types.h"

namespace game {

using eng::Vec3;

void TrailingCamera::Start() {
    if (!target) target = world().FindWithTag(tags::kPlayer);
}

void TrailingCamera::LateUpdate() {
    eng::GameObject* t = target.get();
    if (!t) return;
    Zoom();
    float dt = world().time.deltaTime;
    Vec3 targetPos = t->transform().position();
    // The camera's own yaw is the eased state, so no heading is stored. At rotationDamping 3 and a
    // 0.02 s frame, 6% of the gap closes; Clamp01 keeps a long frame from overshooting. At 0 only
    // Turn changes the heading.
    float heading = Turn() + eng::LerpAngle(transform().eulerAngles().y, t->transform().eulerAngles().y,
                                            eng::Clamp01(rotationDamping * dt));
    float camHeight = eng::Lerp(transform().position().y, targetPos.y + height, eng::Clamp01(heightDamping * dt));
    Vec3 position = targetPos - CameraRotation(0, heading) * eng::vec3::forward * distance;
    position.y = camHeight;
    transform().SetPosition(position);
    transform().LookAt(targetPos);
    PullIn(targetPos);
}

template <class T>
void TrailingCamera::ReflectCommon(eng::Reflector<T>& r) {
    ENG_FIELDS(r, target, distance, height, heightDamping, rotationDamping);
}

void SmoothFollowC::Reflect(eng::Reflector<SmoothFollowC>& r) {
    ReflectCommon(r);
    ENG_FIELDS(r, side);
}

void TopDownCameraC::Zoom() {
    float wheel = world().Get<eng::Input>().GetAxis(input::kScroll) * world().time.deltaTime * zoomRate;
    // Clamping runs without wheel motion too, so a distance of 10 becomes 7.9 on the first frame.
    height = std::clamp(height - wheel * std::fabs(height), minHeight, maxHeight);
    distance = std::clamp(distance - wheel * std::fabs(distance), minDistance, maxDistance);
}

float TopDownCameraC::Turn() {
    const auto& input = world().Get<eng::Input>();
    // One unit of mouse motion gives 250 * 0.02 = 5 degrees.
    return input.GetButton(input::kFire2) ? input.GetAxis(input::kMouseX) * turnSpeed * 0.02f : 0.0f;
}

// Toward the point above the target, which the camera looks down from.
void TopDownCameraC::PullIn(Vec3 targetPosition) {
    const Vec3 lineStart = targetPosition + Vec3(0, height, 0);
    eng::RaycastHit hit;
    // LateUpdate has already returned if the target is gone, so it can be dereferenced here.
    transform().SetPosition(guard_.Place(world(), *target.get(), lineStart, transform().position(), minDistance * 0.5f,
                                         0, kPullInMargin, hit));
    guard_.Fade(fadeMaterial);
}

void TopDownCameraC::Reflect(eng::Reflector<TopDownCameraC>& r) {
    ReflectCommon(r);
    ENG_FIELDS(r, zoomRate, maxDistance, minDistance, maxHeight, minHeight, turnSpeed, fadeMaterial);
}

}  // namespace game
