/*
 * Draws the scene, then the interface and the overlay on top at full size. Below full scale the
 * scene goes to a smaller offscreen target first and is stretched onto the caller's framebuffer.
 */
#include "engine/platform/gl_frame.h"

#include <epoxy/gl.h>
#include <imgui.h>

#include <algorithm>

#include "engine/core/world.h"
#include "engine/platform/devtools.h"
#include "engine/platform/gl_imgui.h"
#include "engine/platform/gl_interface.h"
#include "engine/ui/interface.h"

namespace eng {

// Members are built in declaration order, which must keep the renderer before imgui_ and both
// before interface_.
GlFrame::GlFrame(World& world, float uiScale)
    : world_(world),
      renderer_(std::make_unique<GlRenderer>(world)),
      imgui_(std::make_unique<GlImGui>(*renderer_, DefaultFontFile(), uiScale)),
      interface_(std::make_unique<GlInterface>(world, *renderer_, *imgui_)),
      devtools_(std::make_unique<DevTools>(world)) {}

// Defined here because deleting the held objects needs their complete types.
GlFrame::~GlFrame() = default;

void GlFrame::SetRenderScale(float scale) { renderScale_ = std::clamp(scale, 0.5f, 1.0f); }

FrameStats GlFrame::Draw(int width, int height, float dt) {
    FrameStats stats;
    const int sw = std::max(1, int(float(width) * renderScale_)), sh = std::max(1, int(float(height) * renderScale_));
    if (sw < width || sh < height) {
        GLint target = 0;
        // Remembered before Bind replaces it, as the blit needs it.
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
        if (!scaled_ || scaled_->width() != sw || scaled_->height() != sh) scaled_ = std::make_unique<GlOffscreen>(sw, sh);
        scaled_->Bind();
        stats.scene = renderer_->Render(sw, sh);
        scaled_->BlitTo(uint32_t(target), width, height);
        glViewport(0, 0, width, height);
    } else {
        scaled_.reset();
        stats.scene = renderer_->Render(width, height);
    }
    imgui_->NewFrame(width, height, dt);
    if (auto* ui = world_.FindSystem<Interface>()) interface_->Draw(ui->drawList());
    // Gets the previous frame's counts, as this frame's interface draw calls are known only after
    // imgui_->Render().
    devtools_->Draw(last_, world_.FindSystem<FrameProfiler>());
    stats.interfaceDrawCalls = imgui_->Render();
    last_ = stats;
    return stats;
}

}  // namespace eng
