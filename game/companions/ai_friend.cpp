/*
 * Runs a companion as a state machine stepped once per frame, with combos running beside it as
 * routines. Start binds the rig and shares the model and clips with StatusC, and Update then picks
 * the nearest monster and acts on followState. Attack holds freeze while it swings, which keeps
 * Update from moving or retargeting, and ends in CheckDistance, which chooses the next state or
 * starts another combo. Update and the routines talk through flags: cancelAttack cuts a combo,
 * meleefwd turns frames into a lunge. StatusC's own freeze and flinch are tested before these.
 */
#include "game/companions/ai_friend.h"

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/world.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics_world.h"
#include "game/combat/status.h"
#include "game/companions/spawn_partner.h"
#include "game/core/types.h"

namespace game {

namespace {
constexpr float kStaggerSpeed = 5;      // backward while hurt
constexpr float kLungeSpeed = 5;        // forward during a MeleeDash hit
constexpr float kLungeSeconds = 0.2f;
constexpr float kChaseLeash = 7;        // a chase (or a finished combo) returns to a master this far
constexpr float kFightLeash = 12;       // a fight in reach breaks off with the master this far
constexpr float kNearMaster = 3;        // following ends this close to the master
constexpr float kEngageHeight = 3;      // largest height difference at which Idle engages
constexpr float kRecallMargin = 2;      // how much closer a monster broken off from must come
constexpr int kHurtLayer = 10;
}  // namespace

void AIfriendC::Reflect(eng::Reflector<AIfriendC>& r) {
    ENG_FIELDS(r, master, nametag, mainModel, useMecanim, animator, followTarget, approachDistance, detectRange,
               lostSight, speed, jarak, movingAnimation, idleAnimation, attackAnimation, hurtAnimation, stability,
               freeze, attackPrefab, attackPoint, attackCast, attackDelay, continueAttack, continueAttackDelay,
               manaCost, followState, distance, masterDistance, atk, mag, cancelAttack, meleefwd, attackType,
               attackVoice, hurtVoice);
    ENG_METHODS(r, FindClosest, CheckDistance, Attack, MeleeDash);
}

// Without a StatusC this stops early, and Update then does nothing on each frame. The model is
// settled before it is handed to StatusC and bound to the rig, and the rig must be bound before
// IgnoreMaster, which asks it for the mover.
void AIfriendC::Start() {
    gameObject().SetTag(nametag);
    status_ = GetComponent<StatusC>();
    StatusC* status = Status();
    if (!status) {
        world().log.Warning("The brain of " + gameObject().name + " needs a StatusC");
        return;
    }
    if (!mainModel) mainModel = status->mainModel ? status->mainModel : eng::Ref<eng::GameObject>(&gameObject());
    if (!master) master = world().FindWithTag(tags::kPlayer);
    if (!attackPoint) attackPoint = &gameObject();
    status->useMecanim = useMecanim;
    status->mainModel = mainModel;
    continueAttack = int(attackAnimation.size());
    atk = status->atk;
    mag = status->matk;
    followState = AIStatef::FollowMaster;
    rig_.Bind(gameObject(), *mainModel, useMecanim, animator);
    if (useMecanim) {
        rig_.SetFlag("run", true);
    } else if (eng::Animation* anim = rig_.animation()) {
        if (movingAnimation) anim->Play(*movingAnimation);
        if (hurtAnimation) {
            // On a layer of its own, above the default one, the hurt clip can play over the
            // walking or attack clip instead of competing with it.
            anim->State(*hurtAnimation).layer = kHurtLayer;
            status->hurt = hurtAnimation;
        }
    }
    IgnoreMaster();
    if (hurtVoice) status->hurtVoice = hurtVoice;
}

// Turns off collision between the two movers so that the ally and its master don't block each
// other. It must run again for each new master, because the exemption covers just this pair.
void AIfriendC::IgnoreMaster() {
    eng::GameObject* m = master.get();
    eng::CharacterController* own = rig_.mover();
    eng::CharacterController* theirs = m ? m->GetComponent<eng::CharacterController>() : nullptr;
    if (own && theirs) world().Get<eng::PhysicsWorld>().IgnoreCollision(*own, *theirs);
}

// A companion whose hero fell follows the next hero and joins its roster; one that
// finds the roster full leaves the game.
void AIfriendC::TakeNewMaster() {
    eng::GameObject* hero = world().FindWithTag(tags::kPlayer);
    if (!hero) return;
    master = hero;
    IgnoreMaster();
    if (!SpawnPartnerC::Adopt(*hero, gameObject())) world().Destroy(gameObject());
}

// Measures the full distance to p. It is level only because callers pass GetDestination or
// GetMasterPosition, which already sit at the own height.
float AIfriendC::Flat(eng::Vec3 p) const { return glm::length(p - transform().position()); }

eng::Vec3 AIfriendC::GetDestination() const {
    eng::Vec3 here = transform().position();
    eng::GameObject* target = followTarget.get();
    if (!target) return here;
    eng::Vec3 p = target->transform().position();
    return {p.x, here.y, p.z};
}

eng::Vec3 AIfriendC::GetMasterPosition() const {
    eng::GameObject* m = master.get();
    if (!m) return eng::vec3::zero;
    eng::Vec3 p = m->transform().position();
    return {p.x, transform().position().y, p.z};
}

// Compares squared lengths, which order the same as lengths and save a root per monster. Height
// counts here, so a monster overhead is not taken for a near one.
void AIfriendC::FindClosest() {
    found_.clear();
    world().FindGameObjectsWithTag(tags::kEnemy, found_);
    const eng::Vec3 here = transform().position();
    eng::GameObject* best = nullptr;
    float bestDistance = 0;
    for (eng::GameObject* o : found_) {
        eng::Vec3 d = o->transform().position() - here;
        float sq = glm::dot(d, d);
        if (!best || sq < bestDistance) {
            best = o;
            bestDistance = sq;
        }
    }
    followTarget = best;
    if (!best) {
        followState = AIStatef::FollowMaster;
        Run();
    }
}

void AIfriendC::GoTo(AIStatef state) {
    followState = state;
    if (state == AIStatef::Moving || state == AIStatef::FollowMaster) {
        Run();
    } else {
        Idle();
    }
}

// Without a target the earlier remembered monster and its distance stay as they were.
void AIfriendC::BreakOff() {
    if (eng::GameObject* target = followTarget.get()) {
        brokeOffFrom_ = target;
        brokeOffAt_ = FromMaster(*target);
    }
    GoTo(AIStatef::FollowMaster);
}

bool AIfriendC::BrokeOffFrom(const eng::GameObject& target) const {
    // A monster left behind at 9 m from the master is ignored while it is more than 7 m from him,
    // and engaged again at 7 m or nearer. Any other monster passes at once.
    return &target == brokeOffFrom_.get() && FromMaster(target) > brokeOffAt_ - kRecallMargin;
}

float AIfriendC::FromMaster(const eng::GameObject& target) const {
    eng::Vec3 d = target.transform().position() - GetMasterPosition();
    // Height is dropped so that a monster on a slope is judged by ground distance alone.
    d.y = 0;
    return glm::length(d);
}

void AIfriendC::Toward(eng::Vec3 point) {
    rig_.Walk(transform().forward() * speed);
    rig_.Face(point);
}

void AIfriendC::Update() {
    StatusC* status = Status();
    if (!status || world().time.timeScale == 0) return;
    if (!master) {
        TakeNewMaster();
        return;
    }
    if (status->freeze) return;
    if (useMecanim) rig_.SetFlag("hurt", status->flinch);
    // The hurt reaction comes before the combo's own stand-still, so a hit during a
    // combo cuts it.
    if (status->flinch) {
        // Attack reads this after its cast wait, so a flinch during the wind-up stops the payload.
        // Attack clears it when the next combo starts.
        cancelAttack = true;
        rig_.Walk(-transform().forward() * kStaggerSpeed);
        return;
    }
    if (meleefwd) {
        rig_.Walk(transform().forward() * kLungeSpeed);
        return;
    }
    if (freeze) return;
    // Reached only with no combo holding freeze, so a combo keeps its target even when another
    // monster comes nearer.
    FindClosest();

    eng::GameObject* target = followTarget.get();
    switch (followState) {
        case AIStatef::Moving: {
            masterDistance = Flat(GetMasterPosition());
            if (masterDistance > kChaseLeash || !target) {
                BreakOff();
                break;
            }
            distance = Flat(GetDestination());
            // Reach is measured in a straight line, unlike distance. A monster 2 m away and 3 m
            // higher is about 3.6 m off, so with an approachDistance of 3 the chase goes on.
            const float reach = glm::length(target->transform().position() - transform().position());
            if (reach <= approachDistance) {
                GoTo(AIStatef::Pausing);
                StartRoutine(Attack());
            } else if (reach >= lostSight) {
                // Only hit points are restored; mana keeps its value.
                status->health = status->maxHealth;
                GoTo(AIStatef::Idle);
            } else {
                Toward(GetDestination());
            }
            break;
        }
        case AIStatef::Pausing:
            if (!target) break;
            rig_.Face(GetDestination());
            distance = Flat(GetDestination());
            masterDistance = Flat(GetMasterPosition());
            if (masterDistance > kFightLeash) {
                BreakOff();
            } else if (distance > approachDistance) {
                GoTo(AIStatef::Moving);
            }
            break;
        case AIStatef::Idle:
            masterDistance = Flat(GetMasterPosition());
            if (target) {
                distance = Flat(GetDestination());
                const float height = std::abs(target->transform().position().y - transform().position().y);
                if (height <= kEngageHeight && distance < detectRange && !BrokeOffFrom(*target)) {
                    GoTo(AIStatef::Moving);
                    break;
                }
            }
            if (masterDistance > jarak) GoTo(AIStatef::FollowMaster);
            break;
        // Monsters are not engaged from this state: the ally first has to come within kNearMaster
        // and turn Idle.
        case AIStatef::FollowMaster:
            if (glm::length(master->transform().position() - transform().position()) <= kNearMaster) {
                GoTo(AIStatef::Idle);
            } else {
                Toward(GetMasterPosition());
            }
            break;
        case AIStatef::Escape:
            break;
    }
}

bool AIfriendC::PlayHit(int c) {
    const auto& clip = attackAnimation[size_t(c)];
    if (clip) {
        rig_.PlayAttack(*clip, true);
        return true;
    }
    // An entry left empty (the default) swings without a clip: said once.
    if (!warnedNoClip_) world().log.Warning("Please assign Attack Animation");
    warnedNoClip_ = true;
    return false;
}

// With two clips and the default times, payloads leave at 0.5 s and 1.8 s, the last hit's pause
// ends at 2.6 s and freeze drops at 3.6 s. The powers are read once at the start, so a change in
// StatusC counts from the next combo.
eng::Routine AIfriendC::Attack() {
    if (!Status()) co_return;
    atk = Status()->atk;
    mag = Status()->matk;
    cancelAttack = false;
    int c = 0;
    // The list size is tested beside continueAttack because PlayHit indexes the list unchecked.
    // The target is tested before each hit, so a combo ends early once its monster is gone.
    while (c < continueAttack && c < int(attackAnimation.size()) && followTarget) {
        freeze = true;
        if (attackType == AIatkType::MeleeDash) StartRoutine(MeleeDash());
        rig_.Face(GetDestination());
        PlayHit(c);
        co_await eng::Wait(attackCast);
        // Fetched again after the wait, since the component may have gone while the routine slept.
        StatusC* status = Status();
        if (!status) co_return;
        // A cut combo keeps standing through its recovery, so no second combo can
        // start beside it; then it decides again like any other.
        if (cancelAttack && !status->freeze) break;
        if (size_t(c) < attackVoice.size()) rig_.Voice(attackVoice[size_t(c)].get());
        rig_.SpawnPayload(attackPrefab, attackPoint, atk, mag, kSidePlayer);
        status->mana = SubWrap(status->mana, manaCost);
        ++c;
        co_await eng::Wait(continueAttackDelay);
    }
    co_await eng::Wait(attackDelay);
    // Dropped before CheckDistance, which may start the next combo; clearing it afterwards could
    // undo that combo's own hold.
    freeze = false;
    CheckDistance();
}

// Only raises the flag; Update does the moving. At 5 m/s for 0.2 s a lunge covers about 1 m, less
// if a flinch takes over the frames.
eng::Routine AIfriendC::MeleeDash() {
    meleefwd = true;
    co_await eng::Wait(kLungeSeconds);
    meleefwd = false;
}

// The master is tested first, so with him 8 m away the ally leaves even a monster in reach. This
// is stricter than the 12 m leash of Pausing.
void AIfriendC::CheckDistance() {
    masterDistance = Flat(GetMasterPosition());
    eng::GameObject* target = followTarget.get();
    if (masterDistance > kChaseLeash) {
        BreakOff();
    } else if (!target) {
        GoTo(AIStatef::Idle);
    } else if (glm::length(target->transform().position() - transform().position()) <= approachDistance) {
        rig_.Face(GetDestination());
        StartRoutine(Attack());
    } else {
        GoTo(AIStatef::Moving);
    }
}

}  // namespace game
