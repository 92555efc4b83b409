#pragma once
// Automatic facing: finding the nearest foe in a sphere in front of a character and
// turning the character toward it about the vertical only.
//
// AutoLockonC is the hold-to-lock variant some hero setups carry next to (or in place
// of) the attack controller's own facing: "Fire2" held keeps searching and facing,
// a press of "j" searches once.
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"

namespace eng {
class Collider;
class World;
}  // namespace eng

namespace game {

// The body nearest to `self`'s own position (squared distance; on a tie the first in
// the sphere's creation order) among those inside the sphere of `radius` metres
// centred `range` metres in front of `self`, whose tag is "Enemy" (or "NPC" too when
// `includeNpc`). Null when there is none. `scratch` holds the query's colliders, so a
// caller that keeps it allocates nothing in steady state.
eng::GameObject* NearestFoe(eng::GameObject& self, float radius, float range, bool includeNpc,
                            std::vector<eng::Collider*>& scratch);

// Turns `self` to face `target`, keeping its height: rotation about the vertical only.
// Nothing happens when the two stand at the same spot on the ground plane.
void FaceOnGround(eng::Transform& self, eng::Vec3 target);

class AutoLockonC : public eng::Component {
public:
    float radius = 20;                     // of the search sphere, metres
    float lockOnRange = 5;                 // the sphere's centre lies this far in front, metres
    eng::Ref<eng::GameObject> lockTarget;  // the last target found; cleared at each search
    bool lockon = false;                   // "Fire2" is held and keeps the hero facing its target
    eng::Ref<eng::GameObject> target;      // the last target found; not cleared by a search that finds none
    eng::TemplateRef test;                 // spawned at the sphere's centre on every search, as a visible probe

    void Update() override;
    // Searches once and faces what it found.
    void LockOn();

    static void Reflect(eng::Reflector<AutoLockonC>& r);

private:
    std::vector<eng::Collider*> scratch_;
};

}  // namespace game
