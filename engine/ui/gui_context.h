#pragma once
// State of the immediate-mode interface between and during interface passes.
// Internal to engine/ui: components use gui.h, renderers and tests the DrawList.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/gui.h"

namespace eng {

class World;
class Input;
class Interface;

class GuiContext {
public:
    GuiContext(World& world, Input& input, Interface& ui);

    void Begin();  // the interface pass starts: reads the pointer
    void End();    // it ends: drops vanished controls and windows
    void AppendRecords(std::vector<const DrawRecord*>& order) const;  // base layer, then windows back to front
    // Over a control, box or window drawn last pass, or a press on one is held.
    bool PointerOver(Vec2 topLeftPoint) const;
    bool hasKeyboardFocus() const { return focusId_ != 0; }

    static GuiContext* active;  // during the pass
    float scale() const { return scale_; }

    // ---- gui.h ----
    void Box(const Rect& r, std::string_view text, const Asset* texture, const gui::StyleArg& style);
    void Label(const Rect& r, std::string_view text, const Asset* texture, const gui::StyleArg& style);
    bool Button(const Rect& r, std::string_view text, const Asset* texture, const gui::StyleArg& style);
    bool TextField(const Rect& r, std::string& text, int maxLength, const gui::StyleArg& style);
    void DrawTexture(const Rect& r, const Asset* texture, Color tint);
    Rect Window(int id, const Rect& rect, gui::WindowFunction content, std::string_view title, const gui::StyleArg& style);
    void DragWindow(const Rect* area);
    void SetWindowSize(float w, float h);
    void SetSkin(const GuiSkin* skin);
    const GuiSkin& skin() const;
    void SetEnabled(bool on) { enabled_ = on; }
    void SetNavigable(bool on) { navigable_ = on; }
    bool enabled() const { return enabled_; }
    Vec2 CalcSize(std::string_view text, const gui::StyleArg& style) const;

private:
    struct Layer {
        int windowId = -1;  // -1: the base layer
        std::vector<DrawRecord> records;
        size_t count = 0;
        uint32_t nextControl = 0;
        Rect rect;           // window rectangle as last drawn
        bool drawn = false;  // drawn in the current (or last finished) pass
    };
    DrawRecord& Emit(DrawKind kind, const Rect& local, const GuiStyle& style, std::string_view styleName);
    const GuiStyle& Resolve(const gui::StyleArg& arg, const GuiStyle& standard) const;
    uint32_t NextId();
    Rect Abs(const Rect& local) const { return {local.x + origin_.x, local.y + origin_.y, local.width, local.height}; }
    Rect Px(const Rect& u) const { return {u.x * scale_, u.y * scale_, u.width * scale_, u.height * scale_}; }
    bool Hot(const Rect& abs) const;
    bool CanActivate() const { return enabled_ && activeId_ == 0 && dragWindow_ == kNoWindow; }
    size_t FindLayer(int windowId) const;  // 0 when it has none
    size_t LayerOf(int windowId);          // made on first use
    void BringToFront(int windowId);

    static constexpr int kNoWindow = -1000000;

    World& world_;
    Input& input_;
    Interface& ui_;
    std::vector<Layer> layers_;  // [0] is the base layer
    std::vector<int> zOrder_;    // window ids, back to front
    const GuiSkin* skin_ = nullptr;
    bool enabled_ = true;

    float scale_ = 1;  // pixels per unit, fixed for a pass
    // Pointer of this pass, units from the top-left.
    Vec2 pos_{0, 0};
    bool down_ = false, up_ = false, held_ = false, cancelled_ = false;
    size_t hoverLayer_ = 0;

    size_t current_ = 0;   // layer being drawn
    Vec2 origin_{0, 0};    // corner of the window being drawn
    bool inWindow_ = false;
    Rect windowRect_;
    int windowId_ = kNoWindow;

    uint32_t activeId_ = 0;  // control pressed and not yet released
    bool activeSeen_ = false;
    uint32_t focusId_ = 0;   // focused text field
    bool focusSeen_ = false, focusPressed_ = false;
    int dragWindow_ = kNoWindow;
    Vec2 grab_{0, 0};
    std::vector<Rect> blockers_, nextBlockers_;  // pixel rectangles that keep the pointer from the world

    // Gamepad navigation: the d-pad (or the left stick) moves a focus over the buttons of the
    // topmost layer drawn last pass, "Submit" presses the focused one. The focus shows only
    // while the gamepad is the device in use.
    void ReadNavigation();
    struct NavButton {
        size_t layer;
        uint32_t id;
        size_t caption;  // hash: ids repeat from menu to menu, so the caption confirms the focus
    };
    std::vector<NavButton> navButtons_, nextNavButtons_;
    size_t navSignature_ = 0, nextNavSignature_ = 0;  // the captions of the menu: another menu moves the focus
    uint32_t navFocus_ = 0;
    size_t navFocusCaption_ = 0;
    bool navShown_ = false, navSubmit_ = false;
    bool stickHeld_ = false;
    bool navigable_ = false;  // the buttons drawn now belong to a menu  // the left stick is pushed past half way (one step per push)
};

}  // namespace eng
