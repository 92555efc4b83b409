/*
 * Draws the advert the service is showing and hands the click on its button back to the service.
 * It keeps no state, so the caller must call it in each interface pass.
 */
#include "game/flow/advert_card.h"

#include "engine/core/world.h"
#include "engine/platform/advert.h"
#include "engine/render/material.h"
#include "engine/ui/gui.h"

namespace game {

void DrawAdvertCard(eng::World& world, const eng::Texture* frame) {
    namespace gui = eng::gui;
    auto& ads = world.Get<eng::AdvertService>();
    if (!ads.showing()) return;
    const float w = eng::gui::ScreenSize().x, h = eng::gui::ScreenSize().y;
    // Centred: on a 1280x720 screen it spans 400 to 880 across and 210 to 510 down.
    const eng::Rect card{w / 2 - 240, h / 2 - 150, 480, 300};
    gui::Box(card, "", "advertCard");
    if (frame) gui::DrawTexture(card, frame);
    gui::Label({card.x + 20, card.y + 20, card.width - 40, 40}, ads.card().title, "advertTitle");
    gui::Label({card.x + 20, card.y + 70, card.width - 40, 150}, ads.card().text, "advertText");
    if (gui::Button({card.x + card.width - 150, card.y + card.height - 60, 130, 44}, "Close")) ads.Close();
}

}  // namespace game
