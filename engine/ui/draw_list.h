#pragma once
// The interface drawn this frame, as a renderer-agnostic list of records: the
// retained widgets of every canvas (by sorting order, then hierarchy order) and then
// the immediate-mode pass (its base layer, then its windows from back to front).
// The renderer draws the records in order; tests find controls in it by caption,
// style or texture name and click them.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/style.h"

namespace eng {

struct Screen;

enum class DrawKind : uint8_t {
    Box, Label, Button, TextField, Texture, Window,  // immediate mode
    Image, Text,                                    // retained widgets
};

enum class FillMethod { Horizontal, Vertical, Radial360 };
std::span<const EnumEntry<FillMethod>> EnumEntries(FillMethod);

struct DrawRecord {
    DrawKind kind = DrawKind::Box;
    ControlState state = ControlState::Normal;
    Rect rect;                 // pixels from the top-left of the screen
    std::string caption;       // label, button or field text, window title, widget text
    std::string styleName;     // the style asked for (immediate mode), even when the skin lacks it
    std::string_view texture;  // texture asset name drawn in rect; empty: none
    Rect uv{0, 0, 1, 1};       // part of the texture, 0 to 1 from its top-left
    const GuiStyle* style = nullptr;  // immediate mode: background, colours, alignment, padding
    Color color;               // texture tint; widget text colour
    std::string_view font;     // font asset name; empty: the default font
    int fontSize = 14;         // pixels
    float scale = 1;           // interface scale: the renderer scales the style's padding by it
    bool disabled = false;     // an immediate-mode control drawn while the interface was disabled
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wordWrap = false;
    // Radial fills (linear fills are already cut into rect and uv).
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1;
    int fillOrigin = 0;        // radial: 0 bottom, 1 right, 2 top, 3 left
    bool fillClockwise = true;
    int window = -1;           // id of the immediate-mode window holding it; -1: none
    uint32_t controlId = 0;    // stable id of an immediate-mode control; 0: none
    bool clipped = false;      // draw only inside clip
    Rect clip;

    // Back to the defaults, keeping the text storage (records are reused every frame).
    void Reset(DrawKind k);
    bool radial() const { return fillMethod == FillMethod::Radial360 && fillAmount < 1; }
    // The centre in pixels from the bottom-left: where a click or tap lands on it.
    Vec2 ScreenCenter(const Screen& screen) const;
};

class DrawList {
public:
    std::span<const DrawRecord* const> records() const { return order_; }
    size_t size() const { return order_.size(); }

    // The first record of this kind whose caption, style name or texture name matches.
    const DrawRecord* Find(DrawKind kind, std::string_view caption) const;
    const DrawRecord* FindByStyle(DrawKind kind, std::string_view styleName) const;
    const DrawRecord* FindByTexture(DrawKind kind, std::string_view textureName) const;
    const DrawRecord* FindButton(std::string_view caption) const { return Find(DrawKind::Button, caption); }

private:
    friend class Interface;
    std::vector<const DrawRecord*> order_;
};

}  // namespace eng
