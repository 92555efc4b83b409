/*
 * Turns posted input events into state that stays fixed for a whole frame. Post shows each event
 * to the observers and queues it; BeginFrame applies the queue to keys, buttons, axes and touches,
 * then derives the bindings and the pointer, which the queries read. Edges are stored as frame
 * numbers, so a control went down this frame when its downFrame equals frame_. A control changes
 * at most once per frame: an event that would break this waits in the queue, together with later
 * events of its group, so that a quick tap is not lost.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <nlohmann/json.hpp>

#include "engine/core/loader.h"
#include "engine/core/world.h"
#include "engine/input/keys.h"

namespace eng {
namespace {

// Control groups for deferring: an event of a blocked group waits a frame.
constexpr uint32_t kGroupKey = 1u << 16, kGroupMouse = 2u << 16, kGroupTouch = 3u << 16, kGroupPad = 4u << 16;

// Events with the same group keep their order when one of them has to wait. Each key, pad button
// and finger has a group of its own, so key code 5 gives 0x10005. All mouse events share one, so a
// move cannot overtake a click that was held back.
uint32_t GroupOf(const InputEvent& e) {
    switch (e.kind) {
        case InputEventKind::KeyDown:
        case InputEventKind::KeyUp: return kGroupKey | uint32_t(e.code);
        case InputEventKind::MouseMove:
        case InputEventKind::MouseDelta:
        case InputEventKind::MouseDown:
        case InputEventKind::MouseUp:
        case InputEventKind::Wheel: return kGroupMouse;
        case InputEventKind::TouchBegan:
        case InputEventKind::TouchMoved:
        case InputEventKind::TouchEnded:
        // Only the low 16 bits of the finger id are used, since a negative id would otherwise
        // spill into the bits that hold the kind.
        case InputEventKind::TouchCancelled: return kGroupTouch | (uint32_t(e.code) & 0xffffu);
        case InputEventKind::PadDown:
        case InputEventKind::PadUp: return kGroupPad | uint32_t(e.code);
        // Group 0 is never blocked: pad axes, text and ReleaseAll are applied in the frame that
        // takes them from the queue.
        default: return 0;
    }
}

// Moves by at most `step` and stops at the target without overshooting: 0.9 toward 1 with a step
// of 0.3 gives 1, not 1.2.
float MoveToward(float v, float target, float step) {
    if (v < target) return std::min(v + step, target);
    return std::max(v - step, target);
}

// Compares by size and keeps the sign, so 0.3 and -0.8 give -0.8. On a tie the first argument
// wins.
float Largest(float a, float b) { return std::fabs(b) > std::fabs(a) ? b : a; }

// ---- Binding file ----

// Values read as the reflection reads a field of their type (ranges, error messages).
float Number(const Json& j, LoadContext& ctx) {
    float v = 0;
    TypeOf<float>().Load(&v, j, ctx);
    return v;
}

bool Flag(const Json& j, LoadContext& ctx) {
    bool v = false;
    TypeOf<bool>().Load(&v, j, ctx);
    return v;
}

// Turns an array of names into codes through `fromName`, which reports an unknown name with a
// negative number. The scope puts the element's index into the error.
template <class NameFn>
std::vector<int> Names(const Json& j, LoadContext& ctx, NameFn fromName, const char* what) {
    std::vector<int> out;
    size_t n = json::ArraySize(j, ctx);
    for (size_t i = 0; i < n; ++i) {
        LoadContext::Scope s(ctx, i);
        std::string name = json::String(j[i], ctx);
        int code = fromName(name);
        if (code < 0) ctx.Fail(std::string("unknown ") + what + " \"" + name + "\"");
        out.push_back(code);
    }
    return out;
}

std::vector<int> MouseButtons(const Json& j, LoadContext& ctx) {
    std::vector<int> out;
    size_t n = json::ArraySize(j, ctx);
    for (size_t i = 0; i < n; ++i) {
        LoadContext::Scope s(ctx, i);
        const auto button = json::WholeNumber(j[i]);
        if (!button || *button < 0 || *button >= Input::kMouseButtons)
            ctx.Fail("a mouse button is a number from 0 to " + std::to_string(Input::kMouseButtons - 1));
        out.push_back(int(*button));
    }
    return out;
}

}  // namespace

Input::Input(World& world)
    : world_(world),
      keys_(size_t(KeyCount())),
      padButtons_(size_t(GamepadButtonCount())),
      padAxes_(size_t(GamepadAxisCount()), 0.0f) {
    // Both event lists get the same room because BeginFrame swaps them every frame.
    queue_.reserve(256);
    processing_.reserve(256);
    touches_.reserve(kMaxTouches);
    frameText_.reserve(64);
}

Input::~Input() = default;

// ---- Bindings ---------------------------------------------------------------------------

void Input::LoadBindings(std::string_view jsonText, const std::string& file) {
    LoadContext ctx(world_, file);
    ctx.allowsObjectRefs = false;
    Json root = ParseJson(jsonText, ctx);
    if (!root.is_object()) ctx.Fail("expected { \"version\": 1, \"axes\": {...}, \"buttons\": {...} }");
    // Everything is read into a local list first, so a file that fails part-way leaves the current
    // bindings as they were.
    std::vector<Binding> list;
    for (auto& [section, body] : root.items()) {
        LoadContext::Scope s(ctx, section);
        if (section == "version") {
            // A value that is not a whole number compares unequal to 1 as well, so it is refused
            // by the same test.
            if (json::WholeNumber(body) != 1) ctx.Fail("only version 1 is read");
            continue;
        }
        if (section != "axes" && section != "buttons" && section != "keys")
            ctx.Fail("unknown section \"" + section + "\"");
        if (!body.is_object()) ctx.Fail("expected an object of named " + section);
        const bool isAxis = section == "axes", isKey = section == "keys";
        for (auto& [name, def] : body.items()) {
            LoadContext::Scope s2(ctx, name);
            if (!def.is_object()) ctx.Fail("expected an object");
            if (isKey && KeyFromName(name) < 0) ctx.Fail("\"" + name + "\" is not a key");
            // Axes and buttons share one set of names, while entries under "keys" have their own.
            // A key entry may therefore have the same name as a button, but an axis may not.
            for (auto& b : list)
                if (b.name == name && b.isKey == isKey) ctx.Fail("\"" + name + "\" is bound twice");
            Binding b;
            b.name = name;
            b.isAxis = isAxis;
            b.isKey = isKey;
            for (auto& [key, v] : def.items()) {
                LoadContext::Scope s3(ctx, key);
                // An axis's positive keys and a button's keys fill the same list.
                if ((isAxis && key == "positive") || (!isAxis && key == "keys"))
                    b.positive = Names(v, ctx, KeyFromName, "key");
                else if (isAxis && key == "negative") b.negative = Names(v, ctx, KeyFromName, "key");
                else if (isAxis && key == "gravity") b.gravity = Number(v, ctx);
                else if (isAxis && key == "sensitivity") b.sensitivity = Number(v, ctx);
                else if (isAxis && key == "dead") b.dead = Number(v, ctx);
                else if (isAxis && key == "snap") b.snap = Flag(v, ctx);
                else if (isAxis && key == "invert") b.invert = Flag(v, ctx);
                else if (isAxis && key == "gamepadAxis") {
                    std::string a = json::String(v, ctx);
                    b.padAxis = GamepadAxisFromName(a);
                    if (b.padAxis < 0) ctx.Fail("unknown gamepad axis \"" + a + "\"");
                } else if (isAxis && key == "mouseAxis") {
                    std::string a = json::String(v, ctx);
                    if (a == "x") b.mouseAxis = MouseAxis::X;
                    else if (a == "y") b.mouseAxis = MouseAxis::Y;
                    else if (a == "wheel") b.mouseAxis = MouseAxis::Wheel;
                    else ctx.Fail("unknown mouse axis \"" + a + "\" (one of: x, y, wheel)");
                } else if (!isAxis && key == "mouseButtons") b.mouseButtons = MouseButtons(v, ctx);
                else if (!isAxis && key == "gamepadButtons")
                    b.padButtons = Names(v, ctx, GamepadButtonFromName, "gamepad button");
                else if (!isAxis && key == "touch") b.touch = Flag(v, ctx);
                else ctx.Fail("unknown field \"" + key + "\" of " + (isAxis ? "an axis" : "a button"));
            }
            list.push_back(std::move(b));
        }
    }
    bindings_ = std::move(list);
    // defaults_ matches bindings_ entry by entry. ResetSources and HasDefaultSources rely on that,
    // so the order of bindings_ must not change after loading.
    defaults_ = bindings_;
    // The indexes hold positions in bindings_, so they are rebuilt whenever the list is replaced.
    bindingIndex_.clear();
    keyIndex_.clear();
    for (size_t i = 0; i < bindings_.size(); ++i)
        (bindings_[i].isKey ? keyIndex_ : bindingIndex_).emplace(bindings_[i].name, i);
}

bool Input::HasBinding(std::string_view name) const { return bindingIndex_.find(name) != bindingIndex_.end(); }

// ---- Rebinding --------------------------------------------------------------------------

const Input::Binding* Input::FindEntry(std::string_view name) const {
    // Key entries are looked up first, so a key entry hides a button of the same name from the
    // rebinding calls. Find, used by the button and axis queries, does not look at key entries at
    // all.
    if (auto it = keyIndex_.find(name); it != keyIndex_.end()) return &bindings_[it->second];
    if (auto it = bindingIndex_.find(name); it != bindingIndex_.end()) return &bindings_[it->second];
    return nullptr;
}

Input::Binding* Input::FindEntry(std::string_view name) {
    // The const overload does the search; dropping const is allowed because this object is not
    // const here.
    return const_cast<Binding*>(std::as_const(*this).FindEntry(name));
}

std::vector<InputSource> Input::Sources(std::string_view name, Side side) const {
    std::vector<InputSource> out;
    const Binding* b = FindEntry(name);
    if (!b) return out;
    for (int k : side == Side::Negative ? b->negative : b->positive) out.push_back(InputSource::Key(k));
    // The negative side consists of keys only. On the positive side keys come before mouse buttons
    // and pad buttons, and Glyph shows the first that fits.
    if (side == Side::Negative) return out;
    for (int m : b->mouseButtons) out.push_back(InputSource::Mouse(m));
    for (int p : b->padButtons) out.push_back(InputSource::Pad(p));
    return out;
}

// Replaces the sources of one side. A source with a code out of range, or of a kind that this side
// cannot hold, is dropped silently, so true means only that the entry exists.
bool Input::SetSources(std::string_view name, Side side, std::span<const InputSource> sources) {
    Binding* b = FindEntry(name);
    if (!b) return false;
    // The counter moves whenever the result of Glyph may have changed, through new sources or
    // another device, so a label can be refreshed by comparing numbers.
    ++glyphsVersion_;
    std::vector<int>& keys = side == Side::Negative ? b->negative : b->positive;
    keys.clear();
    // An axis takes only keys here; its pad axis and mouse axis are separate fields and stay as
    // they are.
    if (side == Side::Positive && !b->isAxis) {
        b->mouseButtons.clear();
        b->padButtons.clear();
    }
    for (const InputSource& s : sources) {
        if (s.kind == InputSource::Kind::Key && s.code >= 0 && s.code < KeyCount()) keys.push_back(s.code);
        if (side == Side::Negative || b->isAxis) continue;
        if (s.kind == InputSource::Kind::MouseButton && s.code >= 0 && s.code < kMouseButtons)
            b->mouseButtons.push_back(s.code);
        if (s.kind == InputSource::Kind::PadButton && s.code >= 0 && s.code < GamepadButtonCount())
            b->padButtons.push_back(s.code);
    }
    return true;
}

void Input::ResetSources() {
    ++glyphsVersion_;
    // Only the sources go back to the loaded state. The analog scale and the smoothing state of an
    // axis are kept.
    for (size_t i = 0; i < bindings_.size() && i < defaults_.size(); ++i) {
        Binding& b = bindings_[i];
        const Binding& d = defaults_[i];
        b.positive = d.positive;
        b.negative = d.negative;
        b.mouseButtons = d.mouseButtons;
        b.padButtons = d.padButtons;
    }
}

bool Input::HasDefaultSources(std::string_view name, Side side) const {
    const Binding* b = FindEntry(name);
    // An unknown name counts as unchanged, as there is nothing to reset.
    if (!b) return true;
    // `b` points into bindings_, so its distance from the start is also the index of its default.
    const Binding& d = defaults_[size_t(b - bindings_.data())];
    if (side == Side::Negative) return b->negative == d.negative;
    return b->positive == d.positive && b->mouseButtons == d.mouseButtons && b->padButtons == d.padButtons;
}

std::string Input::Glyph(std::string_view name, InputDevice device, Side side) const {
    // No source stands for touch, so the keyboard label is given instead. The result is empty when
    // the entry has no source on the wanted device.
    const InputDevice wanted = device == InputDevice::Touch ? InputDevice::Keyboard : device;
    for (const InputSource& s : Sources(name, side))
        if (s.device() == wanted) return SourceLabel(s);
    return {};
}

void Input::SetAnalogScale(std::string_view axis, float scale) {
    if (auto it = bindingIndex_.find(axis); it != bindingIndex_.end()) bindings_[it->second].analogScale = scale;
}

void Input::UseDevice(InputDevice d) {
    if (d == lastDevice_) return;
    lastDevice_ = d;
    ++glyphsVersion_;
}

void Input::NotePress(InputSource s) {
    UseDevice(s.device());
    // Only the first press of a frame is kept. While the keyboard is captured a key does not
    // count, though it still switches the device above.
    if (!pressed_ && !(keyboardCaptured_ && s.kind == InputSource::Kind::Key)) pressed_ = s;
}

const Input::Binding* Input::Find(std::string_view name) const {
    auto it = bindingIndex_.find(name);
    if (it == bindingIndex_.end()) {
        LogOnce("Input axis or button", name);
        return nullptr;
    }
    return &bindings_[it->second];
}

void Input::LogOnce(std::string_view what, std::string_view name) const {
    // The kind is part of the key, so a missing key and a missing button of the same name are each
    // reported once. Without this a query made every frame would fill the log.
    std::string key = std::string(what) + ":" + std::string(name);
    if (reported_.emplace(key, true).second)
        world_.log.Warning(std::string(what) + " \"" + std::string(name) + "\" is not set up");
}

int Input::KeyOrLog(std::string_view name) const {
    int k = KeyFromName(name);
    if (k < 0) LogOnce("Key", name);
    return k;
}

// ---- Events -----------------------------------------------------------------------------

void Input::Post(const InputEvent& e) {
    // The mouse as a finger: its left button and motion while held become finger 0.
    if (mouseAsFinger_) {
        // The press is replaced by a touch, so neither the observers nor the queue see the mouse
        // button. The nested Post gets a touch event, which passes this block, so the recursion
        // ends after one step.
        if (e.kind == InputEventKind::MouseDown && e.code == 0) {
            fingerMouseDown_ = true;
            InputEvent t{InputEventKind::TouchBegan, kMouseFinger, mousePositionPosted_};
            Post(t);
            return;
        }
        if (e.kind == InputEventKind::MouseUp && e.code == 0) {
            // A release whose press did not become a finger is swallowed, since no finger is there
            // to lift.
            if (!fingerMouseDown_) return;
            fingerMouseDown_ = false;
            Post(InputEvent{InputEventKind::TouchEnded, kMouseFinger, mousePositionPosted_});
            return;
        }
    }
    if (e.kind == InputEventKind::MouseMove) {
        // This is the position as of the latest posted event; mousePosition_ follows only in
        // BeginFrame. A finger made from a click must start at the newer one.
        mousePositionPosted_ = e.value;
        if (mouseAsFinger_ && fingerMouseDown_) {
            // The move is passed on as itself too, so the mouse position stays current while the
            // button acts as a finger.
            for (InputObserver* o : observers_) o->OnInputEvent(e);
            queue_.push_back(e);
            Post(InputEvent{InputEventKind::TouchMoved, kMouseFinger, e.value});
            return;
        }
    }
    // Observers see an event as soon as it is posted, before it has any effect on the state that
    // the queries read.
    for (InputObserver* o : observers_) o->OnInputEvent(e);
    queue_.push_back(e);
}

void Input::KeyDown(std::string_view key) {
    if (int k = KeyOrLog(key); k >= 0) KeyDown(k);
}
void Input::KeyUp(std::string_view key) {
    if (int k = KeyOrLog(key); k >= 0) KeyUp(k);
}
void Input::KeyDown(int key) { Post({InputEventKind::KeyDown, key}); }
void Input::KeyUp(int key) { Post({InputEventKind::KeyUp, key}); }
void Input::MouseMove(Vec2 position) { Post({InputEventKind::MouseMove, 0, position}); }
void Input::MouseDelta(Vec2 delta) { Post({InputEventKind::MouseDelta, 0, delta}); }
void Input::MouseButtonDown(int button) {
    // Buttons outside the range are dropped before posting, so observers do not see them either.
    if (button >= 0 && button < kMouseButtons) Post({InputEventKind::MouseDown, button});
}
void Input::MouseButtonUp(int button) {
    if (button >= 0 && button < kMouseButtons) Post({InputEventKind::MouseUp, button});
}
void Input::Wheel(Vec2 notches) { Post({InputEventKind::Wheel, 0, notches}); }
void Input::TouchBegan(int id, Vec2 p) { Post({InputEventKind::TouchBegan, id, p}); }
void Input::TouchMoved(int id, Vec2 p) { Post({InputEventKind::TouchMoved, id, p}); }
void Input::TouchEnded(int id, Vec2 p) { Post({InputEventKind::TouchEnded, id, p}); }
void Input::TouchCancelled(int id) { Post({InputEventKind::TouchCancelled, id}); }

void Input::GamepadButtonDown(std::string_view button) {
    int b = GamepadButtonFromName(button);
    if (b < 0) return LogOnce("Gamepad button", button);
    Post({InputEventKind::PadDown, b});
}
void Input::GamepadButtonUp(std::string_view button) {
    int b = GamepadButtonFromName(button);
    if (b < 0) return LogOnce("Gamepad button", button);
    Post({InputEventKind::PadUp, b});
}
void Input::GamepadAxis(std::string_view axis, float value) {
    int a = GamepadAxisFromName(axis);
    if (a < 0) return LogOnce("Gamepad axis", axis);
    Post({InputEventKind::PadAxis, a, {value, 0}});
}

// Cuts up to 31 bytes off the front of the text without splitting a UTF-8 character. The loop
// steps back while the first byte left behind is a continuation byte: if a two-byte character
// occupies bytes 30 and 31, the cut moves from 31 to 30 and the character goes whole into the next
// event.
InputEvent TakeTextEvent(std::string_view& utf8) {
    size_t n = std::min<size_t>(utf8.size(), 31);
    while (n < utf8.size() && n > 0 && (uint8_t(utf8[n]) & 0xC0) == 0x80) --n;
    if (n == 0) n = std::min<size_t>(utf8.size(), 31);  // not UTF-8: cut anywhere
    InputEvent e{InputEventKind::Text};
    std::memcpy(e.text.data(), utf8.data(), n);
    // At least one byte is taken from a text that is not empty, which is what ends the loop in
    // Text.
    utf8.remove_prefix(n);
    return e;
}

void Input::Text(std::string_view utf8) {
    while (!utf8.empty()) Post(TakeTextEvent(utf8));
}

void Input::ReleaseAll() {
    // The finger is forgotten at once, so the mouse release that comes later does not end it a
    // second time.
    fingerMouseDown_ = false;
    Post({InputEventKind::ReleaseAll});
}

void Input::AddObserver(InputObserver* o) { observers_.push_back(o); }
void Input::RemoveObserver(InputObserver* o) { std::erase(observers_, o); }

// ---- Frame ------------------------------------------------------------------------------

Touch* Input::FindTouch(int id) {
    for (Touch& t : touches_)
        if (t.fingerId == id) return &t;
    return nullptr;
}

// Returns false when the press must wait. For down, up, down posted within frame 7, the first down
// applies in 7, the up in 8 and the second down in 9, so each edge can be seen for a frame.
bool Input::ApplyButton(Control& c) {
    if (c.held) return true;                  // a repeat
    if (c.upFrame == frame_) return false;    // released this frame: press next frame
    c.held = true;
    c.downFrame = frame_;
    return true;
}

bool Input::ApplyRelease(Control& c) {
    // A release of something not held has nothing to change and counts as handled.
    if (!c.held) return true;
    if (c.downFrame == frame_) return false;  // pressed this frame: release next frame
    c.held = false;
    c.upFrame = frame_;
    return true;
}

// False when the event must wait for the next frame.
bool Input::Apply(const InputEvent& e) {
    switch (e.kind) {
        case InputEventKind::KeyDown:
            // True here means that the event is done with: an unknown code is dropped instead of
            // returning to the queue every frame.
            if (e.code < 0 || e.code >= int(keys_.size())) return true;
            if (!ApplyButton(keys_[size_t(e.code)])) return false;
            NotePress(InputSource::Key(e.code));
            return true;
        case InputEventKind::KeyUp:
            return e.code < 0 || e.code >= int(keys_.size()) || ApplyRelease(keys_[size_t(e.code)]);
        case InputEventKind::MouseDown:
            if (e.code < 0 || e.code >= kMouseButtons) return true;
            if (!ApplyButton(mouseButtons_[size_t(e.code)])) return false;
            NotePress(InputSource::Mouse(e.code));
            return true;
        case InputEventKind::MouseUp:
            return e.code < 0 || e.code >= kMouseButtons || ApplyRelease(mouseButtons_[size_t(e.code)]);
        case InputEventKind::PadDown:
            if (e.code < 0 || e.code >= int(padButtons_.size())) return true;
            if (!ApplyButton(padButtons_[size_t(e.code)])) return false;
            NotePress(InputSource::Pad(e.code));
            return true;
        case InputEventKind::PadUp:
            return e.code < 0 || e.code >= int(padButtons_.size()) || ApplyRelease(padButtons_[size_t(e.code)]);
        case InputEventKind::MouseMove:
            // Differences are added up, so several moves in a frame give the whole distance: from
            // 10 to 13 and on to 18 makes 8.
            mouseDelta_ += e.value - mousePosition_;
            mousePosition_ = e.value;
            return true;
        case InputEventKind::MouseDelta:
            mouseDelta_ += e.value;
            // Small movements do not switch the device, so a nudged mouse does not take the labels
            // away from a pad player.
            if (std::fabs(e.value.x) + std::fabs(e.value.y) > 4) UseDevice(InputDevice::Keyboard);
            return true;
        case InputEventKind::Wheel:
            wheel_ += e.value;
            UseDevice(InputDevice::Keyboard);
            return true;
        case InputEventKind::PadAxis:
            if (e.code >= 0 && e.code < int(padAxes_.size())) padAxes_[size_t(e.code)] = std::clamp(e.value.x, -1.0f, 1.0f);
            if (std::fabs(e.value.x) > 0.5f) UseDevice(InputDevice::Gamepad);  // a push, not drift
            return true;
        case InputEventKind::Text:
            frameText_ += e.Text();
            return true;
        case InputEventKind::TouchBegan: {
            if (Touch* t = FindTouch(e.code)) {
                // A finger that lifted this frame goes down again next frame.
                return t->phase != TouchPhase::Ended && t->phase != TouchPhase::Cancelled;
            }
            // When the list is full the finger is ignored. Its later moves and its end find no
            // entry and are dropped as well.
            if (touches_.size() < kMaxTouches) touches_.push_back({e.code, e.value, {0, 0}, TouchPhase::Began});
            UseDevice(InputDevice::Touch);
            return true;
        }
        case InputEventKind::TouchMoved: {
            Touch* t = FindTouch(e.code);
            if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Cancelled) return true;
            // The delta sums all moves of the frame, while the position keeps only the latest.
            t->deltaPosition += e.value - t->position;
            t->position = e.value;
            // A finger that moves in its first frame still shows Began, or code waiting for the
            // start of a touch would miss it.
            if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
            return true;
        }
        case InputEventKind::TouchEnded:
        case InputEventKind::TouchCancelled: {
            Touch* t = FindTouch(e.code);
            if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Cancelled) return true;
            if (t->phase == TouchPhase::Began) return false;  // a tap: it lifts next frame
            if (e.kind == InputEventKind::TouchEnded) {
                t->deltaPosition += e.value - t->position;
                t->position = e.value;
                t->phase = TouchPhase::Ended;
            } else {
                t->phase = TouchPhase::Cancelled;
            }
            return true;
        }
        case InputEventKind::ReleaseAll: {
            // Each held control goes up; one pressed this frame goes up next frame.
            auto release = [&](InputEventKind kind, int code) {
                // Builds the matching release and sends it through Apply, so the rule of one
                // change per frame holds here too. What cannot go up now is put in queue_, which
                // at this point already collects events for the next frame.
                InputEvent up{kind, code};
                uint32_t g = GroupOf(up);
                bool isBlocked = std::find(blocked_.begin(), blocked_.end(), g) != blocked_.end();
                // If earlier events of this control are waiting, the release has to queue behind
                // them, or it would be applied before them.
                if (isBlocked || !Apply(up)) {
                    if (!isBlocked) blocked_.push_back(g);
                    queue_.push_back(up);
                }
            };
            for (size_t k = 0; k < keys_.size(); ++k)
                if (keys_[k].held) release(InputEventKind::KeyUp, int(k));
            for (int b = 0; b < kMouseButtons; ++b)
                if (mouseButtons_[size_t(b)].held) release(InputEventKind::MouseUp, b);
            for (size_t b = 0; b < padButtons_.size(); ++b)
                if (padButtons_[b].held) release(InputEventKind::PadUp, int(b));
            for (size_t i = 0; i < touches_.size(); ++i)
                if (touches_[i].phase != TouchPhase::Ended && touches_[i].phase != TouchPhase::Cancelled)
                    release(InputEventKind::TouchCancelled, touches_[i].fingerId);
            // Axes have no edges to preserve, so they return to zero at once.
            std::fill(padAxes_.begin(), padAxes_.end(), 0.0f);
            return true;
        }
    }
    return true;
}

void Input::BeginFrame() {
    // The number goes up before any event is applied, so edges of the last frame stop matching
    // without being cleared.
    ++frame_;
    const float dt = world_.time.unscaledDeltaTime;
    // Observers run before the queue is taken, so events they post here still count in this frame.
    for (InputObserver* o : observers_) o->OnInputFrame(dt);

    // Fingers lifted last frame are gone; the others stand still until they move.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled;
    });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {0, 0};
    }
    mouseDelta_ = {0, 0};
    wheel_ = {0, 0};
    frameText_.clear();

    pressed_.reset();
    // The events move to processing_, which leaves queue_ free to take those that must wait while
    // the loop runs.
    processing_.swap(queue_);
    queue_.clear();
    blocked_.clear();
    for (const InputEvent& e : processing_) {
        uint32_t g = GroupOf(e);
        bool isBlocked = g != 0 && std::find(blocked_.begin(), blocked_.end(), g) != blocked_.end();
        // The first event that cannot be applied blocks its group, and the later ones of that
        // group are deferred in their original order. They stand in front of anything posted
        // before the next frame.
        if (isBlocked || !Apply(e)) {
            if (g != 0 && !isBlocked) blocked_.push_back(g);
            queue_.push_back(e);
        }
    }
    processing_.clear();

    // Bindings and the pointer come last, because they are computed from the controls that the
    // events have just changed.
    for (Binding& b : bindings_) UpdateBinding(b, dt);
    UpdatePointer();
}

void Input::UpdateBinding(Binding& b, float dt) {
    bool pos = false, neg = false;
    for (int k : b.positive) pos = pos || KeyHeld(k);
    for (int k : b.negative) neg = neg || KeyHeld(k);
    // All sources are merged into one state before edges are found. Pressing a second key of a
    // binding while the first is held gives no new press, and the release comes only when the last
    // source is let go.
    bool held = pos || neg;
    for (int m : b.mouseButtons) held = held || mouseButtons_[size_t(m)].held;
    for (int p : b.padButtons) held = held || padButtons_[size_t(p)].held;
    if (b.touch)
        for (const Touch& t : touches_) held = held || (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Cancelled);
    if (held && !b.held) b.downFrame = frame_;
    if (!held && b.held) b.upFrame = frame_;
    b.held = held;

    if (!b.isAxis) {
        b.value = b.raw = held ? 1.0f : 0.0f;
        return;
    }
    const float sign = b.invert ? -1.0f : 1.0f;
    // Positive and negative keys held together cancel out to 0, and the axis then falls back at
    // its gravity.
    float target = (pos ? 1.0f : 0.0f) - (neg ? 1.0f : 0.0f);
    float keyValue = b.keyValue;
    // With snap, a reversal starts from the centre: at 0.8 with the negative key pressed, the
    // value continues from 0 instead of first running down from 0.8.
    if (b.snap && target != 0 && keyValue != 0 && (target > 0) != (keyValue > 0)) keyValue = 0;
    // Sensitivity is the speed toward a held key and gravity the speed back to rest, both in units
    // per second. With sensitivity 3 and a frame of 0.1 s, the value goes from 0 to 0.3.
    keyValue = target != 0 ? MoveToward(keyValue, target, b.sensitivity * dt) : MoveToward(keyValue, 0, b.gravity * dt);

    float analog = 0;
    if (b.padAxis >= 0) {
        float v = padAxes_[size_t(b.padAxis)];
        // Values inside the dead zone become 0. Those outside are passed on unscaled, so the
        // output jumps from 0 to the dead value at the edge.
        analog = std::fabs(v) < b.dead ? 0.0f : v;
    }
    switch (b.mouseAxis) {
        // Not multiplied by dt, because the mouse delta is already the distance covered in this
        // frame.
        case MouseAxis::X: analog = Largest(analog, mouseDelta_.x * b.sensitivity); break;
        case MouseAxis::Y: analog = Largest(analog, mouseDelta_.y * b.sensitivity); break;
        case MouseAxis::Wheel: analog = Largest(analog, wheel_.y * b.sensitivity); break;
        case MouseAxis::None: break;
    }
    // The scale applies to the pad and the mouse only; the key part keeps its own range.
    analog *= b.analogScale;
    // The key part is the smoothing state: an analog source does not disturb it.
    b.keyValue = keyValue;
    b.value = sign * Largest(keyValue, analog);
    // The raw value uses the key target without smoothing, so a held key reads as a full 1 or -1
    // at once unless an analog source is larger.
    b.raw = sign * Largest(target, analog);
}

void Input::UpdatePointer() {
    Pointer p;
    // The pointer stays with the finger it followed last frame while that one is listed. Otherwise
    // it takes the first in the list, so a second finger does not make it jump.
    const Touch* primary = nullptr;
    for (const Touch& t : touches_)
        if (t.fingerId == lastFingerId_) primary = &t;
    if (!primary && !touches_.empty()) primary = &touches_.front();
    if (primary) {
        lastFingerId_ = primary->fingerId;
        p.id = primary->fingerId;
        p.position = primary->position;
        p.down = primary->phase == TouchPhase::Began;
        // A lifted finger stays in touches_ until the next BeginFrame, so `up` shows for exactly
        // one frame. A cancelled finger sets `up` too, and `cancelled` tells the two apart.
        p.up = primary->phase == TouchPhase::Ended || primary->phase == TouchPhase::Cancelled;
        p.cancelled = primary->phase == TouchPhase::Cancelled;
        p.held = !p.up;
    } else {
        // With no finger left, the left mouse button and the mouse position stand in, under the id
        // -1.
        lastFingerId_ = -1;
        const Control& left = mouseButtons_[0];
        p.id = -1;
        p.position = mousePosition_;
        p.held = left.held;
        p.down = left.downFrame == frame_;
        p.up = left.upFrame == frame_;
    }
    pointer_ = p;
}

// ---- Queries ----------------------------------------------------------------------------

// A key listed under "keys" reads through its entry (the player may have rebound it).
bool Input::GetKey(std::string_view key) const {
    // Capture hides the key from this query even though the entry itself goes on being updated.
    if (auto it = keyIndex_.find(key); it != keyIndex_.end()) return !keyboardCaptured_ && bindings_[it->second].held;
    int k = KeyOrLog(key);
    return k >= 0 && KeyHeld(k);
}
bool Input::GetKeyDown(std::string_view key) const {
    if (auto it = keyIndex_.find(key); it != keyIndex_.end())
        return !keyboardCaptured_ && bindings_[it->second].downFrame == frame_;
    int k = KeyOrLog(key);
    // This reads the key's own edge, without a binding in between. An unknown name gives -1, which
    // the first test stops before it is used as an index.
    return k >= 0 && !keyboardCaptured_ && keys_[size_t(k)].downFrame == frame_;
}
bool Input::GetKeyUp(std::string_view key) const {
    if (auto it = keyIndex_.find(key); it != keyIndex_.end())
        return !keyboardCaptured_ && bindings_[it->second].upFrame == frame_;
    int k = KeyOrLog(key);
    return k >= 0 && !keyboardCaptured_ && keys_[size_t(k)].upFrame == frame_;
}
bool Input::GetPadButton(int b) const { return b >= 0 && b < int(padButtons_.size()) && padButtons_[size_t(b)].held; }
bool Input::GetPadButtonDown(int b) const {
    return b >= 0 && b < int(padButtons_.size()) && padButtons_[size_t(b)].downFrame == frame_;
}
float Input::padAxis(int a) const { return a >= 0 && a < int(padAxes_.size()) ? padAxes_[size_t(a)] : 0.0f; }
// Ignores both keyboard capture and rebinding, unlike GetKeyDown: it reports the physical key.
bool Input::RawKeyDown(int key) const {
    return key >= 0 && key < int(keys_.size()) && keys_[size_t(key)].downFrame == frame_;
}

// Axes and buttons share one index, so this also answers for an axis, which counts as held while
// one of its keys is. An unknown name is logged once and reads as not held.
bool Input::GetButton(std::string_view name) const {
    const Binding* b = Find(name);
    return b && b->held;
}
bool Input::GetButtonDown(std::string_view name) const {
    const Binding* b = Find(name);
    return b && b->downFrame == frame_;
}
bool Input::GetButtonUp(std::string_view name) const {
    const Binding* b = Find(name);
    return b && b->upFrame == frame_;
}
float Input::GetAxis(std::string_view name) const {
    const Binding* b = Find(name);
    return b ? b->value : 0.0f;
}
float Input::GetAxisRaw(std::string_view name) const {
    const Binding* b = Find(name);
    return b ? b->raw : 0.0f;
}

// Looks at keys and mouse buttons only; pad buttons and touches do not count. Capture hides the
// keys but not the mouse.
bool Input::anyKey() const {
    if (!keyboardCaptured_)
        for (const Control& k : keys_)
            if (k.held) return true;
    for (const Control& m : mouseButtons_)
        if (m.held) return true;
    return false;
}
bool Input::anyKeyDown() const {
    if (!keyboardCaptured_)
        for (const Control& k : keys_)
            if (k.downFrame == frame_) return true;
    for (const Control& m : mouseButtons_)
        if (m.downFrame == frame_) return true;
    return false;
}

// A button number out of range reads as not held instead of reaching past the array.
bool Input::GetMouseButton(int b) const { return b >= 0 && b < kMouseButtons && mouseButtons_[size_t(b)].held; }
bool Input::GetMouseButtonDown(int b) const {
    return b >= 0 && b < kMouseButtons && mouseButtons_[size_t(b)].downFrame == frame_;
}
bool Input::GetMouseButtonUp(int b) const {
    return b >= 0 && b < kMouseButtons && mouseButtons_[size_t(b)].upFrame == frame_;
}

}  // namespace eng
