/*
 * Shows a text panel when the hero uses the board's prompt. Entering the volume offers the message
 * "Read", which toggles the panel; leaving withdraws the offer and closes the panel. Update closes
 * it when its time is up, and OnGUI draws only while reading_ is set.
 */
#include "game/world/notice_board.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/ui/gui.h"
#include "game/core/interaction.h"

namespace game {

void NoticeBoardC::Reflect(eng::Reflector<NoticeBoardC>& r) {
    ENG_FIELDS(r, caption, title, lines, showSeconds, width, lineHeight);
    ENG_METHODS(r, Read);
}

void NoticeBoardC::Read() {
    reading_ = !reading_;
    // Also set when the panel closes, which changes nothing: Update looks at it only while
    // reading_ is true.
    hideAt_ = world().time.timeExact + showSeconds;
}

void NoticeBoardC::Update() {
    if (reading_ && world().time.timeExact >= hideAt_) reading_ = false;
}

// Only the hero carries a prompt: other bodies walking by change nothing.
void NoticeBoardC::OnTriggerEnter(eng::Collider& other) {
    if (PromptOf(other.gameObject())) OfferInteraction(other.gameObject(), gameObject(), "Read", caption);
}

void NoticeBoardC::OnTriggerExit(eng::Collider& other) {
    if (!PromptOf(other.gameObject())) return;
    WithdrawInteraction(other.gameObject(), gameObject());
    reading_ = false;
}

void NoticeBoardC::OnGUI() {
    if (!reading_) return;
    const eng::Vec2 screen = eng::gui::ScreenSize();
    const float pad = 12;
    const float w = std::min(width, screen.x - 2 * pad);
    // The title takes two rows. Three lines of 22 pixels give 24 + 5 * 22 + 12 = 146 pixels.
    const float h = 2 * pad + lineHeight * float(lines.size() + 2) + pad;
    const eng::Rect panel{(screen.x - w) / 2, (screen.y - h) / 2, w, h};
    eng::gui::Box(panel, "");
    eng::gui::Label({panel.x + pad, panel.y + pad, w - 2 * pad, lineHeight * 1.6f}, title, "title");
    float y = panel.y + pad + lineHeight * 2;
    for (const std::string& line : lines) {
        eng::gui::Label({panel.x + pad, y, w - 2 * pad, lineHeight}, line);
        y += lineHeight;
    }
}

}  // namespace game
