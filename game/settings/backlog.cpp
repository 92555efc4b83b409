/*
 * Draws the pages kept by Reading as a log in screens, and opens or closes it through Toggle,
 * which also settles the pause. OnGUI reads the pages afresh on each pass and measures back_ from
 * the newest, so the view stays valid when pages are added or the window changes size.
 */
#include "game/settings/backlog.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/gui.h"
#include "game/core/reading.h"

namespace game {

namespace gui = eng::gui;

void DialogueBacklogC::Reflect(eng::Reflector<DialogueBacklogC>& r) {
    ENG_FIELDS(r, pagesShown, open);
    ENG_METHODS(r, Toggle);
}

void DialogueBacklogC::Update() {
    if (world().Get<eng::Input>().GetKeyDown("l")) Toggle();
}

void DialogueBacklogC::Toggle() {
    eng::Time& time = world().time;
    open = !open;
    back_ = 0;
    if (open && time.timeScale != 0) {
        paused_ = true;
        time.timeScale = 0;
    } else if (!open && paused_) {
        paused_ = false;
        time.timeScale = 1;
    }
}

void DialogueBacklogC::OnGUI() {
    if (!open) return;
    gui::Navigable();
    const auto& pages = Reading::Of(world()).pages();
    const eng::Vec2 screen = gui::ScreenSize();
    const float w = std::min(720.0f, screen.x - 20), h = std::min(600.0f, screen.y - 20);
    const eng::Rect panel{(screen.x - w) / 2, (screen.y - h) / 2, w, h};
    gui::Box(panel, "");
    gui::Label({panel.x, panel.y + 8, w, 34}, "Dialogue log", "title");
    // A page takes 112 units and 120 go to the title and buttons: a panel 600 high fits 480 / 112
    // = 4, one 400 high fits 2. The minimum of 1 keeps the division below valid.
    const int shown = std::max(1, std::min(pagesShown, int((h - 120) / 112)));
    // Rounds up: 9 pages at 4 a screen make 3 screens. An empty log counts as one.
    const int screens = std::max(1, (int(pages.size()) + shown - 1) / shown);
    back_ = std::clamp(back_, 0, screens - 1);
    // With 9 pages, 4 a screen and back_ at 2, this is 1, so the loop draws only the oldest page.
    const int last = int(pages.size()) - back_ * shown;  // one past the newest page shown
    float y = panel.y + 50;
    if (pages.empty()) gui::Label({panel.x + 20, y, w - 40, 30}, "Nothing has been said yet.", "settingsRow");
    for (int i = std::max(0, last - shown); i < last; ++i) {
        const Reading::Page& p = pages[size_t(i)];
        if (!p.speaker.empty()) gui::Label({panel.x + 20, y, w - 40, 24}, p.speaker, "settingsHeader");
        float ly = y + 24;
        for (const std::string& line : p.lines) {
            if (!line.empty()) gui::Label({panel.x + 32, ly, w - 52, 22}, line, "settingsRow");
            ly += 21;
        }
        y += 112;
    }
    const float by = panel.y + h - 56;
    if (back_ < screens - 1 && gui::Button({panel.x + 20, by, 120, 44}, "Older")) ++back_;
    if (back_ > 0 && gui::Button({panel.x + 150, by, 120, 44}, "Newer")) --back_;
    if (gui::Button({panel.x + w - 160, by, 140, 44}, "Close")) Toggle();
}

}  // namespace game
