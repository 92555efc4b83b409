/*
 * Resets draw records for reuse, computes the screen point at a record's centre, and searches the
 * frame's list by caption, style name or texture name. The searches walk the list in drawing order
 * and compare whole strings, so of two matching records the one drawn first is returned, and null
 * if there is none.
 */
#include "engine/ui/draw_list.h"

#include <algorithm>

#include "engine/core/screen.h"

namespace eng {

// The table is static because the returned span only points at it.
std::span<const EnumEntry<FillMethod>> EnumEntries(FillMethod) {
    static const EnumEntry<FillMethod> kEntries[] = {
        {"Horizontal", FillMethod::Horizontal}, {"Vertical", FillMethod::Vertical}, {"Radial360", FillMethod::Radial360}};
    return kEntries;
}

// A reused record still holds its last values, so a field added to the struct needs a line here
// too.
void DrawRecord::Reset(DrawKind k) {
    kind = k;
    state = ControlState::Normal;
    rect = {};
    scale = 1;
    disabled = false;
    caption.clear();
    styleName.clear();
    texture = {};
    uv = {0, 0, 1, 1};
    style = nullptr;
    color = {1, 1, 1, 1};
    font = {};
    fontSize = 14;
    alignment = TextAnchor::UpperLeft;
    wordWrap = false;
    fillMethod = FillMethod::Horizontal;
    fillAmount = 1;
    fillOrigin = 0;
    fillClockwise = true;
    window = -1;
    controlId = 0;
    clipped = false;
    clip = {};
}

Vec2 DrawRecord::ScreenCenter(const Screen& screen) const {
    Rect r = rect;
    if (clipped) {  // the visible part of a clipped control
        float x0 = std::max(r.x, clip.x), y0 = std::max(r.y, clip.y);
        float x1 = std::min(r.x + r.width, clip.x + clip.width), y1 = std::min(r.y + r.height, clip.y + clip.height);
        // Without an overlap the whole rect is kept, so the width and height stay positive for a
        // normal rect.
        if (x1 > x0 && y1 > y0) r = {x0, y0, x1 - x0, y1 - y0};
    }
    // rect measures y downwards, the result upwards: on a screen 600 high, y 100 and height 40
    // give 600 - 120 = 480.
    return {r.x + r.width * 0.5f, float(screen.height) - (r.y + r.height * 0.5f)};
}

const DrawRecord* DrawList::Find(DrawKind kind, std::string_view caption) const {
    for (const DrawRecord* r : order_)
        if (r->kind == kind && r->caption == caption) return r;
    return nullptr;
}

const DrawRecord* DrawList::FindByStyle(DrawKind kind, std::string_view styleName) const {
    for (const DrawRecord* r : order_)
        if (r->kind == kind && r->styleName == styleName) return r;
    return nullptr;
}

const DrawRecord* DrawList::FindByTexture(DrawKind kind, std::string_view textureName) const {
    for (const DrawRecord* r : order_)
        if (r->kind == kind && r->texture == textureName) return r;
    return nullptr;
}

}  // namespace eng
