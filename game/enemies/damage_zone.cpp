/*
 * Passes a trigger entry on to the body's StatusC as damage; the base class does the tag test and
 * the hit, and each subclass supplies the tag.
 */
#include "game/enemies/damage_zone.h"

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/combat/status.h"
#include "game/core/types.h"

namespace game {

void DamageZone::OnTriggerEnter(eng::Collider& other) {
    eng::GameObject& body = other.gameObject();
    if (!body.CompareTag(ReceiverTag())) return;
    if (StatusC* status = body.GetComponent<StatusC>()) status->OnDamage(damage, static_cast<int>(Elementala::Normal));
}

std::string_view DamageAreaC::ReceiverTag() const {
    return tags::kPlayer;
}

void DamageAreaC::Reflect(eng::Reflector<DamageAreaC>& r) {
    ENG_FIELDS(r, damage);
}

void DamageEventC::Reflect(eng::Reflector<DamageEventC>& r) {
    // Listing receivertag lets each zone name its own victims.
    ENG_FIELDS(r, damage, receivertag);
}

}  // namespace game
