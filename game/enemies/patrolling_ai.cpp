/*
 * Alternates a character between standing and walking while its brain reports Idle. Start copies
 * the clips and animator settings from the brain, Update runs the two-state timer and moves the
 * body through the character controller, and Play switches the animation at each change. Both
 * variants share this code and differ in the default speed and in which of the brain's clips they
 * walk with.
 */
#include "game/enemies/patrolling_ai.h"

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "engine/physics/character_controller.h"
#include "game/combat/status.h"
#include "game/enemies/ai_enemy.h"

namespace game {

namespace {
constexpr float kFade = 0.2f;
}

// The reference is bound to a field of the derived object that is not constructed yet, so this
// constructor may bind it but must not read or assign the clip.
Patrolling::Patrolling(const Row& row, eng::AssetRef<eng::AnimationClip>& walkClip)
    : speed(row.speed), brainClip_(row.brainClip), walkClip_(walkClip) {}

PatrollingAiC::PatrollingAiC() : Patrolling({4, &EnemyBrain::movingAnimation}, movingAnimation) {}
PatrollingAiB::PatrollingAiB() : Patrolling({2, &EnemyBrain::walkAnimation}, walkAnimation) {}

void Patrolling::Start() {
    if (!ai) ai = GetComponent<EnemyBrain>();
    mover_ = GetComponent<eng::CharacterController>();
    if (EnemyBrain* brain = ai.get()) {
        useMecanim = brain->useMecanim;
        // Assigning through the reference puts the brain's clip into the variant's own
        // movingAnimation or walkAnimation field.
        walkClip_ = brain->*brainClip_;
        idleAnimation = brain->idleAnimation;
        animator = brain->animator;
    }
    StatusC* status = GetComponent<StatusC>();
    mainModel = status && status->mainModel ? status->mainModel : eng::Ref<eng::GameObject>(&gameObject());
    if (useMecanim && !animator) animator = mainModel->GetComponentInChildren<eng::Animator>();
    if (!useMecanim) animation_ = mainModel->GetComponentInChildren<eng::Animation>();
}

void Patrolling::Play(bool walking) {
    if (useMecanim) {
        if (eng::Animator* a = animator.get()) a->SetBool("run", walking);
        return;
    }
    const eng::AssetRef<eng::AnimationClip>& clip = walking ? walkClip_ : idleAnimation;
    if (eng::Animation* anim = animation_.get(); anim && clip) anim->CrossFade(*clip, kFade);
}

void Patrolling::Update() {
    EnemyBrain* brain = ai.get();
    // Leaving before the timer freezes wait and state while the brain is busy, so the cycle later
    // resumes where it stopped.
    if (!brain || brain->followState != EnemyBrain::AIState::Idle) return;
    if (state == 1)
        if (eng::CharacterController* cc = mover_.get()) cc->QueueSimpleMove(transform().forward() * speed);
    if (state == 0 && wait >= idleDuration) {
        eng::Vec3 e = transform().eulerAngles();
        // The whole-number range leaves out its upper end, so headings run from 0 to 359 degrees.
        e.y = float(world().random.Range(0, 360));
        transform().SetEulerAngles(e);
        Play(true);
        wait = 0;
        state = 1;
    }
    // The walking branch above has just zeroed wait, so with a positive moveDuration this cannot
    // end a walk in the frame that began it.
    if (state == 1 && wait >= moveDuration) {
        Play(false);
        wait = 0;
        state = 0;
    }
    wait += world().time.deltaTime;
}

// The list is split in two so that the variant's clip falls between state and idleAnimation.
template <class T, class AddClip>
void Patrolling::ReflectPatrolling(eng::Reflector<T>& r, AddClip addClip) {
    ENG_FIELDS(r, speed, ai, state);
    addClip(r);
    ENG_FIELDS(r, idleAnimation, mainModel, idleDuration, moveDuration, wait, useMecanim, animator);
}

void PatrollingAiC::Reflect(eng::Reflector<PatrollingAiC>& r) {
    ReflectPatrolling(r, [](auto& clip) { ENG_FIELDS(clip, movingAnimation); });
}

void PatrollingAiB::Reflect(eng::Reflector<PatrollingAiB>& r) {
    ReflectPatrolling(r, [](auto& clip) { ENG_FIELDS(clip, walkAnimation); });
}

}  // namespace game
