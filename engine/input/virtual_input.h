#pragma once
// The on-screen controls package: its own input source of named buttons and axes,
// published by on-screen widgets (engine/ui/onscreen.h) or by code.
//
// Read through this source, a named button is held when the device's button of that
// name (keys, mouse, gamepad, touch: Input) or any on-screen button published under
// that name is held; an axis reads whichever of the device's and the published value
// is larger in magnitude. Read through Input, the device alone is seen.
#include <string>
#include <string_view>

#include "engine/core/registry.h"
#include "engine/core/system.h"

namespace eng {

class Input;
class World;

class VirtualInput : public System {
public:
    VirtualInput(Input& device, const World& world) : device_(device), world_(world) {}

    // Published during a frame, a change shows in that frame; between frames, in the next.
    // Several on-screen buttons may publish one name: each press needs its release.
    void PressButton(std::string_view name);
    void ReleaseButton(std::string_view name);  // a release without a press is ignored
    // The axis holds the value until it is set again (sticks).
    void SetAxis(std::string_view name, float value);
    // Motion for this frame only (touch pads): added up, read back as 0 next frame.
    void AddAxisDelta(std::string_view name, float delta);
    // Motion added to `name` is multiplied by `scale` (the player's touch sensitivity;
    // negative inverts). 1 by default; Clear keeps it.
    void SetDeltaScale(std::string_view name, float scale);
    // Forgets every published press and axis (scene changes, tests).
    void Clear();

    bool GetButton(std::string_view name) const;
    bool GetButtonDown(std::string_view name) const;
    bool GetButtonUp(std::string_view name) const;
    float GetAxis(std::string_view name) const;
    float GetAxisRaw(std::string_view name) const;

    // The published part alone.
    bool VirtualButtonHeld(std::string_view name) const;
    float VirtualAxis(std::string_view name) const;

    Input& device() const { return device_; }

private:
    struct Button {
        int holders = 0;
        int downFrame = -1, upFrame = -1;
    };
    struct Axis {
        float value = 0;
        float delta = 0;
        int deltaFrame = -1;
        float deltaScale = 1;
    };
    const Button* FindButton(std::string_view name) const;
    int Stamp() const;  // the frame a change made now shows in

    Input& device_;
    const World& world_;
    StringMap<Button> buttons_;
    StringMap<Axis> axes_;
};

}  // namespace eng
