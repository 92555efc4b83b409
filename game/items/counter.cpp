/*
 * Offers the hero an interaction prompt inside a trigger volume and lets buttons switch a panel on
 * or off. Entering stores the hero, Update keeps the offer in step with the time scale, and
 * leaving withdraws it.
 */
#include "game/items/counter.h"

#include "engine/core/game_object.h"
#include "engine/core/registry.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/core/interaction.h"

namespace game {

void ServiceCounterC::Reflect(eng::Reflector<ServiceCounterC>& r) {
    ENG_FIELDS(r, caption, message);
}

void ServiceCounterC::Offer(bool on) {
    eng::GameObject* hero = hero_.get();
    if (!hero || on == offered_) return;
    if (on)
        OfferInteraction(*hero, gameObject(), message, caption);
    else
        WithdrawInteraction(*hero, gameObject());
    offered_ = on;
}

void ServiceCounterC::Update() {
    Offer(world().time.timeScale != 0);
}

// Only the hero carries a prompt: other bodies walking by change nothing.
void ServiceCounterC::OnTriggerEnter(eng::Collider& other) {
    if (!PromptOf(other.gameObject())) return;
    hero_ = &other.gameObject();
    // Clearing the flag first lets Offer through for the hero just stored; with it still set,
    // Offer would return early.
    offered_ = false;
    Offer(world().time.timeScale != 0);
}

void ServiceCounterC::OnTriggerExit(eng::Collider& other) {
    if (&other.gameObject() != hero_.get()) return;
    // Must precede the reset: Offer does nothing without a hero.
    Offer(false);
    hero_ = nullptr;
}

void PanelSwitchC::Reflect(eng::Reflector<PanelSwitchC>& r) {
    ENG_METHODS(r, Show, Hide);
}

void PanelSwitchC::Show() {
    gameObject().SetActive(true);
}

void PanelSwitchC::Hide() {
    gameObject().SetActive(false);
}

}  // namespace game
