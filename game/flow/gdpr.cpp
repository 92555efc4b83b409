/*
 * Starts the advertising service and shows a notice near the bottom of the screen until it is
 * accepted. Start sets showCard from a stored flag, OnGUI draws while it is set, and Accept clears
 * it and stores the flag that keeps later starts quiet.
 */
#include "game/flow/gdpr.h"

#include "engine/core/world.h"
#include "engine/platform/advert.h"
#include "engine/platform/prefs.h"
#include "engine/ui/gui.h"
#include "engine/ui/style.h"

namespace game {

namespace {
constexpr const char* kShownKey = "AdsConsentShown";
}

void GDPRS::Reflect(eng::Reflector<GDPRS>& r) {
    ENG_FIELDS(r, skin, showCard);
    ENG_METHODS(r, Accept);
}

void GDPRS::Start() {
    world().Get<eng::AdvertService>().Initialize();
    showCard = world().Get<eng::PrefStore>().GetInt(kShownKey) == 0;
}

void GDPRS::Accept() {
    showCard = false;
    world().Get<eng::PrefStore>().SetInt(kShownKey, 1);
}

void GDPRS::OnGUI() {
    if (!showCard) return;
    namespace gui = eng::gui;
    const eng::GuiSkin& previous = gui::skin();
    if (skin) gui::SetSkin(skin.get());
    const float w = eng::gui::ScreenSize().x, h = eng::gui::ScreenSize().y;
    // Ends 10 above the lower edge: on a screen 720 high it runs from 580 to 710.
    const eng::Rect card{w / 2 - 260, h - 140, 520, 130};
    gui::Box(card, "", "advertCard");
    gui::Label({card.x + 20, card.y + 6, card.width - 40, 30}, "About adverts", "advertTitle");
    gui::Label({card.x + 20, card.y + 38, card.width - 40, 44},
               "Now and then the game shows a card with a tip of its own. Nothing about you or how you "
               "play leaves this device.",
               "advertText");
    if (gui::Button({card.x + card.width - 130, card.y + card.height - 46, 110, 38}, "OK")) Accept();
    // Reached also in the pass where OK was clicked, so the borrowed skin never outlasts the card.
    gui::SetSkin(&previous);
}

}  // namespace game
