/*
 * Turns pointer events on canvas widgets into VirtualInput buttons and axes. Buttons and sticks
 * hold state from press to release, and OnDisable runs the same release path, so a control hidden
 * while pressed does not leave its button down or its axis deflected. The touch pad keeps no state
 * and adds motion as it comes, while the root object switches its children on or off once, in
 * Awake.
 */
#include "engine/ui/onscreen.h"

#include <algorithm>

#include "engine/core/registry.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/virtual_input.h"

namespace eng {

std::span<const EnumEntry<StickAxes>> EnumEntries(StickAxes) {
    static const EnumEntry<StickAxes> kEntries[] = {
        {"Both", StickAxes::Both}, {"OnlyHorizontal", StickAxes::OnlyHorizontal}, {"OnlyVertical", StickAxes::OnlyVertical}};
    return kEntries;
}

// ---- Button ---------------------------------------------------------------------------------

void OnScreenButton::OnPointerDown(PointerEventData&) {
    // A second finger on a held button changes nothing, and the first finger to lift releases it.
    if (held_) return;
    held_ = true;
    published_ = buttonName;
    world().Get<VirtualInput>().PressButton(published_);
}

void OnScreenButton::OnPointerUp(PointerEventData&) {
    if (!held_) return;
    held_ = false;
    world().Get<VirtualInput>().ReleaseButton(published_);
}

void OnScreenButton::OnDisable() {
    // OnPointerUp ignores its argument, so a blank event will do, and it returns at once if
    // nothing is held.
    PointerEventData e;
    OnPointerUp(e);
}

void OnScreenButton::Reflect(Reflector<OnScreenButton>& r) { ENG_FIELDS(r, buttonName); }

// ---- Stick ----------------------------------------------------------------------------------

void OnScreenStick::Publish(Vec2 v) {
    value_ = v;
    VirtualInput& vi = world().Get<VirtualInput>();
    // An axis ruled out by axes is not written at all, not even with 0, so another control can
    // drive it.
    if (axes != StickAxes::OnlyVertical) vi.SetAxis(horizontalAxisName, v.x);
    if (axes != StickAxes::OnlyHorizontal) vi.SetAxis(verticalAxisName, v.y);
}

void OnScreenStick::OnPointerDown(PointerEventData& e) {
    // A second press during a drag must not record the displaced knob as its home.
    if (!held_) home_ = transform().position();
    held_ = true;
    pressPosition_ = e.position;
}

void OnScreenStick::OnDrag(PointerEventData& e) {
    // A range of zero or less would break the clamp and the division below.
    if (!held_ || movementRange <= 0) return;
    Vec2 d = e.position - pressPosition_;
    // With a range of 100, a drag of (150, -30) moves the knob by (100, -30) and publishes (1,
    // -0.3).
    d.x = axes == StickAxes::OnlyVertical ? 0 : std::clamp(d.x, -movementRange, movementRange);
    d.y = axes == StickAxes::OnlyHorizontal ? 0 : std::clamp(d.y, -movementRange, movementRange);
    transform().SetPosition(home_ + Vec3(d.x, d.y, 0));
    Publish(d / movementRange);
}

void OnScreenStick::OnPointerUp(PointerEventData&) {
    if (!held_) return;
    held_ = false;
    transform().SetPosition(home_);
    Publish({0, 0});
}

void OnScreenStick::OnDisable() {
    PointerEventData e;
    OnPointerUp(e);
}

void OnScreenStick::Reflect(Reflector<OnScreenStick>& r) {
    ENG_FIELDS(r, movementRange, axes, horizontalAxisName, verticalAxisName);
}

// ---- Touch pad, rig -------------------------------------------------------------------------

void OnScreenTouchPad::OnDrag(PointerEventData& e) {
    VirtualInput& vi = world().Get<VirtualInput>();
    // At a sensitivity of 0.1, a drag of 20 pixels adds 2 to the axis.
    vi.AddAxisDelta(horizontalAxisName, e.delta.x * sensitivity);
    vi.AddAxisDelta(verticalAxisName, e.delta.y * sensitivity);
}

void OnScreenTouchPad::Reflect(Reflector<OnScreenTouchPad>& r) {
    ENG_FIELDS(r, horizontalAxisName, verticalAxisName, sensitivity);
}

void OnScreenControls::Awake() {
    const bool shown = alwaysShown || world().Get<Input>().touchControlsShown();
    for (Transform* child : transform().children()) child->gameObject().SetActive(shown);
}

void OnScreenControls::Reflect(Reflector<OnScreenControls>& r) { ENG_FIELDS(r, alwaysShown); }

}  // namespace eng
