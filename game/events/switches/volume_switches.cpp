/*
 * Switches a component's pair of targets on when a body with the hero's tag enters, and off at its
 * exit if the variant undoes itself.
 */
#include "game/events/switches/volume_switches.h"

#include "engine/physics/collider.h"
#include "game/core/types.h"

namespace game {

void VolumeSwitch::OnTriggerEnter(eng::Collider& other) {
    if (other.gameObject().CompareTag(tags::kPlayer)) Targets().Apply(true);
}

// Apply(false) reverses the pair and restores no earlier state: a `shown` object already visible
// before the enter is hidden afterwards.
void VolumeSwitch::OnTriggerExit(eng::Collider& other) {
    if (undoOnLeave_ && other.gameObject().CompareTag(tags::kPlayer)) Targets().Apply(false);
}

void SetActive::Reflect(eng::Reflector<SetActive>& r) {
    ENG_FIELDS(r, muncul);
}
void SetNotActive::Reflect(eng::Reflector<SetNotActive>& r) {
    ENG_FIELDS(r, hilang);
}
void Muncul::Reflect(eng::Reflector<Muncul>& r) {
    ENG_FIELDS(r, Ngetok);
}
void Menghilang::Reflect(eng::Reflector<Menghilang>& r) {
    ENG_FIELDS(r, Ngilang);
}

}  // namespace game
