#include "engine/platform/gl_frame.h"

#include <imgui.h>

#include "engine/core/world.h"
#include "engine/platform/devtools.h"
#include "engine/platform/gl_imgui.h"
#include "engine/platform/gl_interface.h"
#include "engine/ui/interface.h"

namespace eng {

GlFrame::GlFrame(World& world, float uiScale)
    : world_(world),
      renderer_(std::make_unique<GlRenderer>(world)),
      imgui_(std::make_unique<GlImGui>(*renderer_, DefaultFontFile(), uiScale)),
      interface_(std::make_unique<GlInterface>(world, *renderer_, *imgui_)),
      devtools_(std::make_unique<DevTools>(world)) {}

GlFrame::~GlFrame() = default;

FrameStats GlFrame::Draw(int width, int height, float dt) {
    FrameStats stats;
    stats.scene = renderer_->Render(width, height);
    imgui_->NewFrame(width, height, dt);
    if (auto* ui = world_.FindSystem<Interface>()) interface_->Draw(ui->drawList());
    devtools_->Draw(last_, world_.FindSystem<FrameProfiler>());
    stats.interfaceDrawCalls = imgui_->Render();
    last_ = stats;
    return stats;
}

}  // namespace eng
