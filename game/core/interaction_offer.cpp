#include "game/core/interaction_offer.h"

#include "game/core/interaction.h"

namespace game {

void InteractionOffer::Sync(eng::GameObject* hero, eng::GameObject& self, bool want, const std::string& message,
                            const std::string& caption) {
    if (hero_ && (!want || hero_.get() != hero)) Withdraw(self);
    if (!want || !hero || hero_) return;
    OfferInteraction(*hero, self, message, caption);
    hero_ = hero;
}

void InteractionOffer::Withdraw(eng::GameObject& self) {
    if (eng::GameObject* hero = hero_.get()) WithdrawInteraction(*hero, self);
    hero_.Reset();
}

}  // namespace game
