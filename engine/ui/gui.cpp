/*
 * Runs one immediate-mode interface pass: controls called between Begin and End react at once to
 * the pointer and append draw records to layers, one base layer plus one per window. Begin takes a
 * snapshot of the pointer and picks the layer under it from what the previous pass drew, because
 * this pass's windows are not known yet. Buttons and text fields compare their call-order ids with
 * the pressed, focused and highlighted ids kept between passes, and End drops those whose control
 * was not drawn. AppendRecords then lists the records back to front. The free functions at the end
 * forward to the active context, and each has a fallback when no pass is running.
 */
#include "engine/ui/gui.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/keys.h"
#include "engine/ui/gui_context.h"
#include "engine/ui/interface.h"

namespace eng {

// Set by Begin and cleared by End; the free functions below test it to tell whether a pass is
// running.
GuiContext* GuiContext::active = nullptr;

namespace {

// Counts UTF-8 characters by skipping continuation bytes (binary 10xxxxxx): "né" is three bytes
// but counts as 2.
size_t CodePoints(std::string_view s) {
    size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

// Removes one whole UTF-8 character from the end: continuation bytes go first, and the loop stops
// once the lead byte is removed too. An empty string is left alone.
void PopCodePoint(std::string& s) {
    while (!s.empty()) {
        unsigned char c = static_cast<unsigned char>(s.back());
        s.pop_back();
        if ((c & 0xC0) != 0x80) break;
    }
}

// Rectangles that do not overlap give zero width or height, never a negative size.
Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace

// The base layer must exist from the start: index 0 is used without a check, and FindLayer returns
// 0 to mean that a window has no layer.
GuiContext::GuiContext(World& world, Input& input, Interface& ui) : world_(world), input_(input), ui_(ui) {
    layers_.emplace_back();
}

// ---- Pass -----------------------------------------------------------------------------------

void GuiContext::Begin() {
    active = this;
    skin_ = &ui_.defaultSkin();
    scale_ = gui::ScaleFor(world_.screen.width, world_.screen.height) * world_.screen.interfaceScale;
    const Pointer& p = input_.pointer();
    // The pointer's y counts pixels up from the bottom, so it is flipped before dividing into
    // units. On a 1080-pixel-high screen at scale 1.5, pixel (300, 930) becomes (200, 100).
    pos_ = Vec2(p.position.x, float(world_.screen.height) - p.position.y) / scale_;
    down_ = p.down;
    up_ = p.up;
    held_ = p.held;
    cancelled_ = p.cancelled;

    // The pointer belongs to the topmost window drawn last pass that holds it.
    hoverLayer_ = 0;
    // Walks front to back so the first hit is the topmost window. This must come before the reset
    // below, which clears the drawn flags it reads.
    for (auto it = zOrder_.rbegin(); it != zOrder_.rend(); ++it) {
        const size_t i = FindLayer(*it);
        if (layers_[i].drawn && layers_[i].rect.Contains(pos_)) {
            hoverLayer_ = i;
            break;
        }
    }
    for (Layer& l : layers_) {
        // Only the count goes back to zero; the records stay allocated and Emit reuses them.
        // Restarting nextControl is what gives the same call order the same ids in each pass.
        l.count = 0;
        l.nextControl = 0;
        l.drawn = false;
    }
    layers_[0].drawn = true;
    current_ = 0;
    origin_ = {0, 0};
    inWindow_ = false;
    windowId_ = kNoWindow;
    activeSeen_ = false;
    focusSeen_ = false;
    focusPressed_ = false;
    nextBlockers_.clear();
    nextNavButtons_.clear();
    nextNavSignature_ = 0;
    ReadNavigation();
}

// Moves the highlight before any button is drawn, so it works on navButtons_, the list End stored
// for the last pass. Button then reads the results, navFocus_ and navSubmit_.
void GuiContext::ReadNavigation() {
    navSubmit_ = false;
    if (input_.lastDevice() != InputDevice::Gamepad) {
        navShown_ = false;
        return;
    }
    const float stick = input_.padAxis(GamepadAxisFromName("lefty"));
    const bool stickNow = std::fabs(stick) > 0.5f;
    int step = 0;
    // The stick counts only on the pass where it crosses half way, so holding it gives one step; a
    // negative axis value moves forward in the list.
    if (input_.GetPadButtonDown(GamepadButtonFromName("dpdown")) ||
        input_.GetPadButtonDown(GamepadButtonFromName("dpright")) || (stickNow && !stickHeld_ && stick < 0))
        step = 1;
    if (input_.GetPadButtonDown(GamepadButtonFromName("dpup")) ||
        input_.GetPadButtonDown(GamepadButtonFromName("dpleft")) || (stickNow && !stickHeld_ && stick > 0))
        step = -1;
    stickHeld_ = stickNow;
    if (navButtons_.empty()) return;
    auto it = std::find_if(navButtons_.begin(), navButtons_.end(), [&](const NavButton& b) { return b.id == navFocus_; });
    if (it == navButtons_.end()) {
        // A new menu: the focus lands on its first button (at once when the pad was already
        // walking a menu; otherwise at the first step or press of Submit).
        if (navShown_ || step != 0 || (input_.HasBinding("Submit") && input_.GetButtonDown("Submit"))) {
            // Submit only brings up the highlight here: navSubmit_ stays false, so the same press
            // does not also fire the first button.
            navFocus_ = navButtons_.front().id;
            navFocusCaption_ = navButtons_.front().caption;
            navShown_ = true;
        }
        return;
    }
    const long n = long(navButtons_.size());
    // Adding n keeps the index from going negative, so the walk wraps: with 3 buttons, stepping
    // back from 0 gives (0 - 1 + 3) % 3 = 2.
    const long i = ((it - navButtons_.begin()) + step + n) % n;
    navFocus_ = navButtons_[size_t(i)].id;
    navFocusCaption_ = navButtons_[size_t(i)].caption;
    if (step != 0) navShown_ = true;
    // A pass that moves the highlight does not submit, so a press cannot fire the button just
    // reached.
    navSubmit_ = navShown_ && step == 0 && input_.HasBinding("Submit") && input_.GetButtonDown("Submit");
}

void GuiContext::End() {
    active = nullptr;
    // The release is handled here rather than in the control, so activeId_ stays set for the rest
    // of the pass and no control drawn later can take a press.
    if (activeId_ != 0 && (!activeSeen_ || up_)) activeId_ = 0;
    if (!held_) dragWindow_ = kNoWindow;
    // A press that did not land on the focused field takes its focus away; focusPressed_ records
    // that one did.
    if (focusId_ != 0 && (!focusSeen_ || (down_ && !focusPressed_))) focusId_ = 0;
    blockers_.swap(nextBlockers_);
    // Navigation keeps to the topmost layer that drew buttons.
    size_t top = 0;
    // zOrder_ runs back to front, so the last match is the topmost window with buttons. If no
    // window has any, top stays 0, the base layer.
    for (int id : zOrder_) {
        const size_t i = FindLayer(id);
        if (!layers_[i].drawn) continue;
        for (const NavButton& b : nextNavButtons_)
            if (b.layer == i) top = i;
    }
    navButtons_.clear();
    for (const NavButton& b : nextNavButtons_)
        if (b.layer == top) navButtons_.push_back(b);
    // The signature covers the navigable buttons of every layer, so a changed caption, order or
    // number of buttons resets the focus. Zero matches no button, as NextId never returns it.
    if (nextNavSignature_ != navSignature_) navFocus_ = 0;
    navSignature_ = nextNavSignature_;
}

// The pointers lead into the layers' own storage, so use them before the next pass overwrites or
// grows it. Records past count are leftovers from earlier passes and are skipped.
void GuiContext::AppendRecords(std::vector<const DrawRecord*>& order) const {
    auto add = [&](const Layer& l) {
        for (size_t i = 0; i < l.count; ++i) order.push_back(&l.records[i]);
    };
    add(layers_[0]);
    for (int id : zOrder_) {
        const Layer& l = layers_[FindLayer(id)];
        if (l.drawn) add(l);
    }
}

// Expects pixels from the top-left, not units, because Emit stores the blockers in pixels. During
// a held press or a drag the answer is true wherever the point lies.
bool GuiContext::PointerOver(Vec2 p) const {
    if (activeId_ != 0 || dragWindow_ != kNoWindow) return true;
    for (const Rect& r : blockers_)
        if (r.Contains(p)) return true;
    return false;
}

size_t GuiContext::FindLayer(int windowId) const {
    for (size_t i = 1; i < layers_.size(); ++i)
        if (layers_[i].windowId == windowId) return i;
    return 0;
}

// Layers are added but not removed, so a window keeps its index, and with it its control ids, even
// when it skips passes. Adding one may move layers_, so do not hold a Layer reference across this
// call.
size_t GuiContext::LayerOf(int windowId) {
    if (size_t i = FindLayer(windowId)) return i;
    layers_.emplace_back();
    layers_.back().windowId = windowId;
    zOrder_.push_back(windowId);  // a new window opens on top
    return layers_.size() - 1;
}

// Changes only the drawing order, not the layer's index, so a press in progress keeps its control
// id.
void GuiContext::BringToFront(int windowId) {
    auto it = std::find(zOrder_.begin(), zOrder_.end(), windowId);
    if (it != zOrder_.end() && it + 1 != zOrder_.end()) {
        zOrder_.erase(it);
        zOrder_.push_back(windowId);
    }
}

// ---- Helpers --------------------------------------------------------------------------------

uint32_t GuiContext::NextId() {
    Layer& l = layers_[current_];
    // The layer number plus one sits above bit 20 and the control's count below it: the base
    // layer's first control is (1 << 20) | 1 = 1048577. The plus one keeps ids away from 0, which
    // means none. A layer must stay under 1 << 20 controls in a pass.
    return (uint32_t(current_ + 1) << 20) | ++l.nextControl;
}

// Takes absolute units. A control must also be hit inside its window's rectangle, since the part
// outside is clipped from view.
bool GuiContext::Hot(const Rect& abs) const {
    if (current_ != hoverLayer_ || !abs.Contains(pos_)) return false;
    return !inWindow_ || windowRect_.Contains(pos_);
}

// A direct style wins over a name, and a name over the standard style. The result may belong to
// the skin or the caller, and records keep its address.
const GuiStyle& GuiContext::Resolve(const gui::StyleArg& arg, const GuiStyle& standard) const {
    if (arg.style) return *arg.style;
    if (arg.name.empty()) return standard;
    if (const GuiStyle* s = skin_->Find(arg.name)) return *s;
    ui_.ReportMissingStyle(*skin_, arg.name);
    return standard;
}

// Takes the next record of the current layer, converts the rectangle from local units to pixels
// and fills in what all kinds share. The returned reference holds only until the next Emit on that
// layer, which may grow the vector.
DrawRecord& GuiContext::Emit(DrawKind kind, const Rect& local, const GuiStyle& style, std::string_view styleName) {
    Layer& l = layers_[current_];
    if (l.count == l.records.size()) l.records.emplace_back();
    DrawRecord& r = l.records[l.count++];
    r.Reset(kind);
    r.rect = Px(Abs(local));
    r.scale = scale_;
    r.disabled = !enabled_;
    // The name asked for is kept even when the skin lacks it, while style then points to the
    // standard one.
    r.styleName.assign(styleName.empty() ? std::string_view(style.styleName) : styleName);
    r.style = &style;
    r.font = style.font ? std::string_view(style.font->name)
             : skin_->font ? std::string_view(skin_->font->name)
                           : std::string_view();
    // A style size of 0 or less falls back to the skin's. Size 13 at scale 1.5 is 19.5, drawn at
    // 20 pixels; the minimum is 1.
    r.fontSize = std::max(1, int(std::lround(float(style.fontSize > 0 ? style.fontSize : skin_->fontSize) * scale_)));
    r.alignment = style.alignment;
    r.wordWrap = style.wordWrap;
    r.window = inWindow_ ? windowId_ : -1;
    r.clipped = inWindow_;
    r.clip = inWindow_ ? Px(windowRect_) : Rect{};
    // Labels and textures are left out, so a press on them alone still reaches the world. Inside a
    // window only the visible part blocks.
    if (kind == DrawKind::Box || kind == DrawKind::Button || kind == DrawKind::TextField || kind == DrawKind::Window)
        nextBlockers_.push_back(inWindow_ ? Intersect(r.rect, r.clip) : r.rect);
    return r;
}

// ---- Controls -------------------------------------------------------------------------------

void GuiContext::Box(const Rect& rect, std::string_view text, const Asset* texture, const gui::StyleArg& style) {
    DrawRecord& r = Emit(DrawKind::Box, rect, Resolve(style, skin_->box()), style.name);
    r.caption.assign(text);
    if (texture) r.texture = texture->name;
}

void GuiContext::Label(const Rect& rect, std::string_view text, const Asset* texture, const gui::StyleArg& style) {
    DrawRecord& r = Emit(DrawKind::Label, rect, Resolve(style, skin_->label()), style.name);
    r.caption.assign(text);
    if (texture) r.texture = texture->name;
}

bool GuiContext::Button(const Rect& rect, std::string_view text, const Asset* texture, const gui::StyleArg& style) {
    const uint32_t id = NextId();
    const Rect abs = Abs(rect);
    const bool over = Hot(abs);
    // CanActivate needs activeId_ to be 0, so where buttons overlap, the one drawn first takes the
    // press. A press and release within one pass still fires, since the release is tested just
    // below.
    if (down_ && over && CanActivate()) activeId_ = id;
    bool fired = false;
    if (activeId_ == id) {
        activeSeen_ = true;
        if (up_) fired = over && !cancelled_;
    }
    const size_t caption = std::hash<std::string_view>()(text);
    const bool focused = navShown_ && navFocus_ == id && navFocusCaption_ == caption;
    if (enabled_ && navigable_) {
        nextNavButtons_.push_back({current_, id, caption});
        // Multiplying by 31 makes the order of captions count, and the added 1 lets even a hash of
        // 0 change the signature.
        nextNavSignature_ = nextNavSignature_ * 31 + caption + 1;
        fired = fired || (focused && navSubmit_);
    }
    DrawRecord& r = Emit(DrawKind::Button, rect, Resolve(style, skin_->button()), style.name);
    r.caption.assign(text);
    if (texture) r.texture = texture->name;
    r.controlId = id;
    // activeId_ is not cleared until End, so the pass of the release has to be excluded here or
    // the button would still look pressed.
    r.state = activeId_ == id && !up_ ? ControlState::Active
              : over || focused       ? ControlState::Hover
                                      : ControlState::Normal;
    if (fired) ui_.Press();
    return fired;
}

// Edits the caller's string in place. The press sets the focus before the typed text is read, so
// characters arriving in that same pass already go in.
bool GuiContext::TextField(const Rect& rect, std::string& text, int maxLength, const gui::StyleArg& style) {
    const uint32_t id = NextId();
    const Rect abs = Abs(rect);
    const bool over = Hot(abs);
    if (down_ && over && CanActivate()) {
        activeId_ = id;
        focusId_ = id;
    }
    if (activeId_ == id) activeSeen_ = true;
    bool changed = false;
    if (focusId_ == id) {
        focusSeen_ = true;
        focusPressed_ = focusPressed_ || (down_ && over);
        std::string_view typed = input_.frameText();
        // Steps through the typed text one whole UTF-8 character at a time, so the length limit
        // cannot split one.
        for (size_t i = 0; i < typed.size();) {
            size_t n = 1;
            while (i + n < typed.size() && (static_cast<unsigned char>(typed[i + n]) & 0xC0) == 0x80) ++n;
            // Single bytes below 0x20, such as tab and newline, are not inserted; backspace and
            // escape are read as keys below.
            bool control = n == 1 && static_cast<unsigned char>(typed[i]) < 0x20;
            // The limit counts characters, not bytes: with maxLength 3, "né" still has room for
            // one. Text that is already longer is not cut.
            if (!control && (maxLength < 0 || CodePoints(text) < size_t(maxLength))) {
                text.append(typed.substr(i, n));
                changed = true;
            }
            i += n;
        }
        // Runs after the typed text, so a backspace in the same pass removes the newest character.
        if (input_.RawKeyDown(KeyFromName("backspace")) && !text.empty()) {
            PopCodePoint(text);
            changed = true;
        }
        if (input_.RawKeyDown(KeyFromName("escape"))) focusId_ = 0;
    }
    DrawRecord& r = Emit(DrawKind::TextField, rect, Resolve(style, skin_->textField()), style.name);
    r.caption.assign(text);
    r.controlId = id;
    r.state = focusId_ == id ? ControlState::Focused : over ? ControlState::Hover : ControlState::Normal;
    if (changed) ui_.Press();
    return changed;
}

// Emit needs a style, so the label's is passed and then removed from the record, leaving a plain
// texture.
void GuiContext::DrawTexture(const Rect& rect, const Asset* texture, Color tint) {
    if (!texture) return;
    DrawRecord& r = Emit(DrawKind::Texture, rect, skin_->label(), {});
    r.styleName.clear();
    r.style = nullptr;
    r.texture = texture->name;
    r.color = tint;
}

Rect GuiContext::Window(int id, const Rect& rectIn, gui::WindowFunction content, std::string_view title,
                        const gui::StyleArg& style) {
    if (inWindow_) {
        world_.log.Warning("Windows do not nest: window " + std::to_string(id) + " is not drawn");
        return rectIn;
    }
    Rect rect = rectIn;
    const size_t layer = LayerOf(id);
    // The window follows the pointer at the offset where it was grabbed: pressed at (120, 60) with
    // its corner at (100, 50), grab_ is (20, 10), and a pointer at (150, 80) puts the corner at
    // (130, 70). The position starts from rectIn on each call, so the caller must pass back the
    // returned rectangle to keep the move.
    if (dragWindow_ == id && held_) {
        rect.x = pos_.x - grab_.x;
        rect.y = pos_.y - grab_.y;
    }
    if (down_ && hoverLayer_ == layer && rect.Contains(pos_)) BringToFront(id);

    const size_t savedLayer = current_;
    current_ = layer;
    layers_[layer].drawn = true;
    inWindow_ = true;
    windowId_ = id;
    windowRect_ = rect;
    origin_ = {0, 0};
    // Not always 0: a second call with the same id in one pass appends to the same layer.
    const size_t frameIndex = layers_[layer].count;
    {
        // The reference ends with this block because the content's own records may grow the
        // vector; the frame is reached by index afterwards. It is drawn with the origin at zero,
        // as rect is already absolute.
        DrawRecord& r = Emit(DrawKind::Window, rect, Resolve(style, skin_->window()), style.name);
        r.caption.assign(title);
        r.clipped = false;
    }
    origin_ = {rect.x, rect.y};
    content(id);
    rect.width = windowRect_.width;
    rect.height = windowRect_.height;

    // The content may have resized the window: its frame and the clip of its controls follow.
    Layer& l = layers_[layer];
    l.records[frameIndex].rect = Px(rect);
    // The controls were emitted with the clip known at that moment, so a size set late in the
    // content has to be applied to the earlier ones as well.
    for (size_t i = frameIndex + 1; i < l.count; ++i) l.records[i].clip = Px(rect);
    l.rect = rect;
    inWindow_ = false;
    windowId_ = kNoWindow;
    current_ = savedLayer;
    origin_ = {0, 0};
    return rect;
}

// CanActivate refuses the drag when a control has already taken the press, which is why the
// controls have to be drawn first.
void GuiContext::DragWindow(const Rect* area) {
    if (!inWindow_) return;
    Rect abs = area ? Abs(*area) : windowRect_;
    if (down_ && CanActivate() && Hot(abs)) {
        dragWindow_ = windowId_;
        grab_ = pos_ - Vec2(windowRect_.x, windowRect_.y);
    }
}

// Takes effect at once for the hit tests and clips of later controls; Window copies the size back
// when the content returns.
void GuiContext::SetWindowSize(float w, float h) {
    if (!inWindow_) return;
    windowRect_.width = w;
    windowRect_.height = h;
}

// Only the pointer is kept, so the skin must outlive its use in the pass and the records drawn
// with it. Begin goes back to the default.
void GuiContext::SetSkin(const GuiSkin* skin) { skin_ = skin ? skin : &ui_.defaultSkin(); }
const GuiSkin& GuiContext::skin() const { return skin_ ? *skin_ : ui_.defaultSkin(); }

Vec2 GuiContext::CalcSize(std::string_view text, const gui::StyleArg& arg) const {
    const GuiSkin& sk = skin();
    // Same order as Resolve, but an unknown name falls back to the label style without being
    // reported.
    const GuiStyle* style = arg.style ? arg.style : arg.name.empty() ? &sk.label() : sk.Find(arg.name);
    if (!style) style = &sk.label();
    const Font* font = style->font ? style->font.get() : sk.font.get();
    // Measured at the pixel size drawn, so the fonts' own metric decides.
    const float pixels = float(style->fontSize > 0 ? style->fontSize : sk.fontSize) * scale_;
    // Measures at the rounded pixel size Emit uses, then converts back to units; padding is
    // already in units and is added unscaled.
    Vec2 size = ui_.MeasureText(text, font, std::max(1, int(std::lround(pixels)))) / scale_;
    return size + Vec2(float(style->padding.left + style->padding.right), float(style->padding.top + style->padding.bottom));
}

// ---- Free functions -------------------------------------------------------------------------

namespace gui {

// Without a running pass these wrappers draw nothing, and Window returns its rectangle without
// calling the content.
void Box(const Rect& r, std::string_view text, StyleArg style) {
    if (GuiContext::active) GuiContext::active->Box(r, text, nullptr, style);
}
void Box(const Rect& r, const Asset* texture, StyleArg style) {
    if (GuiContext::active) GuiContext::active->Box(r, {}, texture, style);
}
void Label(const Rect& r, std::string_view text, StyleArg style) {
    if (GuiContext::active) GuiContext::active->Label(r, text, nullptr, style);
}
void Label(const Rect& r, const Asset* texture, StyleArg style) {
    if (GuiContext::active) GuiContext::active->Label(r, {}, texture, style);
}
bool Button(const Rect& r, std::string_view text, StyleArg style) {
    return GuiContext::active && GuiContext::active->Button(r, text, nullptr, style);
}
bool Button(const Rect& r, const Asset* texture, StyleArg style) {
    return GuiContext::active && GuiContext::active->Button(r, {}, texture, style);
}
bool TextField(const Rect& r, std::string& text, int maxLength, StyleArg style) {
    return GuiContext::active && GuiContext::active->TextField(r, text, maxLength, style);
}
void DrawTexture(const Rect& r, const Asset* texture, Color tint) {
    if (GuiContext::active) GuiContext::active->DrawTexture(r, texture, tint);
}
Rect Window(int id, const Rect& rect, WindowFunction content, std::string_view title, StyleArg style) {
    return GuiContext::active ? GuiContext::active->Window(id, rect, content, title, style) : rect;
}
void DragWindow() {
    if (GuiContext::active) GuiContext::active->DragWindow(nullptr);
}
void DragWindow(const Rect& area) {
    if (GuiContext::active) GuiContext::active->DragWindow(&area);
}
void SetWindowSize(float width, float height) {
    if (GuiContext::active) GuiContext::active->SetWindowSize(width, height);
}
void SetSkin(const GuiSkin* skin) {
    if (GuiContext::active) GuiContext::active->SetSkin(skin);
}
void SetEnabled(bool on) {
    if (GuiContext::active) GuiContext::active->SetEnabled(on);
}
void Navigable(bool on) {
    if (GuiContext::active) GuiContext::active->SetNavigable(on);
}
// Reports true outside a pass, where nothing has been switched off.
bool enabled() { return !GuiContext::active || GuiContext::active->enabled(); }
const GuiSkin& skin() {
    if (GuiContext::active) return GuiContext::active->skin();
    return World::Current().Get<Interface>().defaultSkin();
}
Vec2 CalcSize(std::string_view text, StyleArg style) {
    if (GuiContext::active) return GuiContext::active->CalcSize(text, style);
    return World::Current().Get<Interface>().gui().CalcSize(text, style);
}

float ScaleFor(int screenWidth, int screenHeight) {
    constexpr float kHeight = 720, kMinWidth = 1080;
    if (screenWidth <= 0 || screenHeight <= 0) return 1;
    // The tighter side decides. 1920x1080 gives min(1.5, 1.78) = 1.5, so 1280x720 units; 1080x1920
    // gives min(2.67, 1) = 1, so 1080x1920 units.
    return std::min(float(screenHeight) / kHeight, float(screenWidth) / kMinWidth);
}

float Scale() {
    // Within a pass the scale fixed by Begin is used, so layout and drawing agree even if the
    // screen's values change meanwhile.
    if (GuiContext::active) return GuiContext::active->scale();
    const World* w = World::CurrentOrNull();
    return w ? ScaleFor(w->screen.width, w->screen.height) * w->screen.interfaceScale : 1;
}

Vec2 ScreenSize() {
    const World* w = World::CurrentOrNull();
    // With no world there is no screen, so the size is zero; callers that divide by it must allow
    // for that.
    if (!w) return {0, 0};
    return Vec2(float(w->screen.width), float(w->screen.height)) / Scale();
}

Vec2 FromScreenPoint(Vec2 p) {
    const World* w = World::CurrentOrNull();
    const float height = w ? float(w->screen.height) : 0;
    return Vec2(p.x, height - p.y) / Scale();
}

bool IsLostWindow(const Rect& rect) {
    const Vec2 screen = ScreenSize();
    // Only the corner is tested, not the window's size: on a 1280x720 unit screen the limits are x
    // at 1250 and y at 690.
    return rect.x >= screen.x - 30 || rect.y >= screen.y - 30 || rect.x <= -70 || rect.y <= -70;
}

}  // namespace gui
}  // namespace eng
