/*
 * Draws a notice when the save file was found damaged or when saving runs into trouble. Start and
 * Update compare the preference store with statics shared by all instances, so a notice created in
 * the next scene does not repeat what was told. Show replaces the text and restarts the clock, and
 * OnGUI draws while hideAt_ is above zero.
 */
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
    const std::string keptAt = world().Get<eng::PrefStore>().movedAsideTo();
    if (!keptAt.empty() && !told) {
        told = true;
        Show({{"Your saved game could not be read. The old file was kept as:"},
              {keptAt, 2},
              {"The game goes on with a fresh save."}});
    }
    TellSaveStatus();
}

void SaveNoticeC::Update() {
    if (hideAt_ > 0 && world().time.unscaledTimeExact >= hideAt_) hideAt_ = 0;
    TellSaveStatus();
}

void SaveNoticeC::TellSaveStatus() {
    using Status = eng::PrefStore::SaveStatus;
    const Status now = world().Get<eng::PrefStore>().saveStatus();
    // Only changes are told: trouble that lasts is reported once, and trouble that returns after a
    // spell of Saving is reported again.
    if (now == toldStatus) return;
    toldStatus = now;
    switch (now) {
        case Status::ReadOnly:
            Show({{"Your save file may not be written."}, {"The game goes on, but nothing will be saved."}});
            break;
        case Status::NotSaved:
            Show({{"No save file could be used."}, {"The game goes on, but nothing will be saved."}});
            break;
        case Status::Retrying:
            Show({{"Saving failed. Your progress is kept and saving is tried again."}});
            break;
        case Status::Saving:
            break;  // back to normal: the last notice simply runs out
    }
}

void SaveNoticeC::Show(std::vector<Line> lines) {
    lines_ = std::move(lines);
    hideAt_ = world().time.unscaledTimeExact + showSeconds;
}

void SaveNoticeC::OnGUI() {
    if (hideAt_ <= 0) return;
    const eng::Vec2 screen = eng::gui::ScreenSize();
    const float pad = 10;
    int rows = 0;
    // Rows count, not entries: the damaged-file notice has 1 + 2 + 1 = 4 rows.
    for (const Line& l : lines_) rows += l.rows;
    const float w = std::min(width, screen.x - 2 * pad);
    // The rows cancel out in top plus height, so the bottom edge stays 150 pixels above the
    // screen's and longer notices grow upward.
    const eng::Rect panel{(screen.x - w) / 2, screen.y - 170 - float(rows) * lineHeight, w,
                          2 * pad + float(rows) * lineHeight};
    eng::gui::Box(panel, "");
    float y = panel.y + pad;
    for (const Line& l : lines_) {
        eng::gui::Label({panel.x + pad, y, w - 2 * pad, float(l.rows) * lineHeight}, l.text);
        y += float(l.rows) * lineHeight;
    }
}

}  // namespace game
