#pragma once
// Device input: keyboard, mouse, touch and gamepad, and the named axes and
// buttons bound to them in content/input.json.
//
// The platform layer, scripts and the session player all feed the same event API
// (KeyDown, MouseMove, TouchBegan, ...). Events wait until the next frame's
// BeginFrame, which advances held / pressed this frame / released this frame.
// A control that goes down and up within one frame is held for that frame and
// released in the next, so no press is lost; events of that control (and, for the
// mouse and a finger, its motion) after the conflicting one wait a frame too.
//
// Positions are pixels from the bottom-left of the screen: the platform flips its
// top-left coordinates with the screen height. Key and gamepad names: keys.h.
//
// content/input.json:
//   { "version": 1,
//     "axes": { "Horizontal": { "negative": ["left", "a"], "positive": ["right", "d"],
//                               "gamepadAxis": "leftx", "gravity": 3, "sensitivity": 3,
//                               "dead": 0.001, "snap": true, "invert": false },
//               "Mouse X": { "mouseAxis": "x", "sensitivity": 0.1 } },
//     "buttons": { "Fire1": { "keys": ["left ctrl"], "mouseButtons": [0],
//                             "gamepadButtons": ["a"], "touch": true } },
//     "keys": { "e": { "keys": ["e"], "gamepadButtons": ["y"] } } }
//   An axis's keys move its value toward -1 / +1 by `sensitivity` per second and back
//   to 0 by `gravity` per second (`snap`: a reversal jumps through 0 first); its raw
//   value is -1, 0 or 1. `mouseAxis` ("x", "y", "wheel") gives the mouse motion of the
//   frame in pixels (wheel: notches) times `sensitivity`. A gamepad axis inside `dead`
//   reads 0 (keys ignore `dead`). With several sources the one of largest magnitude wins. Read as a button,
//   an axis is held while any of its keys is. A button with "touch" is held while a
//   finger is down, so a tap is a press. A button's axis value is 1 while held.
//   A key listed under "keys" is read by name (GetKey("e")) through its entry, a button
//   of that key's name: the player can rebind it. Keys not listed read the key itself.
#include <array>
#include <optional>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/registry.h"
#include "engine/core/system.h"
#include "engine/input/sources.h"

namespace eng {

class World;

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

struct Touch {
    int fingerId = 0;
    Vec2 position{0, 0};       // pixels from the bottom-left
    Vec2 deltaPosition{0, 0};  // motion this frame
    TouchPhase phase = TouchPhase::Began;
};

enum class InputEventKind : uint8_t {
    KeyDown, KeyUp,
    MouseMove,   // value: absolute position
    MouseDelta,  // value: relative motion (cursor locked)
    MouseDown, MouseUp,  // code: button (0 left, 1 right, 2 middle, 3, 4)
    Wheel,       // value: notches, y > 0 away from the user
    TouchBegan, TouchMoved, TouchEnded, TouchCancelled,  // code: finger id
    PadDown, PadUp,  // code: gamepad button
    PadAxis,         // code: gamepad axis, value.x: position
    Text,            // typed characters
    ReleaseAll,      // focus lost: everything held goes up, fingers are cancelled
};

struct InputEvent {
    InputEventKind kind = InputEventKind::KeyDown;
    int code = 0;  // key, mouse button, finger id, gamepad button or axis
    Vec2 value{0, 0};
    std::array<char, 32> text{};  // Text: UTF-8, zero-terminated
    std::string_view Text() const { return std::string_view(text.data()); }
};

// Takes up to 31 bytes of whole characters off the front of `utf8` as one Text event.
InputEvent TakeTextEvent(std::string_view& utf8);

// The primary pointer of the interface and of world clicks: the first finger while
// one is down (and in the frame it lifts), otherwise the mouse and its left button.
struct Pointer {
    int id = -1;              // finger id, or -1 for the mouse
    Vec2 position{0, 0};      // pixels from the bottom-left
    bool held = false;
    bool down = false;        // pressed this frame
    bool up = false;          // released this frame (a cancelled finger is up too)
    bool cancelled = false;   // the finger was cancelled: no click
};

// Sees every event as it is posted and each frame as it starts (the recorder).
class InputObserver {
public:
    virtual ~InputObserver() = default;
    virtual void OnInputEvent(const InputEvent& e) = 0;
    virtual void OnInputFrame(float unscaledDeltaTime) = 0;
};

class Input : public System {
public:
    static constexpr int kMouseButtons = 5;
    static constexpr int kMouseFinger = 0;  // finger id of the mouse acting as a finger
    static constexpr size_t kMaxTouches = 10;  // fingers beyond this are ignored

    explicit Input(World& world);
    ~Input() override;

    // ---- Bindings ----
    // Replaces the bindings with those of a JSON text in the format above.
    // Throws LoadError naming `file` and the JSON path.
    void LoadBindings(std::string_view jsonText, const std::string& file);
    bool HasBinding(std::string_view name) const;

    // ---- Rebinding (the player's action map) ----
    // An axis has two key lists; buttons and keys read by name have one.
    enum class Side : uint8_t { Positive, Negative };
    // The keys, mouse buttons and gamepad buttons of a named button or axis side, or of a
    // key listed under "keys" ("e", "j", "escape"). Empty for a name with no entry.
    std::vector<InputSource> Sources(std::string_view name, Side side = Side::Positive) const;
    // Replaces them (an axis side takes keys only); false, changing nothing, for a name
    // with no entry. Held state carries on: a source let go reads as released next frame.
    bool SetSources(std::string_view name, Side side, std::span<const InputSource> sources);
    // Every entry back to the sources the bindings file gave it.
    void ResetSources();
    // The entry holds the sources the bindings file gave it.
    bool HasDefaultSources(std::string_view name, Side side = Side::Positive) const;
    // The label of the first source of `device` (touch shows the keyboard's), "" when none.
    std::string Glyph(std::string_view name, InputDevice device, Side side = Side::Positive) const;
    // The analog part of an axis (mouse motion, gamepad stick) times `scale`, 1 by
    // default; a negative scale inverts it. Keys are not scaled.
    void SetAnalogScale(std::string_view axis, float scale);

    // ---- Device in use ----
    // The device of the last key, click, gamepad button or stick push, or finger.
    InputDevice lastDevice() const { return lastDevice_; }
    // Grows each time lastDevice or a binding changes (so shown glyphs know when to refresh).
    int glyphsVersion() const { return glyphsVersion_; }
    // The first key, mouse button or gamepad button pressed this frame (rebinding).
    std::optional<InputSource> pressedSource() const { return pressed_; }
    bool GetPadButtonDown(int button) const;
    bool GetPadButton(int button) const;
    float padAxis(int axis) const;

    // ---- Events (queued for the next BeginFrame) ----
    void Post(const InputEvent& e);
    void KeyDown(std::string_view key);  // an unknown key name is logged and dropped
    void KeyUp(std::string_view key);
    void KeyDown(int key);
    void KeyUp(int key);
    void MouseMove(Vec2 position);
    void MouseDelta(Vec2 delta);
    void MouseButtonDown(int button);
    void MouseButtonUp(int button);
    void Wheel(Vec2 notches);
    void TouchBegan(int fingerId, Vec2 position);
    void TouchMoved(int fingerId, Vec2 position);
    void TouchEnded(int fingerId, Vec2 position);
    void TouchCancelled(int fingerId);
    void GamepadButtonDown(std::string_view button);
    void GamepadButtonUp(std::string_view button);
    void GamepadAxis(std::string_view axis, float value);
    void Text(std::string_view utf8);
    void ReleaseAll();

    // ---- Queries (this frame) ----
    // Keys by name; an unknown name reads false and is logged once.
    bool GetKey(std::string_view key) const;
    bool GetKeyDown(std::string_view key) const;
    bool GetKeyUp(std::string_view key) const;
    // Named buttons and axes; a name that is not bound reads false / 0 and is logged once.
    bool GetButton(std::string_view name) const;
    bool GetButtonDown(std::string_view name) const;
    bool GetButtonUp(std::string_view name) const;
    float GetAxis(std::string_view name) const;     // smoothed, in [-1, 1] for keys
    float GetAxisRaw(std::string_view name) const;  // unsmoothed
    bool anyKey() const;
    bool anyKeyDown() const;

    Vec3 mousePosition() const { return {mousePosition_.x, mousePosition_.y, 0}; }
    Vec2 mouseDelta() const { return mouseDelta_; }
    Vec2 mouseScrollDelta() const { return wheel_; }
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;

    int touchCount() const { return int(touches_.size()); }
    const Touch& GetTouch(int index) const { return touches_.at(size_t(index)); }
    std::span<const Touch> touches() const { return touches_; }

    const Pointer& pointer() const { return pointer_; }

    // ---- Cursor (the platform applies these every frame) ----
    void SetCursorLocked(bool locked) { cursorLocked_ = locked; }
    bool cursorLocked() const { return cursorLocked_; }
    void SetCursorVisible(bool visible) { cursorVisible_ = visible; }
    bool cursorVisible() const { return cursorVisible_; }

    // ---- Touch presentation ----
    // The mouse acts as finger kMouseFinger: its left button and motion while held are
    // posted as touches (desktop touch emulation). Recordings hold the touches.
    void SetMouseAsFinger(bool on) { mouseAsFinger_ = on; }
    bool mouseAsFinger() const { return mouseAsFinger_; }
    // Whether the on-screen controls are shown (touch devices, --touch).
    void SetTouchControlsShown(bool on) { touchControlsShown_ = on; }
    bool touchControlsShown() const { return touchControlsShown_; }

    // ---- Used by the interface ----
    // While captured (a focused text field), key queries and the keys of bindings
    // read as released: the game does not see typing.
    void SetKeyboardCaptured(bool captured) { keyboardCaptured_ = captured; }
    bool keyboardCaptured() const { return keyboardCaptured_; }
    bool RawKeyDown(int key) const;            // ignores the capture
    std::string_view frameText() const { return frameText_; }  // typed this frame

    int frame() const { return frame_; }  // frames begun so far
    void AddObserver(InputObserver* observer);
    void RemoveObserver(InputObserver* observer);

    void BeginFrame() override;

private:
    enum class MouseAxis { None, X, Y, Wheel };
    struct Binding {
        std::string name;
        bool isAxis = false;
        bool isKey = false;  // a key read by name through this entry
        std::vector<int> positive, negative;  // keys
        std::vector<int> mouseButtons, padButtons;
        int padAxis = -1;
        MouseAxis mouseAxis = MouseAxis::None;
        bool touch = false;
        float gravity = 3, sensitivity = 3, dead = 0.001f;
        bool snap = false, invert = false;
        float analogScale = 1;
        // State.
        bool held = false;
        int downFrame = -1, upFrame = -1;
        float keyValue = 0;  // smoothed key part, before invert
        float value = 0, raw = 0;
    };
    struct Control {  // a key, mouse button or gamepad button
        bool held = false;
        int downFrame = -1, upFrame = -1;
    };

    bool Apply(const InputEvent& e);
    bool ApplyButton(Control& c);
    bool ApplyRelease(Control& c);
    void UpdateBinding(Binding& b, float dt);
    void UpdatePointer();
    Touch* FindTouch(int fingerId);
    const Binding* Find(std::string_view name) const;
    const Binding* FindEntry(std::string_view name) const;  // a key entry, else a button or axis
    Binding* FindEntry(std::string_view name);
    void UseDevice(InputDevice d);
    void NotePress(InputSource s);
    int KeyOrLog(std::string_view name) const;
    void LogOnce(std::string_view what, std::string_view name) const;
    bool KeyHeld(int key) const { return !keyboardCaptured_ && keys_[size_t(key)].held; }

    World& world_;
    std::vector<Binding> bindings_, defaults_;
    StringMap<size_t> bindingIndex_, keyIndex_;
    std::vector<Control> keys_, padButtons_;
    std::array<Control, kMouseButtons> mouseButtons_{};
    std::vector<float> padAxes_;
    std::vector<Touch> touches_;
    std::vector<InputEvent> queue_, processing_;
    std::vector<uint32_t> blocked_;  // controls with a deferred event this frame
    std::vector<InputObserver*> observers_;
    mutable StringMap<bool> reported_;
    std::string frameText_;
    Pointer pointer_;
    Vec2 mousePosition_{0, 0}, mouseDelta_{0, 0}, wheel_{0, 0};
    Vec2 mousePositionPosted_{0, 0};  // as posted, for the mouse acting as a finger
    int frame_ = 0;
    int lastFingerId_ = -1;
    InputDevice lastDevice_ = InputDevice::Keyboard;
    int glyphsVersion_ = 0;
    std::optional<InputSource> pressed_;
    bool fingerMouseDown_ = false;  // mouse-as-finger: the left button is down (as posted)
    bool cursorLocked_ = false, cursorVisible_ = true;
    bool mouseAsFinger_ = false, touchControlsShown_ = false;
    bool keyboardCaptured_ = false;
};

}  // namespace eng
