#pragma once
// Names of keyboard keys and gamepad controls, as content/input.json, scripts,
// recordings and the platform layer write them.
//
// Keys (lower case):
//   letters "a" to "z", digits "0" to "9", "f1" to "f12",
//   "space", "return", "escape", "backspace", "tab", "delete", "insert",
//   "home", "end", "page up", "page down", "up", "down", "left", "right",
//   "left shift", "right shift", "left ctrl", "right ctrl", "left alt", "right alt",
//   "left cmd", "right cmd", "caps lock", "menu",
//   "-", "=", "[", "]", ";", "'", ",", ".", "/", "\\", "`",
//   keypad: "[0]" to "[9]", "[.]", "[/]", "[*]", "[-]", "[+]", "[=]", "enter" (keypad enter).
// Gamepad buttons: "a", "b", "x", "y", "back", "guide", "start", "leftstick", "rightstick",
//   "leftshoulder", "rightshoulder", "dpup", "dpdown", "dpleft", "dpright",
//   "lefttrigger", "righttrigger" (a trigger pressed past half way).
// Gamepad axes (each in [-1, 1], the y axes positive up; triggers 0 to 1):
//   "leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger".
#include <string_view>

namespace eng {

// A key's index in the key table; -1 for a name that is not a key.
int KeyFromName(std::string_view name);
std::string_view KeyName(int key);
int KeyCount();

int GamepadButtonFromName(std::string_view name);  // -1 when unknown
std::string_view GamepadButtonName(int button);
int GamepadButtonCount();

int GamepadAxisFromName(std::string_view name);  // -1 when unknown
std::string_view GamepadAxisName(int axis);
int GamepadAxisCount();

}  // namespace eng
