#include "game/core/hero.h"

#include <algorithm>

#include "engine/core/world.h"
#include "game/core/types.h"

namespace game {

eng::GameObject* FindHero(eng::World& world) {
    return world.FindWithTagIncludingInactive(tags::kPlayer);
}

void OwnByHero(eng::GameObject& hero, eng::GameObject& obj) {
    auto* link = hero.GetComponent<HeroOwnedC>();
    if (!link) link = &hero.AddComponent<HeroOwnedC>();
    const eng::Ref<eng::GameObject> ref(&obj);
    if (std::find(link->owned.begin(), link->owned.end(), ref) == link->owned.end()) link->owned.push_back(ref);
    if (hero.dontDestroyOnLoad()) hero.world().DontDestroyOnLoad(obj);
}

void LeaveTravellersBehind(eng::World& world) {
    for (eng::GameObject* obj : world.objects())
        if (obj->dontDestroyOnLoad() && !obj->transform().parent() && !obj->destroying()) world.Destroy(*obj);
}

void HeroOwnedC::OnDestroy() {
    for (const auto& ref : owned)
        if (eng::GameObject* o = ref.get(); o && !o->destroying()) world().Destroy(*o);
}

// The links are made at run time only: not scene data, and a copy of the hero owns nothing.
void HeroOwnedC::Reflect(eng::Reflector<HeroOwnedC>&) {}

}  // namespace game
