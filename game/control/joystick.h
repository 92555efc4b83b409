#pragma once
// The on-screen stick of the stick scheme: JoystickCanvas sits on the knob image, a
// child of the stick's base, on a canvas. While pressed, the knob follows the pointer
// (the mouse, or the first finger) within `limit` canvas units of the base on each
// axis (a square), and `position` is that offset over `limit`; released, the knob goes
// back to the base and `position` is (0, 0). Readers find it by the tag "JoyStick".
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "engine/ui/events.h"

namespace eng {
class Input;
class World;
}  // namespace eng

namespace game {

class JoystickCanvas : public eng::Component,
                       public eng::PointerDownHandler,
                       public eng::PointerUpHandler,
                       public eng::DragHandler {
public:
    eng::Vec2 position{0, 0};  // deflection, each axis in [-1, 1]
    bool press = false;        // the knob is held
    float limit = 50;          // largest knob offset from the base on each axis, canvas units

    // Knob and position back to zero.
    void ResetJoystick();

    void OnPointerDown(eng::PointerEventData& e) override;
    void OnPointerUp(eng::PointerEventData& e) override;
    void OnDrag(eng::PointerEventData& e) override;  // only logs "Move"
    void Update() override;
    void OnDisable() override;

    static void Reflect(eng::Reflector<JoystickCanvas>& r);
};

// The movement input (h, v) of the stick scheme: the device's "Horizontal" and
// "Vertical" axes while a key of either is held or a gamepad stick drives them;
// otherwise the on-screen stick's position when
// there is a stick; otherwise (0, 0).
eng::Vec2 MoveInput(const eng::Input& device, const JoystickCanvas* stick);

// The stick: `stick` while it exists, else the active object tagged "JoyStick" (a hero
// kept across scene loads meets each scene's own stick); `stick` is updated.
JoystickCanvas* FindStick(eng::World& world, eng::Ref<JoystickCanvas>& stick);

}  // namespace game
