#include "game/world/save_notice.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/platform/prefs.h"
#include "engine/ui/gui.h"

namespace game {

void SaveNoticeC::Reflect(eng::Reflector<SaveNoticeC>& r) {
    ENG_FIELDS(r, showSeconds, width, lineHeight);
}

void SaveNoticeC::Start() {
    keptAt_ = world().Get<eng::PrefStore>().movedAsideTo();
    if (keptAt_.empty() || told) return;
    told = true;
    hideAt_ = world().time.unscaledTimeExact + showSeconds;
}

void SaveNoticeC::Update() {
    if (hideAt_ > 0 && world().time.unscaledTimeExact >= hideAt_) hideAt_ = 0;
}

void SaveNoticeC::OnGUI() {
    if (hideAt_ <= 0) return;
    const eng::Vec2 screen = eng::gui::ScreenSize();
    const float pad = 10;
    const float w = std::min(width, screen.x - 2 * pad);
    const eng::Rect panel{(screen.x - w) / 2, screen.y - 170 - 5 * lineHeight, w,
                          2 * pad + 5 * lineHeight};
    eng::gui::Box(panel, "");
    eng::Rect line{panel.x + pad, panel.y + pad, w - 2 * pad, lineHeight};
    eng::gui::Label(line, "Your saved game could not be read. The old file was kept as:");
    line.y += lineHeight;
    eng::gui::Label({line.x, line.y, line.width, 2 * lineHeight}, keptAt_);
    line.y += 2 * lineHeight;
    eng::gui::Label(line, "The game goes on with a fresh save.");
}

}  // namespace game
