/*
 * Drives a character through idle, chase and attack. Start links it to its StatusC, and without
 * one Update does nothing. Each Update then refreshes the target, handles a flinch first and
 * advances followState. Coming into range starts the Attack coroutine, which holds freeze across
 * its waits so that Update stands aside; CheckDistance then repeats the attack or resumes the
 * chase. UseSkill is started from outside and shares freeze and cancelAttack with Attack.
 */
#include "game/enemies/ai_enemy.h"

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/physics_world.h"
#include "game/combat/bullet_status.h"
#include "game/combat/status.h"
#include "game/core/types.h"

namespace game {

namespace {

constexpr float kKnockBackSpeed = 5;     // metres per second backward while flinching
constexpr float kNoticeHeight = 4;       // largest height difference at which a target is noticed
constexpr int kHurtLayer = 10;

constexpr std::string_view kEnemyTargets[] = {tags::kPlayer, tags::kAlly, tags::kAlly2, tags::kAlly3};
constexpr std::string_view kNpcTargets[] = {tags::kPlayer, tags::kAlly};

// Squared length on the ground, height ignored; callers take the root. (3, 9, 4) gives 25, so 5
// metres.
constexpr float Horizontal(eng::Vec3 d) { return d.x * d.x + d.z * d.z; }

}  // namespace

EnemyBrain::EnemyBrain(const Row& row)
    : tagging(row.tagging),
      useMecanim(row.useMecanim),
      approachDistance(row.approachDistance),
      detectRange(row.detectRange),
      lostSight(row.lostSight),
      speed(row.speed),
      candidateTags_(row.candidateTags) {}

AIenemyC::AIenemyC() : EnemyBrain({"Enemy", false, 2, 15, 100, 4, kEnemyTargets}) {}
// Unless larger ranges are set, this one hardly chases: hurt with a target 5 m away it turns to
// Moving, then finds 5 >= 0.02, heals to full and goes back to Idle.
AInpcC::AInpcC() : EnemyBrain({"NPC", true, 0.01f, 0.01f, 0.02f, 2, kNpcTargets}) {}

StatusC* EnemyBrain::Status() const { return status_.get(); }

void EnemyBrain::Start() {
    gameObject().SetTag(tagging);
    if (!attackPoint) attackPoint = &gameObject();
    status_ = GetComponent<StatusC>();
    agent_ = GetComponent<eng::NavMeshAgent>();
    StatusC* status = Status();
    if (!status) {
        world().log.Warning("The brain of " + gameObject().name + " needs a StatusC");
        return;
    }
    // StatusC's model wins over one set on the brain, and the result is written back so that both
    // animate the same object.
    mainModel = status->mainModel ? status->mainModel : eng::Ref<eng::GameObject>(&gameObject());
    status->useMecanim = useMecanim;
    status->mainModel = mainModel;
    // Attack objects are stamped with these copies, which are taken here once; a later change in
    // StatusC does not reach them through this code.
    atk = status->atk;
    matk = status->matk;
    followState = AIState::Idle;
    rig_.Bind(gameObject(), *mainModel, useMecanim, animator);
    if (!useMecanim) {
        if (eng::Animation* anim = rig_.animation()) {
            if (idleAnimation) anim->Play(*idleAnimation);
            if (hurtAnimation) anim->State(*hurtAnimation).layer = kHurtLayer;
        }
        status->hurt = hurtAnimation;
    }
    if (hurtVoice) status->hurtVoice = hurtVoice;
}

// Squared distances order targets as real ones do, without a root. The strict comparison keeps the
// first one found: a Player and an Ally both 3 m away give 9 and 9, and the Player stays.
eng::GameObject* EnemyBrain::FindClosest() {
    gos.clear();
    for (std::string_view tag : candidateTags_) {
        found_.clear();
        world().FindGameObjectsWithTag(tag, found_);
        for (eng::GameObject* o : found_) gos.emplace_back(o);
    }
    eng::Vec3 here = transform().position();
    eng::GameObject* best = nullptr;
    float bestDistance = 0;
    for (const eng::Ref<eng::GameObject>& ref : gos) {
        eng::GameObject* o = ref.get();
        eng::Vec3 d = o->transform().position() - here;
        float sq = glm::dot(d, d);
        if (!best || sq < bestDistance) {
            best = o;
            bestDistance = sq;
        }
    }
    return best;
}

eng::Vec3 EnemyBrain::GetDestination() const {
    eng::Vec3 here = transform().position();
    eng::GameObject* target = followTarget.get();
    if (!target) return here;
    eng::Vec3 p = target->transform().position();
    // The target's height is dropped so that facing it does not tilt the character: from height 0,
    // a target at (3, 2, 5) gives (3, 0, 5).
    return {p.x, here.y, p.z};
}

void EnemyBrain::PathFinding(eng::Vec3 target) {
    if (eng::NavMeshAgent* agent = agent_.get()) agent->SetDestination(target);
}

void EnemyBrain::Update() {
    StatusC* status = Status();
    if (!status || world().time.timeScale == 0) return;
    // With no hero in the world the search is skipped and the previous target stays, even if
    // allies are present.
    if (world().FindWithTag(tags::kPlayer)) followTarget = FindClosest();
    if (useMecanim) rig_.SetFlag("hurt", status->flinch);
    // Tested before freeze, so a hit during a cast still pushes the character back and cancels the
    // pending spawn. The flag above is sent before this return so that the animator sees both the
    // start and the end of the flinch.
    if (status->flinch) {
        cancelAttack = true;
        rig_.Walk(-transform().forward() * kKnockBackSpeed);
        followState = AIState::Moving;
        return;
    }
    eng::GameObject* target = followTarget.get();
    if (freeze || status->freeze || !target) return;

    eng::Vec3 here = transform().position();
    eng::Vec3 there = target->transform().position();
    eng::Vec3 d = there - here;
    switch (followState) {
        case AIState::Idle: {
            distance = std::sqrt(Horizontal(d));
            bool hurt = status->health < status->maxHealth;
            // Being below full health skips both range tests. Unhurt, with detectRange 15, a
            // target 12 m off is noticed at 4 m higher but not at 5.
            if (hurt || (distance < detectRange && std::abs(d.y) <= kNoticeHeight)) followState = AIState::Moving;
            break;
        }
        case AIState::Moving:
            PlayRun();
            distance = glm::length(d);
            if (distance <= approachDistance) {
                followState = AIState::Pausing;
                StartRoutine(Attack());
            } else if (distance >= lostSight) {
                status->health = status->maxHealth;
                PlayIdle();
                followState = AIState::Idle;
            } else if (useNavMeshAgent) {
                PathFinding(there);
            } else {
                // The step follows the heading from before this frame's turn.
                rig_.Walk(transform().forward() * speed);
                rig_.Face(GetDestination());
            }
            break;
        // A running attack holds freeze, so this case is reached after a refused one, for example
        // with a wall between. Attacks start from Moving and CheckDistance, not from here.
        case AIState::Pausing:
            PlayIdle();
            rig_.Face(GetDestination());
            distance = std::sqrt(Horizontal(d));
            if (distance > approachDistance) followState = AIState::Moving;
            break;
        case AIState::Patrol:
            break;
    }
}

void EnemyBrain::SpawnAttack(const eng::TemplateRef& prefab) {
    // Both brains pass the Enemy side, AInpcC included, whatever the character's tag.
    rig_.SpawnPayload(prefab, attackPoint, atk, matk, kSideEnemy);
}

eng::Routine EnemyBrain::Attack() {
    StatusC* status = Status();
    eng::GameObject* target = followTarget.get();
    if (!status) co_return;
    if (notAttackBehindWall && target) {
        eng::RaycastHit hit;
        auto& physics = world().Get<eng::PhysicsWorld>();
        // Triggers are ignored so that a zone lying between the two is not taken for the first
        // hit.
        if (physics.Linecast(transform().position(), target->transform().position(), hit, eng::kDefaultRaycastLayers,
                             eng::QueryTriggers::Ignore)) {
            eng::GameObject* first = hit.gameObject();
            if (first && first->CompareTag(tags::kWall)) {
                if (useNavMeshAgent) PathFinding(target->transform().position());
                followState = AIState::Pausing;
                co_return;
            }
        }
    }
    // Clears a cancel left by an earlier flinch; otherwise this attack would play its clip and
    // spawn nothing.
    cancelAttack = false;
    if (status->flinch || status->freeze || freeze || attacking) co_return;
    freeze = true;
    attacking = true;
    if (attackAnimation) rig_.PlayAttack(*attackAnimation, false);
    co_await eng::Wait(attackCast);
    // Read once, after the cast. With the default 0.3 s cast, a flinch at 0.1 s drops both the
    // spawn and the recovery, while one at 0.4 s comes too late to stop the attack object.
    if (!cancelAttack) {
        rig_.Voice(attackVoice.get());
        SpawnAttack(bulletPrefab);
        co_await eng::Wait(attackDelay);
    }
    // Both flags must be down before CheckDistance, because the Attack it may start refuses to run
    // while either is set.
    freeze = false;
    attacking = false;
    CheckDistance();
}

void EnemyBrain::CheckDistance() {
    // Looked up again because the target may have changed or gone during Attack's waits.
    eng::GameObject* target = followTarget.get();
    if (!target) {
        PlayIdle();
        followState = AIState::Idle;
        return;
    }
    eng::Vec3 there = target->transform().position();
    if (glm::length(there - transform().position()) <= approachDistance) {
        rig_.Face(GetDestination());
        StartRoutine(Attack());
    } else {
        followState = AIState::Moving;
        PlayRun();
    }
}

// MonsterSkillC starts this on the brain. The arguments are taken by value because the coroutine
// still uses them after its waits, when a reference to the caller's temporary could dangle.
eng::Routine EnemyBrain::UseSkill(eng::TemplateRef skill, float castTime, float delay, std::string anim, float dist) {
    cancelAttack = false;
    eng::GameObject* target = followTarget.get();
    StatusC* status = Status();
    if (flinch || !target || !status) co_return;
    if (glm::length(target->transform().position() - transform().position()) >= dist) co_return;
    if (status->silence || status->freeze || castSkill) co_return;
    freeze = true;
    castSkill = true;
    if (anim.empty()) {
        // a skill without a clip casts standing as it is
    } else if (useMecanim) {
        if (eng::Animator* a = animator.get()) a->Play(anim);
    } else if (eng::Animation* clips = rig_.animation()) {
        clips->Play(anim);
    }
    co_await eng::Wait(castTime);
    if (!cancelAttack) {
        SpawnAttack(skill);
        co_await eng::Wait(delay);
    }
    freeze = false;
    castSkill = false;
    // followState is left as it was, so the next Update goes on from the state the skill
    // interrupted.
    PlayRun();
}

namespace {

// The two classes need different Reflector types; the template keeps one field list for both, so a
// new brain field is added here once.
template <class T>
void ReflectBrain(eng::Reflector<T>& r) {
    ENG_FIELDS(r, mainModel, tagging, useMecanim, animator, followTarget, approachDistance, detectRange, lostSight,
               speed, movingAnimation, walkAnimation, idleAnimation, attackAnimation, hurtAnimation, flinch, freeze,
               bulletPrefab, attackPoint, attackCast, attackDelay, followState, distance, atk, matk, cancelAttack,
               attacking, castSkill, gos, attackVoice, hurtVoice, useNavMeshAgent, notAttackBehindWall);
    ENG_METHODS(r, PathFinding, CheckDistance, Attack);
}

}  // namespace

void AIenemyC::Reflect(eng::Reflector<AIenemyC>& r) { ReflectBrain(r); }
void AInpcC::Reflect(eng::Reflector<AInpcC>& r) { ReflectBrain(r); }

}  // namespace game
