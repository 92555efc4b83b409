#pragma once
// Wandering while the brain is idle: stand for idleDuration, turn to a random
// heading, walk forward for moveDuration, and again. PatrollingAiC serves monsters
// (AIenemyC, run clip), PatrollingAiB non-player characters (AInpcC, walk clip).
#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace eng {
class Animation;
class AnimationClip;
class Animator;
class CharacterController;
}  // namespace eng

namespace game {

class EnemyBrain;

class Patrolling : public eng::Component {
public:
    float speed = 4;                        // walking speed, metres per second
    eng::Ref<EnemyBrain> ai;                // the brain on the same object
    int state = 0;                          // 0 standing, 1 walking
    eng::AssetRef<eng::AnimationClip> idleAnimation;  // copied from the brain
    eng::Ref<eng::GameObject> mainModel;    // StatusC's model, else the own object
    float idleDuration = 2;                 // seconds standing
    float moveDuration = 3;                 // seconds walking
    float wait = 0;                         // seconds in the current state
    bool useMecanim = false;                // copied from the brain
    eng::Ref<eng::Animator> animator;       // copied from the brain

    void Start() override;
    void Update() override;

protected:
    // The differences between the two: default speed, and which of the brain's clips
    // walks (copied into the variant's own clip field).
    struct Row {
        float speed;
        eng::AssetRef<eng::AnimationClip> EnemyBrain::*brainClip;
    };
    Patrolling(const Row& row, eng::AssetRef<eng::AnimationClip>& walkClip);
    // addClip registers the variant's walking clip field, in its place in the list.
    template <class T, class AddClip>
    static void ReflectPatrolling(eng::Reflector<T>& r, AddClip addClip);

private:
    void Play(bool walking);

    eng::AssetRef<eng::AnimationClip> EnemyBrain::*brainClip_;
    eng::AssetRef<eng::AnimationClip>& walkClip_;
    eng::Ref<eng::CharacterController> mover_;
    eng::Ref<eng::Animation> animation_;
};

class PatrollingAiC final : public Patrolling {
public:
    eng::AssetRef<eng::AnimationClip> movingAnimation;  // run clip, copied from the brain
    PatrollingAiC();
    static void Reflect(eng::Reflector<PatrollingAiC>& r);
};

class PatrollingAiB final : public Patrolling {
public:
    eng::AssetRef<eng::AnimationClip> walkAnimation;  // walk clip, copied from the brain
    PatrollingAiB();
    static void Reflect(eng::Reflector<PatrollingAiB>& r);
};

}  // namespace game
