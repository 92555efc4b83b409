/*
 * Turns offsets written for the 720-unit design into rectangles on the current screen and draws
 * boxes, text lines and speakers with them. Measure must run before the rectangles are asked for,
 * as the size is 0 by 0 until then. The draw functions keep nothing between calls; ScaledStyle
 * keeps its last scaled copy.
 */
#include "game/core/talk_box.h"

#include <algorithm>
#include <cmath>

#include "engine/render/material.h"
#include "engine/ui/gui.h"

namespace game {

void TalkBox::Measure() {
    const eng::Vec2 screen = eng::gui::ScreenSize();
    width_ = screen.x;
    height_ = screen.y;
    // The scale does not fall below 1: a height of 600 stays at 1, a height of 900 gives 1.25.
    scale_ = std::max(1.0f, height_ / kDesignHeight);
}

eng::Rect TalkBox::Centred(float dx, float dy, float w, float h) const {
    // A half unit from an odd width is dropped: width 1281, dx -300 and scale 1 give 640 - 300 =
    // 340.
    return {std::floor(width_ / 2) + dx * scale_, height_ - dy * scale_, w * scale_, h * scale_};
}

eng::Rect TalkBox::FromLeft(float x, float dy, float w, float h) const {
    return {x * scale_, height_ - dy * scale_, w * scale_, h * scale_};
}

const eng::GuiStyle* ScaledStyle::Get(const eng::GuiStyle* style, const TalkBox& box, int skinFontSize) {
    const float scale = box.scale();
    if (!style || scale == 1) return style;
    if (style != source_ || builtScale_ != scale) {
        source_ = style;
        builtScale_ = scale;
        scaled_ = *style;
        // A style without its own size takes the skin's before scaling: size 0 with skin size 16
        // at scale 1.25 gives 20.
        scaled_.fontSize = int(std::lround(float(style->fontSize > 0 ? style->fontSize : skinFontSize) * scale));
        scaled_.padding.left = int(std::lround(float(style->padding.left) * scale));
        scaled_.padding.top = int(std::lround(float(style->padding.top) * scale));
    }
    return &scaled_;
}

void DrawFrame(const eng::Rect& frame, const eng::Texture* window) {
    if (window)
        eng::gui::DrawTexture(frame, window);
    else
        eng::gui::Box(frame, "");
}

void DrawPageBox(const TalkBox& box, const eng::Rect& frame, const eng::Texture* window,
                 const std::string* const lines[4], float lineDx, float lineDy, const eng::GuiStyle* style) {
    namespace gui = eng::gui;
    constexpr float kLineStep = 30;
    DrawFrame(frame, window);
    // Heights count up from the bottom, so subtracting goes down: lineDy 100 puts the lines at
    // 100, 70, 40 and 10. All four pointers are dereferenced and must not be null.
    for (int k = 0; k < 4; ++k)
        gui::Label(box.Centred(lineDx, lineDy - kLineStep * float(k), 500, 200), *lines[k], style);
}

void DrawSpeaker(const TalkBox& box, float boxY, const eng::Texture* portrait, const std::string& name,
                 float nameWidth, const eng::GuiStyle* style) {
    constexpr float kPortrait = 150;
    if (portrait) eng::gui::DrawTexture(box.Centred(-308 - kPortrait - 8, boxY - 35, kPortrait, kPortrait), portrait);
    if (!name.empty()) eng::gui::Label(box.Centred(-300, boxY + 34, nameWidth, 34), name, style);
}

}  // namespace game
