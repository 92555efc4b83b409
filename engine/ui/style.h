#pragma once
// Interface assets: fonts, styles, skins and sprites.
//
// Data refers to them as "font:<name>", "skin:<name>", "style:<skin>/<style>" and
// "sprite:<name>". Files:
//   ui/fonts.json        { "DejaVuSans": { "file": "DejaVuSans.ttf" }, ... }
//                        file names in the system font folder (fonts-dejavu-core)
//   ui/skins/<name>.json { "font": "font:DejaVuSans", "fontSize": 16, "pressSound": "audio:sfx/click",
//                          "styles": { "button": { ...style... },
//                                      "talk": { "base": "button", "normal": { "background": "ui/talk" } } } }
//   ui/sprites.json      { "icons/potion": { "texture": "icons/items", "uv": [0, 0, 0.25, 0.25] }, ... }
// A style: { "base": another style of the skin to start from, "font", "fontSize" (0: the
// skin's), "alignment" (TextAnchor name), "padding": { "left", "right", "top", "bottom" },
// "wordWrap", and per state "normal", "hover", "active", "focused":
// { "background": texture name ("" for a flat fill), "backgroundColor", "textColor" } }.
// Every skin has the styles "box", "label", "button", "textfield" and "window"; those a
// file leaves out come from the built-in skin. Texture names are checked against the
// "texture" kind when the renderer has registered it. A sprite not listed in
// sprites.json is the whole texture of its name.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"

namespace eng {

class AudioClip;

class World;

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};
std::span<const EnumEntry<TextAnchor>> EnumEntries(TextAnchor);

struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;  // pixels
    static void Reflect(Reflector<RectOffset>& r);
};

class Font : public Asset {
public:
    static constexpr const char* kKind = "font";
    std::string file;  // in the system font folder
};

// The look of an immediate-mode control this frame.
enum class ControlState : uint8_t { Normal, Hover, Active, Focused };

struct GuiStyleState {
    std::string background;       // texture name; empty: a flat fill of backgroundColor
    Color backgroundColor{0, 0, 0, 0};  // with a background texture: its tint
    Color textColor{1, 1, 1, 1};
    static void Reflect(Reflector<GuiStyleState>& r);
};

class GuiStyle : public Asset {
public:
    static constexpr const char* kKind = "style";
    std::string styleName;  // its name in the skin ("button", "talk")
    AssetRef<Font> font;    // null: the skin's font
    int fontSize = 0;       // pixels; 0: the skin's size
    GuiStyleState normal, hover, active, focused;
    TextAnchor alignment = TextAnchor::UpperLeft;
    RectOffset padding;
    bool wordWrap = false;

    const GuiStyleState& State(ControlState s) const;
    static void Reflect(Reflector<GuiStyle>& r);
};

class GuiSkin : public Asset {
public:
    static constexpr const char* kKind = "skin";
    AssetRef<Font> font;
    int fontSize = 14;
    // The default skin's is the whole interface's one voice for a press or a typed letter
    // (Interface::Press); none: silent.
    AssetRef<AudioClip> pressSound;
    std::vector<GuiStyle> styles;  // the standard five first, in the order below

    const GuiStyle* Find(std::string_view styleName) const;  // null when the skin has none
    const GuiStyle& box() const { return styles[0]; }
    const GuiStyle& label() const { return styles[1]; }
    const GuiStyle& button() const { return styles[2]; }
    const GuiStyle& textField() const { return styles[3]; }
    const GuiStyle& window() const { return styles[4]; }

    // The skin used when content has none: plain dark boxes and white text.
    static GuiSkin BuiltIn();
};

class Sprite : public Asset {
public:
    static constexpr const char* kKind = "sprite";
    std::string texture;      // texture asset name
    Rect uv{0, 0, 1, 1};      // part of the texture, 0 to 1 from its top-left
};

// Registers the four kinds with the world's assets.
void RegisterUiAssetKinds(World& world);

}  // namespace eng
