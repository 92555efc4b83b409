#pragma once
// The trailing cameras: they hang `distance` behind and `height` above the target,
// ease their heading toward the target's yaw (rotationDamping per second, along the
// shorter arc) and their height toward the target's (heightDamping per second), and
// look at the target. Target: the object tagged "Player" on the first frame when unset.
// The two variants share this implementation; TopDownCameraC also zooms both height
// and distance with the wheel, turns its heading while "Fire2" is held (the mouse's
// sideways motion; the heading is otherwise steady, whatever the target does), stops
// short of large solid things between the point above the target and itself, and sees
// through what still hides the target.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "game/control/camera_guard.h"

namespace game {

class TrailingCamera : public eng::Component {
public:
    eng::Ref<eng::GameObject> target;  // trailed; unset: the object tagged "Player" on the first frame
    float distance = 10;               // horizontal distance behind the target
    float height = 5;                  // height above the target
    float heightDamping = 2;           // share of the height gap closed per second
    float rotationDamping = 3;         // share of the heading gap closed per second

    void Start() override;
    void LateUpdate() override;

protected:
    template <class T>
    static void ReflectCommon(eng::Reflector<T>& r);
    virtual void Zoom() {}
    virtual float Turn() { return 0; }  // degrees the player turns the heading this frame
    virtual void PullIn(eng::Vec3 targetPosition) {}
};

class SmoothFollowC : public TrailingCamera {
public:
    float side = 0;  // kept for scene data; drives nothing

    static void Reflect(eng::Reflector<SmoothFollowC>& r);
};

class TopDownCameraC : public TrailingCamera {
public:
    float zoomRate = 80;       // wheel zoom per second, in proportion to each value
    float maxDistance = 7.9f;  // zoom limits of distance
    float minDistance = 3.5f;
    float maxHeight = 5.9f;  // zoom limits of height
    float minHeight = 1.5f;
    float turnSpeed = 250;   // heading per unit of "Mouse X" while "Fire2" is held, times 0.02
    eng::AssetRef<eng::Material> fadeMaterial;  // draws what hides the target see-through; none: nothing fades

    TopDownCameraC() { rotationDamping = 0; }
    void OnDisable() override { guard_.RestoreAll(); }
    static void Reflect(eng::Reflector<TopDownCameraC>& r);

protected:
    void Zoom() override;
    float Turn() override;
    void PullIn(eng::Vec3 targetPosition) override;

private:
    CameraGuard guard_;
};

}  // namespace game
