/*
 * Shows one object and hides another according to the hero's playerID, with Check finding the hero
 * and the subclasses choosing the targets.
 */
#include "game/events/switches/identity_switches.h"

#include "engine/core/world.h"
#include "game/combat/status.h"
#include "game/core/hero.h"

namespace game {

void IdentitySwitch::Check() {
    eng::GameObject* hero = player.get();
    if (!hero || hero->destroying()) {
        hero = FindHero(world());
        // Remembered, so the search is repeated only once this hero is gone or being destroyed.
        player = hero;
    }
    const StatusC* status = hero ? hero->GetComponent<StatusC>() : nullptr;
    if (!status) return;
    Targets(status->playerID).Apply(true);
}

SwitchTargets SetActivePlayerID::Targets(int playerID) const {
    if (playerID == 0) return {pdua.get(), psatu.get()};
    if (playerID == 1) return {psatu.get(), pdua.get()};
    // Ids other than 0 and 1 name no targets.
    return {};
}

SwitchTargets SetNotActivePlayerID::Targets(int playerID) const {
    if (playerID == 0) return {nullptr, psatu.get()};
    if (playerID == 1) return {nullptr, pdua.get()};
    return {};
}

}  // namespace game
