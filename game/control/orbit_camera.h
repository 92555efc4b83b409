#pragma once
// The orbit cameras a scene can use instead of the hero's follow camera. Each circles
// its target at `distance`, pitch clamped with ClampAngle, and looks at it; when a
// blocker lies on the line from the target (or the point above it) to the camera, the
// camera moves in along its view to 0.28 m short of the hit. The three variants share
// this one implementation and differ in one row each:
//
//                  input              turning                          zoom         look point
//   OrbitCamera    on-screen package  "Fire4" held, yaw × distance     wheel × 5    target
//   OrbitCameraC   device             "Fire2" held                     proportional raised by targetHeight
//   OrbitCameraCN  on-screen package  always, "Mouse X2/Y2" and CamX/Y proportional target (wall line raised)
//
// OrbitCamera runs while `freeze` is clear, the other two while the time scale is not 0.
// On the first frame: target = the object tagged "Campoint" when unset, x = own yaw,
// y = 10.
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"

namespace eng {
class Input;
class VirtualInput;
}  // namespace eng

namespace game {

class OrbitCameraBase : public eng::Component {
public:
    eng::Ref<eng::GameObject> target;  // circled; unset: the object tagged "Campoint" on the first frame
    float distance = 4;                // from the look point back to the camera
    float xSpeed = 250;                // yaw per unit of the turning axes (times 0.02 or 0.01)
    float ySpeed = 120;                // pitch per unit of the turning axes
    float yMinLimit = -10;             // pitch limits
    float yMaxLimit = 70;
    float x = 20;         // current yaw; own yaw from the first frame
    float y = 32;         // current pitch; 10 from the first frame
    bool freeze = false;  // OrbitCamera stands still while set; the others ignore it

    void Start() override;
    void LateUpdate() override;

protected:
    template <class T>
    static void ReflectCommon(eng::Reflector<T>& r);

    // The variant's row.
    virtual bool Runs() const = 0;              // besides having a target
    virtual void Steer() = 0;                   // turning and zoom from its input
    virtual float PlacementHeight() const = 0;  // of the point the camera circles
    virtual float WallLineHeight() const = 0;   // of the point the wall test starts from
    virtual std::string_view BlockerTag() const = 0;
    virtual void FirstFrame() {}

    const eng::Input& device() const;
    const eng::VirtualInput& onScreen() const;
};

// The plain orbit camera, steered through the on-screen controls package.
class OrbitCamera : public OrbitCameraBase {
public:
    float distanceMin = 0.5f;  // zoom limits of distance
    float distanceMax = 15;

    OrbitCamera();
    // Circles t from now on (also the message "SetNewTarget").
    void SetNewTarget(eng::Ref<eng::GameObject> t);
    void FreezeCamera();    // message "FreezeCamera": stand still
    void UnFreezeCamera();  // message "UnFreezeCamera"
    static void Reflect(eng::Reflector<OrbitCamera>& r);

protected:
    bool Runs() const override;
    void Steer() override;
    float PlacementHeight() const override { return 0; }
    float WallLineHeight() const override { return 0; }
    std::string_view BlockerTag() const override;
};

// What OrbitCameraC and OrbitCameraCN share: a raised look point, wheel zoom in
// proportion to the distance, a rigid body on the camera kept from turning.
class RaisedOrbitCamera : public OrbitCameraBase {
public:
    float targetHeight = 1.2f;  // look point above the target
    float maxDistance = 6;      // zoom limits of distance
    float minDistance = 1;
    float zoomRate = 80;                   // wheel zoom per second, in proportion to the distance
    bool lockOn = false;                   // kept for scene data; drives nothing
    float rotationDampening = 3;           // kept for scene data; drives nothing
    eng::Ref<eng::GameObject> targetBody;  // kept for scene data; set to target on the first frame when empty

protected:
    template <class T>
    static void ReflectRaised(eng::Reflector<T>& r);
    bool Runs() const override;
    void Zoom(float wheel);
    float WallLineHeight() const override { return targetHeight; }
    void FirstFrame() override;
};

// Turned by the device's pointer while "Fire2" is held; the blocker tag is a field.
class OrbitCameraC : public RaisedOrbitCamera {
public:
    std::string wall = "Wall";  // tag of objects that block the view

    static void Reflect(eng::Reflector<OrbitCameraC>& r);

protected:
    void Steer() override;
    float PlacementHeight() const override { return targetHeight; }
    std::string_view BlockerTag() const override { return wall; }
};

// Turned all the time by the second look axes and the CamX/CamY buttons of the
// on-screen controls package; circles the target itself, tests walls from above it.
class OrbitCameraCN : public RaisedOrbitCamera {
public:
    static void Reflect(eng::Reflector<OrbitCameraCN>& r);

protected:
    void Steer() override;
    float PlacementHeight() const override { return 0; }
    std::string_view BlockerTag() const override;
};

}  // namespace game
