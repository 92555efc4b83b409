#pragma once
// One physical input that a binding can hold, how it is written in saved settings
// ("key:e", "mouse:1", "pad:a") and how it is shown to the player ("E", "Right Click",
// "Y"). Names of keys and gamepad buttons: keys.h.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// The kind of device a player is using, as the prompts show it.
enum class InputDevice : uint8_t { Keyboard, Gamepad, Touch };

struct InputSource {
    enum class Kind : uint8_t { Key, MouseButton, PadButton };
    Kind kind = Kind::Key;
    int code = 0;  // key index, mouse button (0 left, 1 right, 2 middle) or gamepad button
    bool operator==(const InputSource&) const = default;

    static InputSource Key(int key) { return {Kind::Key, key}; }
    static InputSource Mouse(int button) { return {Kind::MouseButton, button}; }
    static InputSource Pad(int button) { return {Kind::PadButton, button}; }
    // Keys and mouse buttons are the keyboard's; gamepad buttons the gamepad's.
    InputDevice device() const { return kind == Kind::PadButton ? InputDevice::Gamepad : InputDevice::Keyboard; }
};

// "key:<key name>", "mouse:<0-4>" or "pad:<button name>".
std::string SourceText(InputSource source);
// The source of such a text; nothing for text that names no input.
std::optional<InputSource> ParseSource(std::string_view text);
// What the player reads: "E", "Space", "Left Click", "A", "LB", "D-pad Up".
std::string SourceLabel(InputSource source);

}  // namespace eng
