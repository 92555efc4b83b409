#pragma once
// The ally brain (AIfriendC): drives a companion. It follows its master (the hero),
// engages the nearest monster within its ranges, fights it with a combo (one attack
// clip per hit, each hit spawning a payload on the hero's side), staggers back when
// hurt, breaks off and runs back when the master gets far, and heals to full when a
// chase runs lostSight away. A monster it broke off from is taken up again from Idle
// only once it has come 2 m closer to the master, so an ally beside a master standing
// still does not run out to a monster and back again and again. It moves like the monsters (walk forward along the
// facing with the character mover, turn about the vertical toward the goal) through
// the same BrainRig. It sits beside StatusC, a CharacterController, a collider and an
// AudioSource; its model carries an Animation or an Animator.
//
// Distances are metres, times seconds of game time, speeds metres per second.
#include <array>
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "engine/core/routine.h"
#include "game/combat/brain_rig.h"

namespace eng {
class AnimationClip;
class Animator;
class AudioClip;
}  // namespace eng

namespace game {

class StatusC;

class AIfriendC : public eng::Component {
public:
    enum class AIStatef {
        Moving = 0,        // chasing a monster
        Pausing = 1,       // in reach, combos running
        Escape = 2,        // never entered; does nothing
        Idle = 3,          // standing near the master
        FollowMaster = 4,  // walking back to the master
    };
    enum class AIatkType {
        Immobile = 0,   // attacks standing
        MeleeDash = 1,  // each hit lunges forward for 0.2 s
    };

    eng::Ref<eng::GameObject> master;     // whom to follow; the object tagged "Player" when unset
    std::string nametag = "Ally";         // tag taken on the first frame ("Ally", "Ally2" or "Ally3")
    eng::Ref<eng::GameObject> mainModel;  // carries the clips or animator; StatusC's, else the own object
    bool useMecanim = false;              // animate through the Animator instead of clips
    eng::Ref<eng::Animator> animator;     // taken from mainModel when unset
    eng::Ref<eng::GameObject> followTarget;  // the monster being fought (the nearest one)
    float approachDistance = 3;              // reach: a combo starts this close (straight line)
    float detectRange = 15;                  // from Idle, monsters closer than this are engaged
    float lostSight = 100;                   // a chase is given up (with a full heal) this far
    float speed = 4;                         // walking speed
    float jarak = 3;                         // from Idle, walk back when the master is farther
    eng::AssetRef<eng::AnimationClip> movingAnimation;
    eng::AssetRef<eng::AnimationClip> idleAnimation;
    std::vector<eng::AssetRef<eng::AnimationClip>> attackAnimation{1};  // one clip per hit of a combo
    eng::AssetRef<eng::AnimationClip> hurtAnimation;                    // handed to StatusC.hurt
    bool stability = false;                                             // not read by this brain
    bool freeze = false;                    // a combo runs: the frame step stands still
    eng::TemplateRef attackPrefab;          // the payload spawned per hit
    eng::Ref<eng::GameObject> attackPoint;  // where payloads spawn; the own object when unset
    float attackCast = 0.5f;                // from the start of a hit's clip to its payload
    float attackDelay = 1;                  // pause after a combo
    int continueAttack = 1;                 // hits per combo: the number of attackAnimation clips
    float continueAttackDelay = 0.8f;       // pause between the hits of a combo
    int manaCost = 10;                      // mana taken per hit; it may go below zero
    AIStatef followState = AIStatef::FollowMaster;
    float distance = 0;        // last measured distance to the monster, at the own height
    float masterDistance = 0;  // last measured distance to the master, at the own height
    int atk = 0;               // powers stamped on payloads (StatusC.atk, StatusC.matk)
    int mag = 0;
    bool cancelAttack = false;  // set by a hurt reaction: the running combo ends without its hit
    bool meleefwd = false;      // a lunge runs
    AIatkType attackType = AIatkType::Immobile;
    std::vector<eng::AssetRef<eng::AudioClip>> attackVoice{3};  // voice per hit, by hit index
    eng::AssetRef<eng::AudioClip> hurtVoice;                    // handed to StatusC.hurtVoice

    void Start() override;
    void Update() override;

    // The monster's (master's) position at the own height; the own position (the zero
    // vector) without one.
    eng::Vec3 GetDestination() const;
    eng::Vec3 GetMasterPosition() const;
    // The nearest "Enemy" (the first found wins a tie) into followTarget; with none the
    // target is cleared and the brain turns to FollowMaster, running.
    void FindClosest();
    // After a combo: follow a far master, idle without a monster, attack again in
    // reach, else chase.
    void CheckDistance();
    eng::Routine Attack();
    eng::Routine MeleeDash();

    static void Reflect(eng::Reflector<AIfriendC>& r);

private:
    StatusC* Status() const { return status_.get(); }
    void Run() { rig_.Locomotion(true, movingAnimation); }
    void Idle() { rig_.Locomotion(false, idleAnimation); }
    void GoTo(AIStatef state);
    // The master got too far: back to it, remembering the monster left behind.
    void BreakOff();
    // Idle leaves `target` alone: the ally broke off from it, and it has not come
    // kRecallMargin closer to the master since.
    bool BrokeOffFrom(const eng::GameObject& target) const;
    float FromMaster(const eng::GameObject& target) const;
    void Toward(eng::Vec3 point);
    void IgnoreMaster();
    void TakeNewMaster();
    bool PlayHit(int c);
    float Flat(eng::Vec3 p) const;

    eng::Ref<StatusC> status_;
    BrainRig rig_;
    std::vector<eng::GameObject*> found_;  // FindClosest's lookups, kept between frames
    eng::Ref<eng::GameObject> brokeOffFrom_;  // the monster of the last break-off
    float brokeOffAt_ = 0;                    // its distance from the master then
    bool warnedNoClip_ = false;
};

constexpr std::array<eng::EnumEntry<AIfriendC::AIStatef>, 5> EnumEntries(AIfriendC::AIStatef) {
    using S = AIfriendC::AIStatef;
    return {{{"Moving", S::Moving}, {"Pausing", S::Pausing}, {"Escape", S::Escape}, {"Idle", S::Idle},
             {"FollowMaster", S::FollowMaster}}};
}
constexpr std::array<eng::EnumEntry<AIfriendC::AIatkType>, 2> EnumEntries(AIfriendC::AIatkType) {
    using A = AIfriendC::AIatkType;
    return {{{"Immobile", A::Immobile}, {"MeleeDash", A::MeleeDash}}};
}

}  // namespace game
