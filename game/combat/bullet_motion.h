#pragma once
// How attack objects move and end: a projectile flying straight, a hit volume riding
// on its attacker, and a child attack inheriting its parent's damage. Each sits beside
// a BulletStatusC on the same object and takes its hit effect from it on the first
// frame; a body tagged "Wall" ends the object (the payload handles the other tags).
#include <string>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "engine/core/routine.h"
#include "game/core/types.h"

namespace game {

// Flies along its own rotation applied to relativeDirection, with no body or gravity,
// and removes itself after `duration` seconds or at a wall.
class BulletShotC : public eng::Component {
public:
    float Speed = 20;                      // metres per second
    eng::Vec3 relativeDirection{0, 0, 1};  // flight direction in the object's own frame
    float duration = 1;                    // seconds of game time before it removes itself
    std::string shooterTag{kSidePlayer};   // not read
    eng::TemplateRef hitEffect;            // spawned at a wall; copied from the payload

    void Start() override;
    void Update() override;
    void OnTriggerEnter(eng::Collider& other) override;
    static void Reflect(eng::Reflector<BulletShotC>& r);
};

// A hit volume that becomes a child of the payload's shooter, so it moves with the
// attacker, and removes itself after `duration` seconds; a wall ends it unless it
// penetrates. It ends once the physics step that touched the wall is through, so a
// body it reached in that same step (a monster beside a pillar) is still hit, whatever
// order the step reports the two touches in.
class BulletSetParentC : public eng::Component {
public:
    float duration = 1;                   // seconds of game time
    std::string shooterTag{kSidePlayer};  // not read
    bool penetrate = false;               // walls do not end it (separate from the payload's)
    eng::TemplateRef hitEffect;           // spawned at a wall; copied from the payload

    void Start() override;
    void OnTriggerEnter(eng::Collider& other) override;
    static void Reflect(eng::Reflector<BulletSetParentC>& r);

private:
    eng::Routine EndAfterThisStep();
    bool ending_ = false;  // a wall was touched: it ends after this step
};

// Copies totalDamage and shooterTag from the payload of `master` into this object's
// payload on the first frame; shooter, attack type and element stay this one's own.
class BulletChildGetDamageC : public eng::Component {
public:
    eng::Ref<eng::GameObject> master;  // the attack object whose payload is copied

    void Start() override;
    static void Reflect(eng::Reflector<BulletChildGetDamageC>& r);
};

}  // namespace game
