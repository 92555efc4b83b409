/*
 * Damages what enters a trigger, testing the tag and seeking StatusC on the entering collider's
 * own object, so an untagged child's collider does not pass for its parent.
 */
#include "game/vehicles/damage_car.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "game/combat/status.h"
#include "game/core/types.h"

namespace game {

void DamageCarC::Reflect(eng::Reflector<DamageCarC>& r) {
    ENG_FIELDS(r, damage, tagging);
}

void DamageCarC::OnTriggerEnter(eng::Collider& other) {
    eng::GameObject& body = other.gameObject();
    if (!body.CompareTag(tagging) && !body.CompareTag(tags::kNpc)) return;
    if (auto* status = body.GetComponent<StatusC>()) status->OnDamage(damage, 0);
}

}  // namespace game
