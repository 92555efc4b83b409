#pragma once
// A pulling hook: flies like a projectile; the first body the side can afflict that it
// touches is dragged toward the attacker (with its character mover) at `speed`. The
// pull ends, and the hook is removed, at the first of: the victim within 1 unit of the
// attacker, `hookDuration` seconds of pulling, or `duration` seconds since the hook
// was spawned. Any damage comes from the payload on the same object, which should
// penetrate so the hook outlives its hit.
#include <string>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "engine/core/routine.h"
#include "game/core/types.h"

namespace eng {
class AnimationClip;
}

namespace game {

class Hook : public eng::Component {
public:
    float hookDuration = 3;                           // seconds a pull may last
    float hookSpeed = 8;                              // not read
    eng::Ref<eng::GameObject> target;                 // the hooked victim
    std::string shooterTag{kSidePlayer};              // copied from the payload on the first frame
    eng::Ref<eng::GameObject> shooter;                // copied from the payload on the first frame
    bool penetrate = false;                           // walls do not stop it (separate from the payload's)
    eng::Vec3 relativeDirection{0, 0, 1};             // flight direction in the hook's own frame
    float duration = 1;                               // seconds from spawning until the hook removes itself
    float speed = 20;                                 // metres per second: flight and pull
    eng::AssetRef<eng::AnimationClip> pullAnimation;  // played on the attacker's model while pulling
    eng::Ref<eng::GameObject> mainModel;              // the attacker's model, from its StatusC
    eng::TemplateRef hitEffect;                       // spawned at a wall; copied from the payload
    int state = 0;                                    // 0 flying, 1 pulling, 2 done

    void Start() override;
    void Update() override;
    void OnTriggerEnter(eng::Collider& other) override;
    // Plays the pull clip, stops the hook's own contacts and ends the pull after hookDuration.
    eng::Routine Pull();
    static void Reflect(eng::Reflector<Hook>& r);

private:
    void Finish();
};

}  // namespace game
