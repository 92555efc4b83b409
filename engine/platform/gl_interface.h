#pragma once
// Draws the interface's draw list (immediate-mode controls and retained widgets)
// into Dear ImGui's background draw list, so the developer overlay stays on top.
#include <cstdint>
#include <string_view>

#include "engine/core/registry.h"

namespace eng {

class World;
class DrawList;
class GlImGui;
class GlRenderer;
struct DrawRecord;

class GlInterface {
public:
    GlInterface(World& world, GlRenderer& renderer, GlImGui& imgui)
        : world_(world), renderer_(renderer), imgui_(imgui) {}

    // Call between GlImGui::NewFrame and Render.
    void Draw(const DrawList& list);

private:
    void DrawRecordItem(const DrawRecord& r);
    // The GL name of a texture asset; 0 when there is none of that name (said once in the log).
    uint32_t Texture(std::string_view name);

    World& world_;
    GlRenderer& renderer_;
    GlImGui& imgui_;
    StringMap<uint32_t> textures_;  // by name; 0 for names with no texture
};

}  // namespace eng
