#pragma once
// An object that leaves its parent on its first frame and lives only as long as
// the hero (found as FindHero finds it, also while hidden, unless `player` names another).
#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace game {

class Unparent : public eng::Component {
public:
    eng::Ref<eng::GameObject> player;  // whose life bounds this object; the hero when unset
    bool dontDestroyOnLoad = false;    // survive scene loads

    void Start() override;
    void Update() override;
    static void Reflect(eng::Reflector<Unparent>& r);
};

}  // namespace game
