#pragma once
// The hero's follow camera (ARPGcameraC) and the pieces every camera controller shares.
//
// Camera controllers run in LateUpdate, after every frame step, so they see this
// frame's positions. Angles are degrees; lengths metres; "rotation (p, y)" is a pitch
// of p about the horizontal axis and a yaw of y about the vertical axis, no roll.
// An object blocks the orbit cameras when its tag is "Wall"; the hero's camera and the
// top-down camera keep clear of every large solid thing (CameraGuard).
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/routine.h"
#include "engine/physics/physics_world.h"
#include "game/control/camera_guard.h"

namespace eng {
class World;
}

namespace game {

class JoystickCanvas;

// An angle below -360 gets one turn added, one above 360 one turn taken away; the
// result is then clamped to [min, max]. Angles read back from a transform lie in
// [0, 360), so a pitch of -5 set in data reads 355 and clamps to max.
float ClampAngle(float angle, float min, float max);

// Rotation (pitch, yaw), no roll.
eng::Quat CameraRotation(float pitch, float yaw);

// The first collider on the segment from `from` to `to`, when its object carries
// `blockerTag`; a segment whose first hit is something else is not blocked.
bool LinecastBlocker(eng::World& world, eng::Vec3 from, eng::Vec3 to, std::string_view blockerTag,
                     eng::RaycastHit& hit);

// Distance kept between a pulled-in orbit or trailing camera and the blocker, metres.
inline constexpr float kPullInMargin = 0.28f;

// The over-the-shoulder orbit camera of the hero: turned by the mouse (and by an
// on-screen aim stick), zoomed by the wheel in proportion to the distance, pitch held
// in [yMinLimit, yMaxLimit]. It turns the hero to its heading (while a movement axis is
// non-zero, while lockOn is set, and always for a target that carries AttackTriggerC,
// as the hero does, except while its swing or cast faces a foe) when the target has a
// StatusC; it pulls in against large solid things between the hero and itself, keeps
// minDistance from the look point, sees through what still hides the hero, and can shake. It stands still while
// GlobalConditionC::freezeCam is set or the time scale is 0 (a running shake still
// jolts it up and down), and never turns the hero while freezeAll or freezePlayer is
// set or the hero's StatusC.freeze is. Its object survives scene loads; in play it locks
// and hides the pointer cursor, except while touch controls are shown.
class ARPGcameraC : public eng::Component {
public:
    eng::Ref<eng::GameObject> target;  // what is followed; unset: the object tagged "Player" when created
    float targetHeight = 1.2f;         // look point above the target's position
    float targetSide = -0.15f;         // sideways offset of the camera over the shoulder, per unit of distance
    float distance = 4;                // from the look point back to the camera
    float maxDistance = 6;             // zoom limits of distance
    float minDistance = 1;
    float xSpeed = 250;     // yaw per unit of the turning axes, times 0.02
    float ySpeed = 120;     // pitch per unit of the turning axes, times 0.02
    float yMinLimit = -10;  // pitch limits
    float yMaxLimit = 70;
    float zoomRate = 80;                // wheel zoom per second, in proportion to the distance
    float rotationDampening = 3;        // kept for scene data; drives nothing
    float x = 20;                       // current yaw; the camera's own yaw once created
    float y = 0;                        // current pitch; the camera's own pitch once created
    eng::Quat aim = eng::kIdentity;     // aiming rotation: the view raised by aimAngle
    float aimAngle = 8;                 // degrees the aim is raised above the view
    eng::RaycastHit hit;                // the last wall test's hit (not data)
    float shakeValue = 0;               // height offset of the current shake jolt
    bool onShaking = false;             // a shake is running
    float shakingv = 0;                 // strength of the running shake
    bool lockOn = false;                // turn the hero even without movement input (mounts clear it)
    eng::Ref<JoystickCanvas> aimStick;  // on-screen stick that also turns the camera; none by default
    bool mobileMode = false;            // the mouse does not turn the camera
    eng::AssetRef<eng::Material> fadeMaterial;  // draws what hides the target see-through; none: nothing fades

    // Follows p from now on (also the message "SetNewTarget").
    void SetNewTarget(eng::Ref<eng::GameObject> p);
    // Jolts the camera up and down by up to val × 0.2 each frame for dur seconds of
    // game time; ignored while a shake runs.
    void Shake(float val, float dur);
    eng::Routine Shaking(float dur);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    static void Reflect(eng::Reflector<ARPGcameraC>& r);

private:
    void Jolt();
    void LockCursorForPlay(bool paused);
    eng::RoutineId shaking_ = 0;
    CameraGuard guard_;
};

}  // namespace game
