#pragma once
// Start-up of the advertising service, and its consent card. The shipped service is
// offline: its "adverts" are cards of the game's own and nothing about the player leaves
// the device, so the card only says so, once; "OK" is remembered under "AdsConsentShown".
#include <string>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace eng {
class GuiSkin;
}

namespace game {

class GDPRS : public eng::Component {
public:
    eng::AssetRef<eng::GuiSkin> skin;  // holds "advertCard", "advertTitle", "advertText"; unset: the pass's
    bool showCard = false;             // the card is up (until "OK")

    void Start() override;
    void OnGUI() override;
    // The player has read the card.
    void Accept();

    static void Reflect(eng::Reflector<GDPRS>& r);
};

}  // namespace game
