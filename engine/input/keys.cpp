/*
 * Translates key and gamepad control names to small integer codes and back. A code is simply the
 * name's position in its table, so the tables define the numbering and inserting or reordering
 * names renumbers what follows. Key names go through a hash index built from the key table on
 * first use, while the short gamepad lists are scanned. Unknown names give -1, and codes out of
 * range give an empty view.
 */
#include "engine/input/keys.h"

#include <algorithm>
#include <array>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {
namespace {

// Push order fixes the codes: "a" is 0, "z" 25, "0" 26, "f1" 36 and "space" 48.
std::vector<std::string> BuildKeyNames() {
    std::vector<std::string> k;
    for (char c = 'a'; c <= 'z'; ++c) k.emplace_back(1, c);
    for (char c = '0'; c <= '9'; ++c) k.emplace_back(1, c);
    for (int i = 1; i <= 12; ++i) k.push_back("f" + std::to_string(i));
    for (const char* n : {"space", "return", "escape", "backspace", "tab", "delete", "insert", "home", "end",
                          "page up", "page down", "up", "down", "left", "right", "left shift", "right shift",
                          "left ctrl", "right ctrl", "left alt", "right alt", "left cmd", "right cmd",
                          "caps lock", "menu", "-", "=", "[", "]", ";", "'", ",", ".", "/", "\\", "`"})
        k.emplace_back(n);
    // Brackets keep keypad digits distinct from the top row: "[0]" is 84, "0" is 26.
    for (char c = '0'; c <= '9'; ++c) k.push_back(std::string("[") + c + "]");
    for (const char* n : {"[.]", "[/]", "[*]", "[-]", "[+]", "[=]", "enter"}) k.emplace_back(n);
    return k;
}

const std::vector<std::string>& KeyNames() {
    static const std::vector<std::string> names = BuildKeyNames();
    return names;
}

// Queried by name every frame by many components: a hash lookup, not a scan.
const std::unordered_map<std::string_view, int>& KeyIndex() {
    // The map's views point into the strings of KeyNames(), which is static and const, so they
    // stay valid.
    static const std::unordered_map<std::string_view, int> index = [] {
        std::unordered_map<std::string_view, int> m;
        const auto& names = KeyNames();
        for (size_t i = 0; i < names.size(); ++i) m.emplace(names[i], int(i));
        return m;
    }();
    return index;
}

// The triggers come last: they are axes the platform also reports as buttons.
constexpr std::array<std::string_view, 17> kPadButtons = {
    "a", "b", "x", "y", "back", "guide", "start", "leftstick", "rightstick",
    "leftshoulder", "rightshoulder", "dpup", "dpdown", "dpleft", "dpright", "lefttrigger", "righttrigger"};
// Trigger names are in both tables with different codes: "lefttrigger" is button 15 but axis 4.
constexpr std::array<std::string_view, 6> kPadAxes = {"leftx", "lefty", "rightx", "righty", "lefttrigger",
                                                      "righttrigger"};

template <class List>
int IndexOf(const List& list, std::string_view name) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == name) return int(i);
    return -1;
}

}  // namespace

int KeyFromName(std::string_view name) {
    auto it = KeyIndex().find(name);
    return it == KeyIndex().end() ? -1 : it->second;
}
std::string_view KeyName(int key) {
    // The range test precedes the cast, since a negative key would become a huge index.
    return key >= 0 && key < KeyCount() ? std::string_view(KeyNames()[size_t(key)]) : std::string_view();
}
int KeyCount() { return int(KeyNames().size()); }

int GamepadButtonFromName(std::string_view name) { return IndexOf(kPadButtons, name); }
std::string_view GamepadButtonName(int b) {
    return b >= 0 && b < GamepadButtonCount() ? kPadButtons[size_t(b)] : std::string_view();
}
int GamepadButtonCount() { return int(kPadButtons.size()); }

int GamepadAxisFromName(std::string_view name) { return IndexOf(kPadAxes, name); }
std::string_view GamepadAxisName(int a) {
    return a >= 0 && a < GamepadAxisCount() ? kPadAxes[size_t(a)] : std::string_view();
}
int GamepadAxisCount() { return int(kPadAxes.size()); }

}  // namespace eng
