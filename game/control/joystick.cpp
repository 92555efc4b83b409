/*
 * Tracks a held pointer as a stick deflection, and chooses between that deflection and the
 * device's own axes. The pointer events set or clear the pressed flag; the frame update does the
 * tracking. Release and disabling share one reset, so a stick hidden in mid-press comes back
 * centred. A reader of movement looks up the stick first, then passes the result, which may be
 * null, to the input function.
 */
#include "game/control/joystick.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "game/core/types.h"

namespace game {

void JoystickCanvas::ResetJoystick() {
    position = {0, 0};
    eng::Transform& t = transform();
    const eng::Vec3 p = t.localPosition();
    // Written only when off centre; z is kept, so the knob's depth does not change.
    if (p.x != 0 || p.y != 0) t.SetLocalPosition({0, 0, p.z});
}

void JoystickCanvas::OnPointerDown(eng::PointerEventData&) {
    press = true;
}

void JoystickCanvas::OnPointerUp(eng::PointerEventData&) {
    press = false;
    ResetJoystick();
}

void JoystickCanvas::OnDrag(eng::PointerEventData&) {
    world().log.Info("Move");
}

void JoystickCanvas::OnDisable() {
    press = false;
    ResetJoystick();
}

void JoystickCanvas::Update() {
    if (!press) return;
    const eng::Input& device = world().Get<eng::Input>();
    eng::Transform& t = transform();
    if (device.touchCount() == 0) {
        const eng::Vec3 m = device.mousePosition();
        t.SetPosition({m.x, m.y, 0});
    } else {
        const eng::Touch& touch = device.GetTouch(0);
        // In the other phases the knob stays where the last clamp left it, and the code below
        // derives the same position again.
        if (touch.phase == eng::TouchPhase::Began || touch.phase == eng::TouchPhase::Moved ||
            touch.phase == eng::TouchPhase::Ended)
            t.SetPosition({touch.position.x, touch.position.y, 0});
    }
    // The negated test also catches NaN, so the division below has a positive limit.
    if (!(limit > 0)) {
        position = {0, 0};
        return;
    }
    // Set in world space and read back in local space, the pointer becomes an offset from the
    // base. With limit 50, (80, -20) is clamped to (50, -20) and position becomes (1, -0.4).
    eng::Vec3 offset = t.localPosition();
    offset.x = std::clamp(offset.x, -limit, limit);
    offset.y = std::clamp(offset.y, -limit, limit);
    t.SetLocalPosition(offset);
    position = {offset.x / limit, offset.y / limit};
}

void JoystickCanvas::Reflect(eng::Reflector<JoystickCanvas>& r) {
    ENG_FIELDS(r, position, press, limit);
    ENG_METHODS(r, ResetJoystick);
}

eng::Vec2 MoveInput(const eng::Input& device, const JoystickCanvas* stick) {
    // Keys held, or a gamepad stick pushed past its dead zone.
    if (device.GetButton(input::kHorizontal) || device.GetButton(input::kVertical) ||
        device.GetAxisRaw(input::kHorizontal) != 0 || device.GetAxisRaw(input::kVertical) != 0)
        return {device.GetAxis(input::kHorizontal), device.GetAxis(input::kVertical)};
    if (stick) return stick->position;
    return {0, 0};
}

JoystickCanvas* FindStick(eng::World& world, eng::Ref<JoystickCanvas>& stick) {
    if (JoystickCanvas* s = stick.get()) return s;
    eng::GameObject* o = world.FindWithTag(tags::kJoyStick);
    JoystickCanvas* found = o ? o->GetComponent<JoystickCanvas>() : nullptr;
    // A failed search stores null, so the next call searches again.
    stick = found;
    return found;
}

}  // namespace game
