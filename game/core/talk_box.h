#pragma once
// Layout of the talk boxes (dialogue pages, quest offers, error boxes) on any screen.
//
// Their places are written for a 720-unit-high screen: an offset from the screen's
// horizontal centre (or its left edge) and from its bottom. The interface's own scale
// (engine/ui/gui.h) fits them to any screen; only a screen narrower than 3 : 2, whose
// interface is more than 720 units high, scales the box further by height / 720.
#include <string>

#include "engine/core/math.h"
#include "engine/ui/style.h"

namespace eng {
class Texture;
}

namespace game {

class TalkBox {
public:
    static constexpr float kDesignHeight = 720;

    // Takes the screen of this interface pass (in units); cheap, call at the top of OnGUI.
    void Measure();
    float scale() const { return scale_; }
    // A rectangle `dx` right of the centre and `dy` above the bottom, w by h (design pixels).
    eng::Rect Centred(float dx, float dy, float w, float h) const;
    // A rectangle `x` right of the left edge and `dy` above the bottom.
    eng::Rect FromLeft(float x, float dy, float w, float h) const;

private:
    float width_ = 0, height_ = 0, scale_ = 1;
};

// A text style with its font and padding scaled to a talk box; the copy is rebuilt
// only when the style or the scale changes. One per style drawn.
class ScaledStyle {
public:
    // Null stays null; at scale 1 the style itself. `skinFontSize` stands in for a style
    // that takes the skin's size.
    const eng::GuiStyle* Get(const eng::GuiStyle* style, const TalkBox& box, int skinFontSize);

private:
    const eng::GuiStyle* source_ = nullptr;
    float builtScale_ = 0;
    eng::GuiStyle scaled_;
};

// A box's background: `window`, or a plain box when null.
void DrawFrame(const eng::Rect& frame, const eng::Texture* window);

// A page box: `window` (a plain box when null) at `frame`, and the four `lines` from
// `lineDy` above the bottom down, 30 design pixels apart, at `lineDx` from the centre.
void DrawPageBox(const TalkBox& box, const eng::Rect& frame, const eng::Texture* window,
                 const std::string* const lines[4], float lineDx, float lineDy, const eng::GuiStyle* style);

// The speaker beside a box whose frame is `boxY` above the bottom: the portrait (when
// not null) at its left, the name (when not empty) `nameWidth` wide over it.
void DrawSpeaker(const TalkBox& box, float boxY, const eng::Texture* portrait, const std::string& name,
                 float nameWidth, const eng::GuiStyle* style);

}  // namespace game
