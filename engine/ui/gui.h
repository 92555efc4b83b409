#pragma once
// The immediate-mode interface, called from components' OnGUI.
//
// Rectangles are interface units from the top-left of the screen; inside a window's
// content they are relative to the window's corner. A unit is `Scale()` pixels: the
// screen is 720 units high (and at least 1080 wide, narrower screens shrink further),
// so one layout fits phones and desktops alike; fonts scale with it. Lay out against
// `ScreenSize()`, never the screen's pixels. Controls react to the primary pointer
// (mouse or first finger): a button fires when the pointer is released inside the
// rectangle it was pressed in. Control ids come from the call order of a frame, so a
// pass that draws the same controls keeps them. A press on a control, box or window
// does not count as a press in the world (Interface::pointerOverInterface).
// Calls outside the interface pass do nothing (and return false / the rect given).
//
// Styles: each control takes a style, the name of a style of the current skin, or
// nothing for its standard one ("box", "label", "button", "textfield", "window").
// A name the skin lacks draws with the standard style and is logged once.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/assets.h"
#include "engine/core/math.h"
#include "engine/ui/style.h"

namespace eng {

// A callable passed down without being stored (window content).
template <class Sig>
class FunctionRef;
template <class R, class... A>
class FunctionRef<R(A...)> {
public:
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, FunctionRef>>>
    FunctionRef(F&& f)
        : obj_(const_cast<void*>(static_cast<const void*>(std::addressof(f)))),
          call_([](void* o, A... a) -> R { return (*static_cast<std::remove_reference_t<F>*>(o))(std::forward<A>(a)...); }) {}
    R operator()(A... a) const { return call_(obj_, std::forward<A>(a)...); }

private:
    void* obj_;
    R (*call_)(void*, A...);
};

namespace gui {

class StyleArg {
public:
    StyleArg() = default;
    StyleArg(const GuiStyle* s) : style(s) {}
    StyleArg(AssetRef<GuiStyle> s) : style(s.get()) {}
    StyleArg(const char* n) : name(n) {}
    StyleArg(std::string_view n) : name(n) {}
    StyleArg(const std::string& n) : name(n) {}
    const GuiStyle* style = nullptr;
    std::string_view name;
};

// Window content: called with the window's id.
using WindowFunction = FunctionRef<void(int)>;

void Box(const Rect& r, std::string_view text, StyleArg style = {});
void Box(const Rect& r, const Asset* texture, StyleArg style = {});
void Label(const Rect& r, std::string_view text, StyleArg style = {});
void Label(const Rect& r, const Asset* texture, StyleArg style = {});
// True in the frame the pointer is released over the button it was pressed on.
bool Button(const Rect& r, std::string_view text, StyleArg style = {});
// An image button; an image button drawn with a style named by its caption passes that name.
bool Button(const Rect& r, const Asset* texture, StyleArg style = {});
// A one-line field editing `text` while focused (pressed); at most maxLength characters
// (negative: no limit). True when the text changed this frame. While a field is focused
// the game does not see the keyboard.
bool TextField(const Rect& r, std::string& text, int maxLength = -1, StyleArg style = {});
// A texture stretched over the rectangle; null draws nothing.
void DrawTexture(const Rect& r, const Asset* texture, Color tint = {});

// A window: draws its frame and title, then its content with rectangles relative to
// its corner, and returns its rectangle after any drag (and any size the content set).
// A press inside it brings it to the front. Windows do not nest.
Rect Window(int id, const Rect& rect, WindowFunction content, std::string_view title, StyleArg style = {});
// Inside window content: a press in `area` (window coordinates) drags the window;
// without an area, the whole window. Call after the window's controls.
void DragWindow();
void DragWindow(const Rect& area);
// Inside window content: the window's new size, in the rectangle Window returns.
void SetWindowSize(float width, float height);

// Off: the controls drawn after it are shown dimmed and do not react (buttons never
// fire, fields do not take focus) until it is set on again; each component's pass
// starts with it on.
void SetEnabled(bool on);
bool enabled();

// The buttons this component draws after it form a menu a gamepad can walk: the d-pad
// or the left stick moves a highlight over the topmost such layer's buttons, "Submit"
// (the pad's A) presses the highlighted one. The highlight shows only while the gamepad
// is the device in use. Each component's pass starts without it; off, the buttons after
// it are left out (a card shown over a menu takes the focus alone).
void Navigable(bool on = true);

// The skin for the rest of this pass; null: the default skin (content/ui/skins/default.json).
void SetSkin(const GuiSkin* skin);
const GuiSkin& skin();

// The size of a text in a style: a fixed advance per font size unless the renderer
// supplies its metric (Interface::SetTextMeasure).
Vec2 CalcSize(std::string_view text, StyleArg style = {});

// Pixels per interface unit fitted to a screen of this size; Scale() is that times the
// player's interface scale (Screen::interfaceScale), and ScreenSize() the screen in its units.
float ScaleFor(int screenWidth, int screenHeight);
float Scale();
Vec2 ScreenSize();
// A screen point (pixels from the bottom-left: the pointer, WorldToScreenPoint) in units
// from the top-left.
Vec2 FromScreenPoint(Vec2 screenPoint);

// The rule for windows dragged off screen: true when the corner lies at x >= width - 30,
// y >= height - 30, x <= -70 or y <= -70 of the current screen (in units).
bool IsLostWindow(const Rect& rect);

}  // namespace gui
}  // namespace eng
