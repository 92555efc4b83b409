#pragma once
// The hero's interaction prompt "[E] <caption>": the one object the hero may interact
// with now and the named message pressing E (or the prompt) sends it.
//
// Objects the hero can use (shops, chests, givers, teleporters, seats, mounts,
// vehicles) offer themselves when the hero comes near and withdraw when it leaves:
//   OfferInteraction(hero, gameObject(), "Activate", "Talk");
//   WithdrawInteraction(hero, gameObject());
// A mount the hero sits on keeps the prompt ("Get Off") until it withdraws itself.
// The hero's attack controller carries the prompt; a hero without one ignores offers.
#include <string>

#include "engine/core/game_object.h"

namespace game {

// The prompt's state, carried by the component that shows it (the attack controller).
class InteractionPrompt {
public:
    eng::Ref<eng::GameObject> actvateObj;  // the current activator
    std::string actvateMsg;                // the named message the activator is sent
    std::string buttonText;                // the prompt's caption

    // Makes `obj` the activator with message `msg` and caption `btn`, unless the current
    // one is a mount. The prompt reads "[E] " and the caption.
    void GetActivator(eng::Ref<eng::GameObject> obj, const std::string& msg, const std::string& btn);
    // Clears the activator when it is `obj`; another object changes nothing.
    void RemoveActivator(eng::Ref<eng::GameObject> obj);
    // Sends actvateMsg to the activator; false when there is none.
    bool SendToActivator() const;
    // "[E] " and the caption while an activator is set, else empty. The key shown is the
    // interact action's on the device in use ("[Y] " on a gamepad), and follows a rebinding.
    const std::string& prompt() const;

protected:
    virtual ~InteractionPrompt() = default;
    // Called after every change, to show the new prompt.
    virtual void ShowPrompt() {}

private:
    mutable std::string prompt_;
    mutable int glyphsVersion_ = -1;  // the input's glyphs prompt_ was made with
};

// The prompt carried by `hero`, or null.
InteractionPrompt* PromptOf(eng::GameObject& hero);
// `obj` offers itself to the hero: see InteractionPrompt::GetActivator.
void OfferInteraction(eng::GameObject& hero, eng::GameObject& obj, const std::string& message,
                      const std::string& caption);
// `obj` withdraws its offer (nothing when another object holds the prompt).
void WithdrawInteraction(eng::GameObject& hero, eng::GameObject& obj);

}  // namespace game
