/*
 * Carries out a character brain's decisions as movement, animation, sound and spawned attacks.
 * Bind has to run first: it fills the handles that the other methods work through, and until then
 * those do nothing. Animation takes one of two paths by useMecanim_, and Bind looks up only the
 * animator or only the clip Animation to match. Handles are tested at each use, so a component the
 * character lacks turns the call into a no-op.
 */
#include "game/combat/brain_rig.h"

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/physics/character_controller.h"
#include "game/combat/bullet_status.h"

namespace game {

namespace {
constexpr float kFade = 0.2f;  // seconds of every locomotion cross-fade
}

void BrainRig::Bind(eng::GameObject& self, eng::GameObject& model, bool useMecanim,
                    eng::Ref<eng::Animator>& animator) {
    self_ = &self;
    mover_ = self.GetComponent<eng::CharacterController>();
    audio_ = self.GetComponent<eng::AudioSource>();
    useMecanim_ = useMecanim;
    if (useMecanim) {
        // An animator the caller has already set wins. One found here is written back through the
        // reference, so the brain's own field holds it too.
        if (!animator) animator = model.GetComponentInChildren<eng::Animator>();
        animator_ = animator;
    } else {
        animation_ = model.GetComponentInChildren<eng::Animation>();
    }
}

eng::Animation* BrainRig::animation() const { return animation_.get(); }
eng::CharacterController* BrainRig::mover() const { return mover_.get(); }

void BrainRig::Locomotion(bool run, const eng::AssetRef<eng::AnimationClip>& clip) {
    if (useMecanim_) {
        SetFlag("run", run);
    } else if (eng::Animation* anim = animation_.get(); anim && clip) {
        anim->CrossFade(*clip, kFade);
    }
}

// On the animator path only the clip's name counts: it must match a state of the animator, and
// `queued` has no effect.
void BrainRig::PlayAttack(const eng::AnimationClip& clip, bool queued) {
    if (useMecanim_) {
        if (eng::Animator* a = animator_.get()) a->Play(clip.name);
    } else if (eng::Animation* anim = animation_.get()) {
        if (queued) {
            anim->PlayQueued(clip, eng::QueueMode::PlayNow);
        } else {
            anim->Play(clip);
        }
    }
}

void BrainRig::SetFlag(const char* name, bool value) {
    if (eng::Animator* a = animator_.get()) a->SetBool(name, value);
}

void BrainRig::Walk(eng::Vec3 velocity) {
    if (eng::CharacterController* cc = mover_.get()) cc->QueueSimpleMove(velocity);
}

void BrainRig::Face(eng::Vec3 worldPoint) {
    eng::GameObject* self = self_.get();
    if (!self) return;
    eng::Vec3 d = worldPoint - self->transform().position();
    d.y = 0;
    // The squared ground distance is compared, so a point within a millionth of a metre gives no
    // usable direction and the rotation stays as it was.
    if (d.x * d.x + d.z * d.z > 1e-12f) self->transform().SetRotation(eng::LookRotation(d));
}

void BrainRig::Voice(const eng::AudioClip* clip) {
    if (eng::AudioSource* source = audio_.get(); source && clip) source->PlayOneShot(*clip);
}

eng::GameObject* BrainRig::SpawnPayload(const eng::TemplateRef& prefab, const eng::Ref<eng::GameObject>& point,
                                        int atk, int matk, std::string_view side) {
    eng::GameObject* self = self_.get();
    if (!self) return nullptr;
    eng::Transform& at = point ? point->transform() : self->transform();
    eng::GameObject* bullet = self->world().Instantiate(prefab, at.position(), at.rotation());
    if (!bullet) return nullptr;
    // Stamped straight after the spawn, because components beside the payload read its shooter in
    // their Start. An object without a BulletStatusC is still returned, just unstamped.
    if (BulletStatusC* payload = bullet->GetComponent<BulletStatusC>())
        payload->Setting(atk, matk, std::string(side), self);
    return bullet;
}

}  // namespace game
