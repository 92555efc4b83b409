#pragma once
// A trap: spawns its attack object every `delay` seconds, whether or not anyone
// is near, stamped with the side "Enemy" and `damage` as both physical and magic
// power (the payload adds its own roll).
#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace game {

class TrapShotC : public eng::Component {
public:
    eng::TemplateRef trapPrefab;  // the shot, with a payload; spawned at the trap's position and rotation
    int damage = 50;              // power given to every shot
    float wait = 0;               // seconds since the last shot
    float delay = 1;              // seconds between shots

    void Update() override;
    static void Reflect(eng::Reflector<TrapShotC>& r);
};

}  // namespace game
