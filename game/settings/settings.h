#pragma once
// The player's settings: sound, display, reading, camera and touch. Each lives in
// PrefStore under a key of its own ("Settings.MasterVolume", ...), is read at start,
// applied at once when changed and written back; "Reset to defaults" puts every
// value (and every binding, action_map.h) back.
//
// A key that holds the wrong type or a value out of its range (a damaged or hand-edited
// store) reads as the setting's default, with one log line naming the key.
#include <array>
#include <span>
#include <string_view>

#include "engine/core/system.h"
#include "game/settings/action_map.h"

namespace eng {
class World;
}

namespace game {

enum class TextSpeed { Slow = 0, Normal = 1, Fast = 2, Instant = 3 };

struct SettingValues {
    float masterVolume = 1, musicVolume = 0.8f, effectsVolume = 1;  // 0 to 1
    bool fullscreen = false;
    int windowWidth = 1280, windowHeight = 720;  // screen points, when not fullscreen
    float interfaceScale = 1;                    // 0.75 to 2
    int textSpeed = int(TextSpeed::Normal);
    // Camera turning per device: a multiplier (0.25 to 3) and inverted axes.
    float mouseSensitivity = 1, stickSensitivity = 1, touchSensitivity = 1;
    bool invertMouseX = false, invertMouseY = false;
    bool invertStickX = false, invertStickY = false;
    bool invertTouchX = false, invertTouchY = false;
    int frameCap = 60;       // 30, 60 or 0 (unlimited)
    float renderScale = 1;   // 0.5 to 1
    bool floatingStick = false;  // the stick appears where the thumb lands
    bool leftHanded = false;     // the on-screen controls mirrored
    bool operator==(const SettingValues&) const = default;
};

// One setting's row: its key, its field and the values it may take.
struct SettingRow {
    std::string_view key;
    enum class Kind { Float, Int, Flag } kind;
    float SettingValues::*floatField = nullptr;
    int SettingValues::*intField = nullptr;
    bool SettingValues::*flagField = nullptr;
    float min = 0, max = 1;
    std::span<const int> allowed = {};  // Int: the only values taken, when listed
};
std::span<const SettingRow> SettingRows();

class Settings : public eng::System {
public:
    explicit Settings(eng::World& world);
    static Settings& Of(eng::World& world);

    const SettingValues& values() const { return values_; }
    ActionMap& actions() { return actions_; }

    // Reads every setting and binding from PrefStore and applies them.
    void Load();
    // Takes new values: applies them at once and writes them to PrefStore.
    void Change(const SettingValues& values);
    // Every setting and binding back to its default, applied and written.
    void ResetToDefaults();
    // Grows with every change, so components that follow a setting (the touch layout)
    // know when to look again.
    int version() const { return version_; }

private:
    void Apply();
    void Write() const;

    eng::World& world_;
    SettingValues values_;
    ActionMap actions_;
    int version_ = 0;
};

}  // namespace game
