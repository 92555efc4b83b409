#include "game/items/counter.h"

#include "engine/core/game_object.h"
#include "engine/core/registry.h"
#include "engine/physics/collider.h"
#include "game/core/interaction.h"

namespace game {

void ServiceCounterC::Reflect(eng::Reflector<ServiceCounterC>& r) { ENG_FIELDS(r, caption, message); }

// Only the hero carries a prompt: other bodies walking by change nothing.
void ServiceCounterC::OnTriggerEnter(eng::Collider& other) {
    if (PromptOf(other.gameObject())) OfferInteraction(other.gameObject(), gameObject(), message, caption);
}

void ServiceCounterC::OnTriggerExit(eng::Collider& other) {
    if (PromptOf(other.gameObject())) WithdrawInteraction(other.gameObject(), gameObject());
}

void PanelSwitchC::Reflect(eng::Reflector<PanelSwitchC>& r) { ENG_METHODS(r, Show, Hide); }

void PanelSwitchC::Show() { gameObject().SetActive(true); }

void PanelSwitchC::Hide() { gameObject().SetActive(false); }

}  // namespace game
