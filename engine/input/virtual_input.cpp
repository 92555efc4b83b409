/*
 * Merges presses and axis values published by on-screen controls with those of the input device.
 * Publishing calls stamp button edges and motion with the frame they should show in, and the
 * getters compare those stamps with the device's current frame, so no end-of-frame reset is
 * needed. Presses are counted per name, so several widgets can share one.
 */
#include "engine/input/virtual_input.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/input/input.h"

namespace eng {
namespace {
// Keeps the sign of the winner: -0.8 against 0.5 gives -0.8. On a tie in magnitude the first
// argument wins, which is the device's value in GetAxis.
float Largest(float a, float b) { return std::fabs(b) > std::fabs(a) ? b : a; }
}  // namespace

// With the device at frame 10, a change made inside the frame is stamped 10 and one made between
// frames 11, so the next frame's getters still see it.
int VirtualInput::Stamp() const { return world_.inFrame() ? device_.frame() : device_.frame() + 1; }

void VirtualInput::PressButton(std::string_view name) {
    auto it = buttons_.find(name);
    if (it == buttons_.end()) it = buttons_.emplace(std::string(name), Button{}).first;
    if (it->second.holders++ == 0) it->second.downFrame = Stamp();
}

void VirtualInput::ReleaseButton(std::string_view name) {
    auto it = buttons_.find(name);
    // The count must not go below zero, or the next press would not start from 0 and would leave
    // no down edge.
    if (it == buttons_.end() || it->second.holders == 0) return;
    if (--it->second.holders == 0) it->second.upFrame = Stamp();
}

void VirtualInput::SetAxis(std::string_view name, float value) {
    auto it = axes_.find(name);
    if (it == axes_.end()) it = axes_.emplace(std::string(name), Axis{}).first;
    it->second.value = value;
}

void VirtualInput::AddAxisDelta(std::string_view name, float delta) {
    auto it = axes_.find(name);
    if (it == axes_.end()) it = axes_.emplace(std::string(name), Axis{}).first;
    Axis& a = it->second;
    // The first motion of a new frame drops the old sum; later calls in that frame add to it.
    if (a.deltaFrame != Stamp()) {
        a.delta = 0;
        a.deltaFrame = Stamp();
    }
    a.delta += delta * a.deltaScale;
}

void VirtualInput::SetDeltaScale(std::string_view name, float scale) {
    auto it = axes_.find(name);
    if (it == axes_.end()) it = axes_.emplace(std::string(name), Axis{}).first;
    it->second.deltaScale = scale;
}

void VirtualInput::Clear() {
    buttons_.clear();
    // Buttons are erased without an up edge, while axis names stay known with value and motion at
    // 0.
    for (auto& [name, axis] : axes_) axis = Axis{.deltaScale = axis.deltaScale};
}

const VirtualInput::Button* VirtualInput::FindButton(std::string_view name) const {
    auto it = buttons_.find(name);
    return it == buttons_.end() ? nullptr : &it->second;
}

bool VirtualInput::VirtualButtonHeld(std::string_view name) const {
    const Button* b = FindButton(name);
    return b && b->holders > 0;
}

float VirtualInput::VirtualAxis(std::string_view name) const {
    auto it = axes_.find(name);
    if (it == axes_.end()) return 0;
    const Axis& a = it->second;
    return Largest(a.value, a.deltaFrame == device_.frame() ? a.delta : 0.0f);
}

// The device is asked only for names it binds, so a name only the package publishes
// is not reported as missing.
bool VirtualInput::GetButton(std::string_view name) const {
    if (VirtualButtonHeld(name)) return true;
    return (device_.HasBinding(name) || !FindButton(name)) && device_.GetButton(name);
}

bool VirtualInput::GetButtonDown(std::string_view name) const {
    const Button* b = FindButton(name);
    if (b && b->downFrame == device_.frame()) return true;
    return (device_.HasBinding(name) || !b) && device_.GetButtonDown(name);
}

bool VirtualInput::GetButtonUp(std::string_view name) const {
    const Button* b = FindButton(name);
    // Up only when no source still holds the name.
    if (GetButton(name)) return false;
    // A press and release within one frame reads as both down and up in it.
    if (b && b->upFrame == device_.frame()) return true;
    return (device_.HasBinding(name) || !b) && device_.GetButtonUp(name);
}

float VirtualInput::GetAxis(std::string_view name) const {
    bool published = axes_.find(name) != axes_.end();
    float device = device_.HasBinding(name) || !published ? device_.GetAxis(name) : 0.0f;
    return Largest(device, VirtualAxis(name));
}

float VirtualInput::GetAxisRaw(std::string_view name) const {
    bool published = axes_.find(name) != axes_.end();
    float device = device_.HasBinding(name) || !published ? device_.GetAxisRaw(name) : 0.0f;
    return Largest(device, VirtualAxis(name));
}

}  // namespace eng
