/*
 * Turns the records of a DrawList into commands on ImGui's background draw list, which GlImGui
 * later sends to GL. Each record passes through the same layers in order: its clip, the style
 * background, an image or pie, then the caption, so later layers cover earlier ones. Texture names
 * become GL names through a cache that lasts as long as the object. GlImGui's context must be
 * current with a frame open, because the draw list belongs to that frame.
 */
#include "engine/platform/gl_interface.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/core/world.h"
#include "engine/platform/gl_imgui.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/material.h"
#include "engine/ui/draw_list.h"

namespace eng {

namespace {

ImU32 ToImColor(const Color& c) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a));
}

// Packs a GL name the way GlImGui::Draw unpacks it; the two casts must agree.
ImTextureID Tex(uint32_t id) {
    return reinterpret_cast<ImTextureID>(uintptr_t(id));
}

// Column and row of an anchor: 0 left/upper, 1 centre/middle, 2 right/lower.
int Column(TextAnchor a) {
    // Relies on TextAnchor counting row by row in threes from the upper left: value 5 gives column
    // 2 and row 1, the middle right.
    return int(a) % 3;
}
int Row(TextAnchor a) {
    return int(a) / 3;
}

}  // namespace

// Looks a name up in the assets once and remembers the result, misses included, so a missing
// texture costs one search and not one per frame. A texture that appears under that name later is
// not picked up.
uint32_t GlInterface::Texture(std::string_view name) {
    auto it = textures_.find(name);
    if (it != textures_.end()) return it->second;
    const auto* t = world_.assets().TryGet<eng::Texture>(name);
    uint32_t id = t ? renderer_.TextureId(*t) : 0;
    textures_.emplace(std::string(name), id);
    return id;
}

void GlInterface::Draw(const DrawList& list) {
    for (const DrawRecord* r : list.records()) DrawRecordItem(*r);
}

void GlInterface::DrawRecordItem(const DrawRecord& r) {
    ImDrawList* dl = ImGui::GetBackgroundDrawList();
    // A disabled control is drawn at half strength.
    const float alpha = r.disabled ? 0.45f : 1.0f;
    // Scales the alpha a colour already has, so translucent colours fade in proportion: 0.8
    // becomes 0.36 on a disabled control.
    auto Col = [alpha](Color c) {
        c.a *= alpha;
        return ToImColor(c);
    };
    // The clip is intersected with the one in force. It is popped at the end of the function, so
    // no path in between may return early.
    if (r.clipped)
        dl->PushClipRect(ImVec2(r.clip.x, r.clip.y), ImVec2(r.clip.x + r.clip.width, r.clip.y + r.clip.height), true);
    ImVec2 a(r.rect.x, r.rect.y), b(r.rect.x + r.rect.width, r.rect.y + r.rect.height);
    ImVec2 uv0(r.uv.x, r.uv.y), uv1(r.uv.x + r.uv.width, r.uv.y + r.uv.height);

    // The immediate-mode style's background for this state.
    const GuiStyleState* look = r.style ? &r.style->State(r.state) : nullptr;
    if (look && r.kind != DrawKind::Texture && r.kind != DrawKind::Image && r.kind != DrawKind::Text) {
        // A named background wins over the plain fill, even when its texture is missing and
        // nothing is drawn. A background colour with zero alpha counts as unset and leaves the
        // texture untinted.
        if (!look->background.empty()) {
            if (uint32_t id = Texture(look->background))
                dl->AddImage(Tex(id), a, b, ImVec2(0, 0), ImVec2(1, 1),
                             Col(look->backgroundColor.a > 0 ? look->backgroundColor : Color{1, 1, 1, 1}));
        } else if (look->backgroundColor.a > 0) {
            dl->AddRectFilled(a, b, Col(look->backgroundColor), 3.0f);
        }
    }

    // An Image record enters this branch even without a texture, because it can still be drawn as
    // a solid fill. Buttons, boxes and labels enter only when they name one.
    bool image =
        r.kind == DrawKind::Image || r.kind == DrawKind::Texture ||
        (!r.texture.empty() && (r.kind == DrawKind::Button || r.kind == DrawKind::Box || r.kind == DrawKind::Label));
    if (image) {
        uint32_t id = r.texture.empty() ? 0 : Texture(r.texture);
        if (r.kind == DrawKind::Image && r.radial()) {
            // A pie of the image: a fan from the centre over fillAmount of a turn.
            ImVec2 c((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f);
            // Half the diagonal reaches the corners, so a full pie covers the whole rectangle: 60
            // by 80 gives radius 50. The clip below trims what sticks out.
            float radius = std::hypot(b.x - a.x, b.y - a.y) * 0.5f;
            // Screen angles (y grows downward): origin 0 bottom, 1 right, 2 top, 3 left; clockwise grows.
            float start = kPi * 0.5f - float(r.fillOrigin) * kPi * 0.5f;
            float sweep = 2 * kPi * r.fillAmount * (r.fillClockwise ? 1.0f : -1.0f);
            // A full turn takes 48 triangles and half a turn 24; at least 3 keep small slices from
            // looking angular.
            int steps = std::max(3, int(48 * r.fillAmount));
            dl->PushClipRect(a, b, true);
            auto uvOf = [&](ImVec2 p) {
                return ImVec2(uv0.x + (p.x - a.x) / (b.x - a.x) * (uv1.x - uv0.x),
                              uv0.y + (p.y - a.y) / (b.y - a.y) * (uv1.y - uv0.y));
            };
            for (int i = 0; i < steps; ++i) {
                float t0 = start + sweep * float(i) / float(steps), t1 = start + sweep * float(i + 1) / float(steps);
                ImVec2 p0(c.x + std::cos(t0) * radius, c.y + std::sin(t0) * radius);
                ImVec2 p1(c.x + std::cos(t1) * radius, c.y + std::sin(t1) * radius);
                // AddImageQuad wants four corners, so p1 is given twice and the second triangle
                // has no area.
                if (id)
                    dl->AddImageQuad(Tex(id), c, p0, p1, p1, uvOf(c), uvOf(p0), uvOf(p1), uvOf(p1), Col(r.color));
                else
                    dl->AddTriangleFilled(c, p0, p1, Col(r.color));
            }
            dl->PopClipRect();
        } else if (id) {
            dl->AddImage(Tex(id), a, b, uv0, uv1, Col(r.color));
        } else if (r.kind == DrawKind::Image) {
            dl->AddRectFilled(a, b, Col(r.color));
        }
    }

    if (!r.caption.empty() && r.kind != DrawKind::Texture && r.kind != DrawKind::Image) {
        float size = float(r.fontSize > 0 ? r.fontSize : 14);
        ImFont* font = imgui_.FontFor(size);
        RectOffset pad = r.style ? r.style->padding : RectOffset{};
        float left = a.x + float(pad.left) * r.scale, right = b.x - float(pad.right) * r.scale;
        float top = a.y + float(pad.top) * r.scale, bottom = b.y - float(pad.bottom) * r.scale;
        // ImGui reads a wrap width of 0 as no wrapping, so the minimum of 1 keeps wrapping on when
        // padding uses up the width.
        float wrap = r.wordWrap ? std::max(1.0f, right - left) : 0.0f;
        // Measured with the same font, size and wrap width that AddText gets below; otherwise the
        // alignment would not match the drawn text.
        ImVec2 ts = font->CalcTextSizeA(size, FLT_MAX, wrap, r.caption.data(), r.caption.data() + r.caption.size());
        // Window titles sit at the top, centred.
        TextAnchor anchor = r.kind == DrawKind::Window ? TextAnchor::UpperCenter : r.alignment;
        // Between left 10 and right 110, text 40 wide starts at 10, 40 or 70 for columns 0, 1 and
        // 2.
        float x = Column(anchor) == 0 ? left : Column(anchor) == 1 ? (left + right - ts.x) * 0.5f : right - ts.x;
        float y = Row(anchor) == 0 ? top : Row(anchor) == 1 ? (top + bottom - ts.y) * 0.5f : bottom - ts.y;
        Color text = r.kind == DrawKind::Text || !look ? r.color : look->textColor;
        dl->PushClipRect(a, b, true);
        // Whole pixel positions keep the glyph edges from blurring across two pixels.
        dl->AddText(font, size, ImVec2(std::floor(x), std::floor(y)), Col(text), r.caption.data(),
                    r.caption.data() + r.caption.size(), wrap);
        dl->PopClipRect();
    }
    if (r.clipped) dl->PopClipRect();
}

}  // namespace eng
