/*
 * Tracks whether a hero with bags stands in a station's volume and tells the station when the use
 * key counts.
 */
#include "game/items/station.h"

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "game/core/types.h"
#include "game/items/inventory.h"

namespace game {

void StationSteps::Enter(eng::Collider& other, eng::Ref<eng::GameObject>& player, bool& enter) {
    eng::GameObject& body = other.gameObject();
    if (!body.CompareTag(tags::kPlayer) || !body.GetComponent<InventoryC>()) return;
    player = &body;
    enter = true;
}

// Compares the object itself, so another tagged body walking out leaves enter set; player is kept
// after the exit.
void StationSteps::Exit(eng::Collider& other, const eng::Ref<eng::GameObject>& player, bool& enter) {
    if (&other.gameObject() == player.get()) enter = false;
}

bool StationSteps::UseKey(eng::World& world, bool enter) {
    return enter && world.Get<eng::Input>().GetKeyDown("e");
}

}  // namespace game
