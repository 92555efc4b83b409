#pragma once
// Dear ImGui on the GL backend: a context with the interface font and a renderer of
// its draw data through content/shaders/ui.*. Needs a current GL context.
#include <cstdint>
#include <memory>
#include <string>

struct ImDrawData;
struct ImFont;

namespace eng {

class GlRenderer;

class GlImGui {
public:
    // `fontFile` is a TrueType file; `scale` enlarges text and widgets on dense screens.
    GlImGui(GlRenderer& renderer, const std::string& fontFile, float scale);
    ~GlImGui();
    GlImGui(const GlImGui&) = delete;
    GlImGui& operator=(const GlImGui&) = delete;

    // Starts an ImGui frame of width x height pixels; dt in seconds.
    void NewFrame(int width, int height, float dt);
    // Ends the frame and draws it over the bound framebuffer. Returns its draw calls.
    int Render();
    // The font at `pixels` height (loaded sizes: 13, 16, 20, 28, 40 times the scale).
    ImFont* FontFor(float pixels) const;
    float scale() const { return scale_; }

private:
    int Draw(ImDrawData* data);
    GlRenderer& renderer_;
    void* context_ = nullptr;
    float scale_ = 1;
    uint32_t program_ = 0, fontTexture_ = 0, vao_ = 0, vbo_ = 0, ibo_ = 0;
    int uScreen_ = -1, uTexture_ = -1;
    ImFont* fonts_[5] = {};
};

// The interface font shipped with the system (fonts-dejavu-core).
std::string DefaultFontFile();

}  // namespace eng
