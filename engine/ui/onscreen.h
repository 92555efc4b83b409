#pragma once
// The on-screen controls package: widgets that publish named buttons and axes through
// VirtualInput (engine/input/virtual_input.h). Put them on widgets of a canvas.
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "engine/ui/events.h"

namespace eng {

class VirtualInput;

// Holds the named button while a pointer presses it.
class OnScreenButton : public Component, public PointerDownHandler, public PointerUpHandler {
public:
    std::string buttonName = "Fire1";

    bool held() const { return held_; }
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnDisable() override;
    static void Reflect(Reflector<OnScreenButton>& r);

private:
    bool held_ = false;
    std::string published_;  // the name pressed, released even if buttonName changes meanwhile
};

enum class StickAxes { Both, OnlyHorizontal, OnlyVertical };
std::span<const EnumEntry<StickAxes>> EnumEntries(StickAxes);

// A stick knob: dragged up to movementRange pixels from where it sat on each axis (a
// square), it publishes the offset over the range, in [-1, 1], on its axes; released,
// it goes back and publishes 0.
class OnScreenStick : public Component, public PointerDownHandler, public PointerUpHandler, public DragHandler {
public:
    float movementRange = 100;  // pixels
    StickAxes axes = StickAxes::Both;
    std::string horizontalAxisName = "Horizontal";
    std::string verticalAxisName = "Vertical";

    Vec2 value() const { return value_; }
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnDisable() override;
    static void Reflect(Reflector<OnScreenStick>& r);

private:
    void Publish(Vec2 v);
    Vec3 home_{0, 0, 0};
    Vec2 pressPosition_{0, 0};
    Vec2 value_{0, 0};
    bool held_ = false;
};

// A touch pad: motion dragged over it this frame, in pixels times sensitivity, on its axes
// (camera turning).
class OnScreenTouchPad : public Component, public DragHandler {
public:
    std::string horizontalAxisName = "Mouse X2";
    std::string verticalAxisName = "Mouse Y2";
    float sensitivity = 0.1f;

    void OnDrag(PointerEventData& e) override;
    static void Reflect(Reflector<OnScreenTouchPad>& r);
};

// The root of the on-screen controls: its children are active only where touch controls
// are shown (touch devices, --touch), or always with alwaysShown.
class OnScreenControls : public Component {
public:
    bool alwaysShown = false;
    void Awake() override;
    static void Reflect(Reflector<OnScreenControls>& r);
};

}  // namespace eng
