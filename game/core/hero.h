#pragma once
// Finding the hero, and the objects that travel with it.
//
// The hero is the live object tagged "Player". FindHero also finds it while it is
// hidden (inactive: inside a vehicle, between a warp and its arrival), which
// World::FindWithTag skips; an object being destroyed counts as missing, so a
// component that keeps the hero as a Ref looks again after a retry, a load or a
// teleport that replaced it.
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/registry.h"

namespace eng {
class World;
}

namespace game {

// The hero, or null when there is none (first in creation order when several exist).
eng::GameObject* FindHero(eng::World& world);

// Component T on the hero, or null when there is no hero or it has no T.
template <class T>
T* FindHeroComponent(eng::World& world) {
    eng::GameObject* hero = FindHero(world);
    return hero ? hero->GetComponent<T>() : nullptr;
}

// Links `obj` to `hero`: it is destroyed with the hero (quit, retry, a teleport that
// drops the hero) and, when the hero survives scene loads, survives them too. Use it
// for what travels with the hero: its interface, its party. Linking twice is harmless.
void OwnByHero(eng::GameObject& hero, eng::GameObject& obj);

// Destroys every top-level object that survives scene loads (the hero with what it owns,
// its camera, its party): the title starts from nothing a game carried over, however it
// was reached (the pause menu, game over, an event's scene change).
void LeaveTravellersBehind(eng::World& world);

// Kept on the hero by OwnByHero: the objects it owns.
class HeroOwnedC : public eng::Component {
public:
    std::vector<eng::Ref<eng::GameObject>> owned;  // destroyed with the hero; gone ones are skipped

    void OnDestroy() override;
    static void Reflect(eng::Reflector<HeroOwnedC>& r);
};

}  // namespace game
