#pragma once
// One presented frame on GL: the world's cameras, then the interface draw list,
// then the developer overlay when it is shown. Also the offscreen target that
// screenshots and screenshot tests render into.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/gl_renderer.h"

namespace eng {

class World;
class GlImGui;
class GlInterface;
class DevTools;
class GlOffscreen;

struct FrameStats {
    RenderStats scene;
    int interfaceDrawCalls = 0;
    int drawCalls() const { return scene.drawCalls + interfaceDrawCalls; }
};

class GlFrame {
public:
    // Needs a current GL context; throws std::runtime_error when a shader fails.
    // `uiScale` enlarges the interface font on dense screens.
    GlFrame(World& world, float uiScale);
    ~GlFrame();

    // Draws into the bound framebuffer of width x height pixels.
    FrameStats Draw(int width, int height, float dt);
    // The 3D scene drawn at this fraction of the target's size (0.5 to 1) and stretched to
    // it; the interface stays sharp at the full size.
    void SetRenderScale(float scale);

    GlRenderer& renderer() { return *renderer_; }
    GlImGui& imgui() { return *imgui_; }
    DevTools& devtools() { return *devtools_; }

private:
    World& world_;
    std::unique_ptr<GlRenderer> renderer_;
    std::unique_ptr<GlImGui> imgui_;
    std::unique_ptr<GlInterface> interface_;
    std::unique_ptr<DevTools> devtools_;
    std::unique_ptr<GlOffscreen> scaled_;  // the scene's smaller target, when scaled
    float renderScale_ = 1;
    FrameStats last_;
};

// An RGBA image, top row first.
struct RgbaImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    // Pixel at x from the left and y from the top.
    const uint8_t* At(int x, int y) const { return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
};

// A colour and depth framebuffer of its own size, for frames that never reach a window.
class GlOffscreen {
public:
    GlOffscreen(int width, int height);
    ~GlOffscreen();
    void Bind();
    void Finish();  // waits until the GPU has drawn everything sent so far
    // Stretches the colour onto framebuffer `target` of width x height, filtered.
    void BlitTo(uint32_t target, int width, int height) const;
    RgbaImage Read() const;
    int width() const { return width_; }
    int height() const { return height_; }

private:
    int width_, height_;
    uint32_t fbo_ = 0, color_ = 0, depth_ = 0;
};

// Writes the image as a PNG; false when the file cannot be written.
bool WritePng(const std::string& path, const RgbaImage& image);

}  // namespace eng
