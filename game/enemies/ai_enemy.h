#pragma once
// The brain of monsters (AIenemyC) and of attackable non-player characters
// (AInpcC): one state machine with two rows of defaults and candidate targets.
//
// It picks the nearest candidate target every frame, waits until the target comes
// near or the character is hurt, chases it (straight with the character mover, or
// with the navigation agent), stops at striking distance and attacks every
// attackCast + attackDelay seconds while the target stays close. It gives up and
// heals to full when the target gets lostSight away. A flinching hit pushes it back
// and makes it chase. It sits beside StatusC, a CharacterController and optionally a
// NavMeshAgent and an AudioSource; its model carries an Animation or an Animator.
#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "engine/core/routine.h"
#include "game/combat/brain_rig.h"

namespace eng {
class Animation;
class AnimationClip;
class Animator;
class AudioClip;
class AudioSource;
class CharacterController;
class NavMeshAgent;
}  // namespace eng

namespace game {

class StatusC;

class EnemyBrain : public eng::Component {
public:
    enum class AIState {
        Moving = 0,   // chasing
        Pausing = 1,  // in striking range: attacking or waiting
        Idle = 2,     // waiting to notice a target
        Patrol = 3,   // declared; the brain does nothing in it
    };

    eng::Ref<eng::GameObject> mainModel;   // model with the animation; StatusC's, else the own object
    std::string tagging;                    // tag the character takes on its first frame
    bool useMecanim = false;                // animate through the Animator instead of clip animation
    eng::Ref<eng::Animator> animator;       // taken from mainModel when unset
    eng::Ref<eng::GameObject> followTarget;  // the current target
    float approachDistance = 2;             // striking distance, metres (straight line)
    float detectRange = 15;                 // horizontal distance at which an unhurt idle character notices
    float lostSight = 100;                  // distance at which a chase is given up, metres
    float speed = 4;                        // chase speed without the agent, metres per second
    eng::AssetRef<eng::AnimationClip> movingAnimation;  // run
    eng::AssetRef<eng::AnimationClip> walkAnimation;    // walk (wandering non-player characters)
    eng::AssetRef<eng::AnimationClip> idleAnimation;
    eng::AssetRef<eng::AnimationClip> attackAnimation;
    eng::AssetRef<eng::AnimationClip> hurtAnimation;    // handed to StatusC.hurt (clip layer 10)
    bool flinch = false;                    // blocks skill casts; no rule of the brain sets it
    bool freeze = false;                    // set while an attack or skill plays: the brain stands still
    eng::TemplateRef bulletPrefab;          // the attack object
    eng::Ref<eng::GameObject> attackPoint;  // where attack objects appear; the character when unset
    float attackCast = 0.3f;                // seconds from the attack clip's start to the spawn
    float attackDelay = 0.5f;               // seconds after the spawn before deciding again
    AIState followState = AIState::Idle;
    float distance = 0;                     // last measured distance to the target, metres
    int atk = 0;                            // physical attack stamped on attack objects (StatusC.atk)
    int matk = 0;                           // magic attack (StatusC.matk)
    bool cancelAttack = false;              // set while flinching: a pending attack or skill is not spawned
    bool attacking = false;                 // the attack routine runs
    bool castSkill = false;                 // the skill routine runs
    std::vector<eng::Ref<eng::GameObject>> gos;  // scratch list of candidate targets
    eng::AssetRef<eng::AudioClip> attackVoice;   // played when the attack object is spawned
    eng::AssetRef<eng::AudioClip> hurtVoice;     // handed to StatusC.hurtVoice
    bool useNavMeshAgent = false;           // chase with the navigation agent (its own speed)
    bool notAttackBehindWall = false;       // refuse to attack when a "Wall" is in the way

    void Start() override;
    void Update() override;

    // The nearest object with a candidate tag (tag order breaks ties), or null.
    eng::GameObject* FindClosest();
    // The target's position at the character's own height (the own position without a target).
    eng::Vec3 GetDestination() const;
    // Sends the navigation agent toward `target`.
    void PathFinding(eng::Vec3 target);
    // After an attack: attack again in range, chase when farther, go idle without a target.
    void CheckDistance();
    eng::Routine Attack();
    // Casts a monster skill: spawns `skill` after `castTime` unless cancelled, then
    // recovers for `delay` s. Refused at `dist` metres or more, while silenced, frozen
    // or already casting.
    eng::Routine UseSkill(eng::TemplateRef skill, float castTime, float delay, std::string anim, float dist);

protected:
    // The differences between the two brains.
    struct Row {
        const char* tagging;
        bool useMecanim;
        float approachDistance, detectRange, lostSight, speed;
        std::span<const std::string_view> candidateTags;  // in the order ties are broken
    };
    explicit EnemyBrain(const Row& row);

private:
    std::vector<eng::GameObject*> found_;  // FindClosest's lookups, kept between frames
    StatusC* Status() const;
    void PlayRun() { rig_.Locomotion(true, movingAnimation); }
    void PlayIdle() { rig_.Locomotion(false, idleAnimation); }
    void SpawnAttack(const eng::TemplateRef& prefab);

    std::span<const std::string_view> candidateTags_;
    eng::Ref<StatusC> status_;
    BrainRig rig_;
    eng::Ref<eng::NavMeshAgent> agent_;
};

class AIenemyC final : public EnemyBrain {
public:
    AIenemyC();
    static void Reflect(eng::Reflector<AIenemyC>& r);
};

class AInpcC final : public EnemyBrain {
public:
    AInpcC();
    static void Reflect(eng::Reflector<AInpcC>& r);
};

}  // namespace game

namespace game {
constexpr std::array<eng::EnumEntry<EnemyBrain::AIState>, 4> EnumEntries(EnemyBrain::AIState) {
    return {{{"Moving", EnemyBrain::AIState::Moving},
             {"Pausing", EnemyBrain::AIState::Pausing},
             {"Idle", EnemyBrain::AIState::Idle},
             {"Patrol", EnemyBrain::AIState::Patrol}}};
}
}  // namespace game
