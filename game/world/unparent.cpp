/*
 * Detaches its object at start, keeping the world pose, and destroys it on the first update that
 * finds the player reference empty.
 */
#include "game/world/unparent.h"

#include "engine/core/world.h"
#include "game/core/hero.h"

namespace game {

void Unparent::Start() {
    transform().SetParent(nullptr, true);
    if (!player) player = FindHero(world());
    if (dontDestroyOnLoad) world().DontDestroyOnLoad(gameObject());
}

void Unparent::Update() {
    if (!player) world().Destroy(gameObject());
}

void Unparent::Reflect(eng::Reflector<Unparent>& r) {
    ENG_FIELDS(r, player, dontDestroyOnLoad);
}

}  // namespace game
