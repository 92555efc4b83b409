/*
 * Converts an input source, meaning a key, mouse button or gamepad button, to a stable text such
 * as "key:e", back again, and to a label for people to read. SourceText and ParseSource mirror
 * each other and must agree on the prefixes. SourceLabel goes one way: its tables are looked up by
 * the names from keys.h, not by code.
 */
#include "engine/input/sources.h"

#include <array>
#include <cctype>
#include <charconv>
#include <utility>

#include "engine/input/keys.h"

namespace eng {
namespace {

// Valid buttons are 0 to 4. ParseSource and SourceLabel test against it, and it sizes
// kMouseLabels.
constexpr int kMouseButtons = 5;

// Key names that read better spelled out than capitalised.
constexpr std::array<std::pair<std::string_view, std::string_view>, 14> kKeyLabels = {{
    {"escape", "Esc"}, {"return", "Enter"}, {"enter", "Keypad Enter"}, {"space", "Space"},
    {"up", "Up"}, {"down", "Down"}, {"left", "Left"}, {"right", "Right"},
    {"left ctrl", "Left Ctrl"}, {"right ctrl", "Right Ctrl"}, {"left shift", "Left Shift"},
    {"right shift", "Right Shift"}, {"left alt", "Left Alt"}, {"right alt", "Right Alt"},
}};

// Unlike a key, a gamepad button without a row here has no fallback and gets an empty label.
constexpr std::array<std::pair<std::string_view, std::string_view>, 17> kPadLabels = {{
    {"a", "A"}, {"b", "B"}, {"x", "X"}, {"y", "Y"}, {"back", "Back"}, {"guide", "Guide"},
    {"start", "Start"}, {"leftstick", "L3"}, {"rightstick", "R3"}, {"leftshoulder", "LB"},
    {"rightshoulder", "RB"}, {"dpup", "D-pad Up"}, {"dpdown", "D-pad Down"},
    {"dpleft", "D-pad Left"}, {"dpright", "D-pad Right"}, {"lefttrigger", "LT"}, {"righttrigger", "RT"},
}};

constexpr std::array<std::string_view, kMouseButtons> kMouseLabels = {"Left Click", "Right Click", "Middle Click",
                                                                      "Mouse 4", "Mouse 5"};

// An empty result means the name has no row. The views point to string literals, so they stay
// valid for the whole run.
template <size_t N>
std::string_view Lookup(const std::array<std::pair<std::string_view, std::string_view>, N>& table,
                        std::string_view name) {
    for (const auto& [n, label] : table)
        if (n == name) return label;
    return {};
}

}  // namespace

std::string SourceText(InputSource s) {
    switch (s.kind) {
        case InputSource::Kind::Key: return "key:" + std::string(KeyName(s.code));
        case InputSource::Kind::MouseButton: return "mouse:" + std::to_string(s.code);
        case InputSource::Kind::PadButton: return "pad:" + std::string(GamepadButtonName(s.code));
    }
    return {};
}

std::optional<InputSource> ParseSource(std::string_view text) {
    // Splits at the first colon, so a later one stays part of the name.
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const std::string_view kind = text.substr(0, colon), name = text.substr(colon + 1);
    if (kind == "key") {
        if (int k = KeyFromName(name); k >= 0) return InputSource::Key(k);
    } else if (kind == "pad") {
        if (int b = GamepadButtonFromName(name); b >= 0) return InputSource::Pad(b);
    } else if (kind == "mouse") {
        int b = -1;
        auto r = std::from_chars(name.data(), name.data() + name.size(), b);
        // The whole name must be a number in range: "mouse:4" passes, while "mouse:5", "mouse:2x"
        // and "mouse:" give nullopt.
        if (r.ec == std::errc() && r.ptr == name.data() + name.size() && b >= 0 && b < kMouseButtons)
            return InputSource::Mouse(b);
    }
    return std::nullopt;
}

std::string SourceLabel(InputSource s) {
    switch (s.kind) {
        case InputSource::Kind::Key: {
            const std::string_view name = KeyName(s.code);
            if (std::string_view label = Lookup(kKeyLabels, name); !label.empty()) return std::string(label);
            // The names of this shape are three characters starting with a bracket, so "[5]"
            // becomes "Keypad 5". The label table is asked first and wins.
            if (name.size() == 3 && name.front() == '[') return "Keypad " + std::string(1, name[1]);
            std::string out(name);
            // Only the first letter changes, so "e" becomes "E". The cast is needed because
            // toupper is undefined for negative values other than EOF.
            if (!out.empty()) out[0] = char(std::toupper(static_cast<unsigned char>(out[0])));
            return out;
        }
        case InputSource::Kind::MouseButton:
            // The code is checked before it is used as an index; one out of range gets an empty
            // label.
            return s.code >= 0 && s.code < kMouseButtons ? std::string(kMouseLabels[size_t(s.code)]) : std::string();
        case InputSource::Kind::PadButton: return std::string(Lookup(kPadLabels, GamepadButtonName(s.code)));
    }
    return {};
}

}  // namespace eng
