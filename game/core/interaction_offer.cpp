#include "game/core/interaction_offer.h"

#include "game/core/interaction.h"

namespace game {

void InteractionOffer::Sync(eng::GameObject* hero, eng::GameObject& self, bool want, const std::string& message,
                            const std::string& caption) {
    if (hero_ && (!want || hero_.get() != hero)) Withdraw(self);
    if (!want || !hero) return;
    if (hero_) {
        // Still held, unless something cleared the prompt meanwhile: then offer again. An
        // offer another object made since stands, so two offers never take turns.
        const InteractionPrompt* prompt = PromptOf(*hero);
        if (!prompt || prompt->actvateObj) return;
    }
    OfferInteraction(*hero, self, message, caption);
    hero_ = hero;
}

void InteractionOffer::Withdraw(eng::GameObject& self) {
    if (eng::GameObject* hero = hero_.get()) WithdrawInteraction(*hero, self);
    hero_.Reset();
}

}  // namespace game
