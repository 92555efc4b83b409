#pragma once
// What a paged interaction keeps between its steps (a chest's pages, a character's
// talk): one step per frame, the pause it holds, its offer on the hero's prompt, and
// which key presses are its own.
//
// The press that starts it comes through the hero's "[E] ..." prompt when the hero has
// one (so of two things side by side only the offered one answers); once a page is
// open the prompt is withdrawn and E or Return are read by the interaction itself.
#include <string>

#include "engine/core/game_object.h"
#include "game/core/interaction_offer.h"
#include "game/core/menu_window.h"

namespace eng {
class World;
}

namespace game {

// The prompt's caption for talking to `speakerName`: "Talk to <name>", or "Talk".
inline std::string TalkCaption(const std::string& speakerName) {
    return speakerName.empty() ? "Talk" : "Talk to " + speakerName;
}

class TalkSteps {
public:
    // False when a step already ran this frame (one key press, one step).
    bool FirstThisFrame(eng::World& world);
    // Pauses the game under the menu-window rule, once per talk.
    void Pause(eng::World& world);
    // Ends the pause this talk made (time scale 1 only if it paused the game).
    void Release(eng::World& world);
    // This talk holds the game paused.
    bool pausedGame() const { return pause_.pausedGame(); }
    // Offers `message`/`caption` on the hero's prompt while `want` (see InteractionOffer).
    void Offer(eng::GameObject* hero, eng::GameObject& self, bool want, const std::string& message,
               const std::string& caption) {
        offer_.Sync(hero, self, want, message, caption);
    }
    // Offers `message` with the caption TalkCaption(speakerName), made only when offered.
    void OfferTalk(eng::GameObject* hero, eng::GameObject& self, bool want, const std::string& message,
                   const std::string& speakerName) {
        offer_.SyncMaking(hero, self, want, message, [&speakerName] { return TalkCaption(speakerName); });
    }
    void Withdraw(eng::GameObject& self) { offer_.Withdraw(self); }
    // This frame's key press is a step of this interaction: E (or Return while a page is
    // open), and E only while a page is open or the hero has no prompt.
    bool KeyStep(eng::World& world, eng::GameObject& hero, bool pageOpen) const;
    // The keys alone: E, or Return while a page is open.
    static bool StepKeys(eng::World& world, bool pageOpen);

private:
    MenuPause pause_;
    bool held_ = false;
    long long lastStepFrame_ = -1;
    InteractionOffer offer_;
};

}  // namespace game
