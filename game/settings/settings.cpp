/*
 * Carries the player's settings between PrefStore, the values_ copy and the engine parts that act
 * on them. The kRows table ties each key to a member pointer and its accepted values, so reading
 * and writing loop over the same rows. Load, Change and ResetToDefaults each replace values_ and
 * then call Apply, which pushes everything out and raises the version; the last two also write to
 * the store. A new setting needs a field, a row and, if the engine must hear of it, a line in
 * Apply.
 */
#include "game/settings/settings.h"

#include <cmath>
#include <string>

#include "engine/audio/audio_system.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/virtual_input.h"
#include "engine/platform/prefs.h"
#include "game/core/reading.h"
#include "game/core/types.h"

namespace game {
namespace {

// The settings window has its own list of caps to offer. A value offered there but absent here
// would be stored, then refused at the next start.
constexpr int kFrameCaps[] = {0, 30, 60};
constexpr int kTextSpeeds[] = {0, 1, 2, 3};

SettingRow Float(std::string_view key, float SettingValues::*f, float min, float max) {
    return {key, SettingRow::Kind::Float, f, nullptr, nullptr, min, max};
}
SettingRow Int(std::string_view key, int SettingValues::*f, float min, float max, std::span<const int> allowed = {}) {
    return {key, SettingRow::Kind::Int, nullptr, f, nullptr, min, max, allowed};
}
SettingRow Flag(std::string_view key, bool SettingValues::*f) {
    return {key, SettingRow::Kind::Flag, nullptr, nullptr, f, 0, 1};
}

// The array size must match the number of rows: a spare place would be filled with a row that has
// an empty key and a null field pointer.
const std::array<SettingRow, 21> kRows = {
    Float("Settings.MasterVolume", &SettingValues::masterVolume, 0, 1),
    Float("Settings.MusicVolume", &SettingValues::musicVolume, 0, 1),
    Float("Settings.EffectsVolume", &SettingValues::effectsVolume, 0, 1),
    Flag("Settings.Fullscreen", &SettingValues::fullscreen),
    Int("Settings.WindowWidth", &SettingValues::windowWidth, 640, 7680),
    Int("Settings.WindowHeight", &SettingValues::windowHeight, 360, 4320),
    Float("Settings.InterfaceScale", &SettingValues::interfaceScale, 0.75f, 2),
    Int("Settings.TextSpeed", &SettingValues::textSpeed, 0, 3, kTextSpeeds),
    Float("Settings.MouseSensitivity", &SettingValues::mouseSensitivity, 0.25f, 3),
    Float("Settings.StickSensitivity", &SettingValues::stickSensitivity, 0.25f, 3),
    Float("Settings.TouchSensitivity", &SettingValues::touchSensitivity, 0.25f, 3),
    Flag("Settings.InvertMouseX", &SettingValues::invertMouseX),
    Flag("Settings.InvertMouseY", &SettingValues::invertMouseY),
    Flag("Settings.InvertStickX", &SettingValues::invertStickX),
    Flag("Settings.InvertStickY", &SettingValues::invertStickY),
    Flag("Settings.InvertTouchX", &SettingValues::invertTouchX),
    Flag("Settings.InvertTouchY", &SettingValues::invertTouchY),
    Int("Settings.FrameCap", &SettingValues::frameCap, 0, 60, kFrameCaps),
    Float("Settings.RenderScale", &SettingValues::renderScale, 0.5f, 1),
    Flag("Settings.FloatingStick", &SettingValues::floatingStick),
    Flag("Settings.LeftHanded", &SettingValues::leftHanded),
};

// The value under `row.key` when it is sound; otherwise nothing (and why, in `why`).
bool ReadRow(const eng::PrefStore& store, const SettingRow& row, SettingValues& v, std::string& why) {
    // Flags are stored as integers, so they share the Int path below.
    const eng::PrefType want = row.kind == SettingRow::Kind::Float ? eng::PrefType::Float : eng::PrefType::Int;
    if (store.TypeOf(row.key) != want) {
        why = "holds another type";
        return false;
    }
    if (row.kind == SettingRow::Kind::Float) {
        const float f = store.GetFloat(row.key);
        // The finite test is needed because NaN compares false with both bounds and would pass as
        // in range.
        if (!std::isfinite(f) || f < row.min || f > row.max) {
            why = "holds " + std::to_string(f) + ", outside " + std::to_string(row.min) + " to " + std::to_string(row.max);
            return false;
        }
        v.*row.floatField = f;
        return true;
    }
    const int n = store.GetInt(row.key);
    bool ok = float(n) >= row.min && float(n) <= row.max;
    // A list of allowed values replaces the range test: a frame cap of 45 lies between 0 and 60
    // but is refused. Flags have no list, so their range of 0 to 1 turns away a stored 2.
    if (!row.allowed.empty()) {
        ok = false;
        for (int a : row.allowed) ok = ok || a == n;
    }
    if (!ok) {
        why = "holds " + std::to_string(n) + ", not a value it takes";
        return false;
    }
    if (row.kind == SettingRow::Kind::Flag) v.*row.flagField = n != 0;
    else v.*row.intField = n;
    return true;
}

// Checks no ranges. A value outside its row would be applied and stored, then refused by ReadRow
// at the next Load, so callers of Change must keep to the rows.
void WriteRow(eng::PrefStore& store, const SettingRow& row, const SettingValues& v) {
    switch (row.kind) {
        case SettingRow::Kind::Float: store.SetFloat(row.key, v.*row.floatField); break;
        case SettingRow::Kind::Int: store.SetInt(row.key, v.*row.intField); break;
        case SettingRow::Kind::Flag: store.SetInt(row.key, v.*row.flagField ? 1 : 0); break;
    }
}

// Folds sensitivity and inversion into one factor: 1.5 inverted becomes -1.5.
float Signed(float scale, bool invert) { return invert ? -scale : scale; }

}  // namespace

std::span<const SettingRow> SettingRows() { return kRows; }

Settings::Settings(eng::World& world) : world_(world), actions_(world) {}

Settings& Settings::Of(eng::World& world) { return world.Get<Settings>(); }

void Settings::Load() {
    const eng::PrefStore& store = world_.Get<eng::PrefStore>();
    // Starts from the defaults, and ReadRow touches a field only once its value has passed, so a
    // missing or refused key leaves the default in place.
    values_ = SettingValues{};
    for (const SettingRow& row : SettingRows()) {
        if (!store.HasKey(row.key)) continue;
        std::string why;
        if (!ReadRow(store, row, values_, why))
            world_.log.Warning("Settings: \"" + std::string(row.key) + "\" " + why + "; using its default");
    }
    // Nothing is written back here, so a refused setting stays in the store, and is reported again
    // at each start, until Write next replaces it.
    actions_.Load();
    Apply();
}

// Replaces the whole set, so a caller who wants to change one field starts from a copy of
// values().
void Settings::Change(const SettingValues& values) {
    values_ = values;
    Apply();
    Write();
}

void Settings::ResetToDefaults() {
    values_ = SettingValues{};
    // Bindings are not part of SettingValues, so they need their own reset.
    actions_.ResetToDefaults();
    Apply();
    Write();
}

void Settings::Write() const {
    eng::PrefStore& store = world_.Get<eng::PrefStore>();
    // Must be a named object: an unnamed one would be destroyed at the end of this statement,
    // before the loop writes anything.
    eng::PrefStore::Transaction group(store);
    for (const SettingRow& row : SettingRows()) WriteRow(store, row, values_);
}

void Settings::Apply() {
    const SettingValues& v = values_;
    // Without an audio system the volumes are skipped and the rest still applies.
    if (auto* audio = world_.FindSystem<eng::AudioSystem>()) {
        audio->volume = v.masterVolume;
        audio->musicVolume = v.musicVolume;
        audio->effectsVolume = v.effectsVolume;
    }
    eng::Screen& screen = world_.screen;
    screen.interfaceScale = v.interfaceScale;
    screen.display.fullscreen = v.fullscreen;
    screen.display.windowWidth = v.windowWidth;
    screen.display.windowHeight = v.windowHeight;
    screen.display.maxFps = v.frameCap;
    screen.display.renderScale = v.renderScale;
    // Raised once the display fields are all in place, and on every Apply, even when only a volume
    // changed.
    ++screen.display.version;

    Reading& reading = Reading::Of(world_);
    const auto speed = TextSpeed(v.textSpeed);
    reading.instant = speed == TextSpeed::Instant;
    // Scales the delay between letters, so a larger number is slower. Instant keeps 1 here and
    // works through the flag above.
    reading.letterDelayScale = speed == TextSpeed::Slow ? 2.0f : speed == TextSpeed::Fast ? 0.4f : 1.0f;

    // The look axes: the mouse's own, the right stick's, and the touch pad's published motion.
    eng::Input& in = world_.Get<eng::Input>();
    in.SetAnalogScale(input::kMouseX, Signed(v.mouseSensitivity, v.invertMouseX));
    in.SetAnalogScale(input::kMouseY, Signed(v.mouseSensitivity, v.invertMouseY));
    in.SetAnalogScale(input::kMouseX2, Signed(v.stickSensitivity, v.invertStickX));
    in.SetAnalogScale(input::kMouseY2, Signed(v.stickSensitivity, v.invertStickY));
    eng::VirtualInput& touch = world_.Get<eng::VirtualInput>();
    // Touch shares the stick's axis names, so its multiplier goes to VirtualInput; setting it on
    // Input would replace the stick's own.
    touch.SetDeltaScale(input::kMouseX2, Signed(v.touchSensitivity, v.invertTouchX));
    touch.SetDeltaScale(input::kMouseY2, Signed(v.touchSensitivity, v.invertTouchY));
    // Floating stick and left-handed are not pushed anywhere above, so this counter is how their
    // followers learn of a change.
    ++version_;
}

}  // namespace game
