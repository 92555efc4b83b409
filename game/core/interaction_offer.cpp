#include "game/core/interaction_offer.h"

#include "game/core/interaction.h"

namespace game {

bool InteractionOffer::Due(eng::GameObject* hero, eng::GameObject& self, bool want) {
    if (hero_ && (!want || hero_.get() != hero)) Withdraw(self);
    if (!want || !hero) return false;
    if (!hero_) return true;
    // Still held, unless something cleared the prompt meanwhile: then offer again. An
    // offer another object made since stands, so two offers never take turns.
    const InteractionPrompt* prompt = PromptOf(*hero);
    return prompt && !prompt->actvateObj;
}

void InteractionOffer::Make(eng::GameObject& hero, eng::GameObject& self, const std::string& message,
                            const std::string& caption) {
    OfferInteraction(hero, self, message, caption);
    hero_ = &hero;
}

void InteractionOffer::Withdraw(eng::GameObject& self) {
    if (eng::GameObject* hero = hero_.get()) WithdrawInteraction(*hero, self);
    hero_.Reset();
}

}  // namespace game
