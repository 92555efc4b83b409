#pragma once
// On a drivable vehicle's trigger volume: a monster (tag `tagging`) or a talkable
// character ("NPC") that comes into it takes `damage` physical hit points, once per
// entry. Bodies without StatusC are ignored.
#include <string>

#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace game {

class DamageCarC : public eng::Component {
public:
    int damage = 50;                // before defence
    std::string tagging = "Enemy";  // tag of the bodies hurt besides "NPC"

    void OnTriggerEnter(eng::Collider& other) override;

    static void Reflect(eng::Reflector<DamageCarC>& r);
};

}  // namespace game
