#pragma once
// A talker's hold on the hero's interaction prompt: offered while it wants the hero to
// press E (in range, no box open), withdrawn otherwise. Sync is cheap to call every
// frame: it changes the prompt only when the wanted state changes, or when the prompt
// was cleared under a standing offer.
#include <string>

#include "engine/core/game_object.h"

namespace game {

class InteractionOffer {
public:
    // Offers `message`/`caption` on `hero`'s prompt for `self` while `want`, withdraws it
    // otherwise. A hero that went away (or changed) loses the offer.
    void Sync(eng::GameObject* hero, eng::GameObject& self, bool want, const std::string& message,
              const std::string& caption) {
        SyncMaking(hero, self, want, message, [&caption]() -> const std::string& { return caption; });
    }
    // As Sync, with the caption made by `caption()` only when the offer is made, so a
    // derived caption costs nothing on the frames between.
    template <class MakeCaption>
    void SyncMaking(eng::GameObject* hero, eng::GameObject& self, bool want, const std::string& message,
                    const MakeCaption& caption) {
        if (Due(hero, self, want)) Make(*hero, self, message, caption());
    }
    // Withdraws the offer, if any.
    void Withdraw(eng::GameObject& self);
    bool offered() const { return static_cast<bool>(hero_); }

private:
    // Withdraws an offer that no longer stands; true when `hero` is to be offered now.
    bool Due(eng::GameObject* hero, eng::GameObject& self, bool want);
    void Make(eng::GameObject& hero, eng::GameObject& self, const std::string& message, const std::string& caption);

    eng::Ref<eng::GameObject> hero_;  // the hero holding the offer
};

}  // namespace game
