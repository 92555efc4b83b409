/*
 * Places the camera behind its target after each frame's movement and shortens the view when a
 * blocker is in the way. LateUpdate is the one path: it asks Runs, lets Steer change the yaw x,
 * the pitch y and distance, then builds rotation and position from those three. The variants
 * differ through the hooks it calls, so a change there reaches all of them.
 */
#include "game/control/orbit_camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/registry.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/virtual_input.h"
#include "engine/physics/rigidbody.h"
#include "game/control/cameras.h"
#include "game/core/types.h"

namespace game {

using eng::Vec3;

const eng::Input& OrbitCameraBase::device() const {
    return world().Get<eng::Input>();
}
const eng::VirtualInput& OrbitCameraBase::onScreen() const {
    return world().Get<eng::VirtualInput>();
}

// The target is looked up here and not again; with none found, LateUpdate does nothing until
// something sets it. FirstFrame comes last because RaisedOrbitCamera's version copies the target
// resolved above.
void OrbitCameraBase::Start() {
    if (!target) target = world().FindWithTag(tags::kCampoint);
    x = transform().eulerAngles().y;
    y = 10;
    FirstFrame();
}

void OrbitCameraBase::LateUpdate() {
    eng::GameObject* t = target.get();
    if (!t || !Runs()) return;
    Steer();
    // The clamped pitch is stored back, so input beyond a limit does not pile up and turning the
    // other way works at once.
    y = ClampAngle(y, yMinLimit, yMaxLimit);
    eng::Quat rotation = CameraRotation(y, x);
    Vec3 forward = rotation * eng::vec3::forward;
    Vec3 targetPos = t->transform().position();
    Vec3 position = targetPos + Vec3(0, PlacementHeight(), 0) - forward * distance;
    transform().SetPositionAndRotation(position, rotation);

    Vec3 lineStart = targetPos + Vec3(0, WallLineHeight(), 0);
    eng::RaycastHit hit;
    // The pull-in is measured from lineStart: a wall hit 3 m out, with the 0.28 m margin, leaves
    // the camera 2.72 m back along the view.
    if (LinecastBlocker(world(), lineStart, position, BlockerTag(), hit))
        transform().SetPosition(lineStart - forward * (glm::distance(lineStart, hit.point) - kPullInMargin));
}

template <class T>
void OrbitCameraBase::ReflectCommon(eng::Reflector<T>& r) {
    ENG_FIELDS(r, target, distance, xSpeed, ySpeed, yMinLimit, yMaxLimit, x, y, freeze);
}

// ---- OrbitCamera ----------------------------------------------------------------------

OrbitCamera::OrbitCamera() {
    // These fields belong to the base, which a derived initialiser list cannot name, so the body
    // overwrites the base defaults.
    distance = 5;
    xSpeed = 120;
    ySpeed = 120;
    yMinLimit = -20;
    yMaxLimit = 80;
}

void OrbitCamera::SetNewTarget(eng::Ref<eng::GameObject> t) {
    target = t;
}
void OrbitCamera::FreezeCamera() {
    freeze = true;
}
void OrbitCamera::UnFreezeCamera() {
    freeze = false;
}

bool OrbitCamera::Runs() const {
    return !freeze;
}

void OrbitCamera::Steer() {
    const eng::VirtualInput& in = onScreen();
    if (in.GetButton(input::kFire4)) {
        // With the constructor's values one axis unit gives 120 * 5 * 0.02 = 12 degrees of yaw;
        // pitch ignores distance and gets 120 * 0.02 = 2.4.
        x += in.GetAxis(input::kMouseX) * xSpeed * distance * 0.02f;
        y -= in.GetAxis(input::kMouseY) * ySpeed * 0.02f;
    }
    distance = std::clamp(distance - in.GetAxis(input::kScroll) * 5, distanceMin, distanceMax);
}

std::string_view OrbitCamera::BlockerTag() const {
    return tags::kWall;
}

void OrbitCamera::Reflect(eng::Reflector<OrbitCamera>& r) {
    ReflectCommon(r);
    ENG_FIELDS(r, distanceMin, distanceMax);
    ENG_METHODS(r, SetNewTarget, FreezeCamera, UnFreezeCamera);
}

// ---- OrbitCameraC and OrbitCameraCN ------------------------------------------------------

bool RaisedOrbitCamera::Runs() const {
    return world().time.timeScale != 0;
}

void RaisedOrbitCamera::Zoom(float wheel) {
    // At distance 4, a wheel value of 0.1 over a 0.02 s frame moves 0.1 * 0.02 * 80 * 4 = 0.64 m
    // closer, to 3.36.
    distance -= wheel * world().time.deltaTime * zoomRate * std::fabs(distance);
    distance = std::clamp(distance, minDistance, maxDistance);
}

void RaisedOrbitCamera::FirstFrame() {
    if (!targetBody) targetBody = target;
    if (auto* body = GetComponent<eng::Rigidbody>()) body->freezeRotation = true;
}

template <class T>
void RaisedOrbitCamera::ReflectRaised(eng::Reflector<T>& r) {
    ReflectCommon(r);
    ENG_FIELDS(r, targetHeight, maxDistance, minDistance, zoomRate, lockOn, rotationDampening, targetBody);
}

void OrbitCameraC::Steer() {
    const eng::Input& in = device();
    if (in.GetButton(input::kFire2)) {
        x += in.GetAxis(input::kMouseX) * xSpeed * 0.02f;
        y -= in.GetAxis(input::kMouseY) * ySpeed * 0.02f;
    }
    Zoom(in.GetAxis(input::kScroll));
}

void OrbitCameraC::Reflect(eng::Reflector<OrbitCameraC>& r) {
    ReflectRaised(r);
    ENG_FIELDS(r, wall);
}

void OrbitCameraCN::Steer() {
    const eng::VirtualInput& in = onScreen();
    x += in.GetAxis(input::kMouseX2) * xSpeed * 0.01f;
    y -= in.GetAxis(input::kMouseY2) * ySpeed * 0.01f;
    // A held button adds a fixed step per frame, 250 * 0.02 = 5 degrees of yaw by default;
    // opposite buttons held together cancel out.
    if (in.GetButton(input::kCamX1)) x += xSpeed * 0.02f;
    if (in.GetButton(input::kCamX2)) x -= xSpeed * 0.02f;
    if (in.GetButton(input::kCamY1)) y += ySpeed * 0.02f;
    if (in.GetButton(input::kCamY2)) y -= ySpeed * 0.02f;
    Zoom(in.GetAxis(input::kScroll));
}

std::string_view OrbitCameraCN::BlockerTag() const {
    return tags::kWall;
}

void OrbitCameraCN::Reflect(eng::Reflector<OrbitCameraCN>& r) {
    ReflectRaised(r);
}

}  // namespace game
