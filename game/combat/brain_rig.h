#pragma once
// The body a character brain steers, shared by the monster and the ally brains: the
// character mover it walks with, the clip animation or state-machine animator of its
// model, its audio source, and how it spawns its attack payloads. A brain binds it on
// its first frame and keeps its own tuning fields; the rig keeps only handles.
#include <string>

#include "engine/core/assets.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"

namespace eng {
class Animation;
class AnimationClip;
class Animator;
class AudioClip;
class AudioSource;
class CharacterController;
}  // namespace eng

namespace game {

class BrainRig {
public:
    // Looks up the mover and the audio source on `self`, and on `model` the Animator
    // (with `useMecanim`; `animator` is filled when unset) or the clip Animation.
    void Bind(eng::GameObject& self, eng::GameObject& model, bool useMecanim, eng::Ref<eng::Animator>& animator);

    // The run or idle animation: the animator's bool "run", else a 0.2 s cross-fade
    // to `clip` (nothing without one).
    void Locomotion(bool run, const eng::AssetRef<eng::AnimationClip>& clip);
    // Starts an attack clip at once: the animator state named after it, else the clip
    // (`queued`: a play-now copy over the layer, which then returns to what it played).
    void PlayAttack(const eng::AnimationClip& clip, bool queued);
    // The animator's bool `name`; nothing with clip animation.
    void SetFlag(const char* name, bool value);
    // Walks at `velocity` (metres per second) with gravity, for this frame step: queued,
    // so that a crowd's brains move together after the Update phase.
    void Walk(eng::Vec3 velocity);
    // Turns the body about the vertical only, toward `worldPoint`.
    void Face(eng::Vec3 worldPoint);
    // Plays `clip` once on the audio source (nothing without either).
    void Voice(const eng::AudioClip* clip);
    // Spawns `prefab` at `point` (the body when unset) and stamps its payload with the
    // powers, the side and the body as shooter. Null when nothing was spawned.
    eng::GameObject* SpawnPayload(const eng::TemplateRef& prefab, const eng::Ref<eng::GameObject>& point, int atk,
                                  int matk, std::string_view side);

    eng::Animation* animation() const;
    eng::CharacterController* mover() const;

private:
    eng::Ref<eng::GameObject> self_;
    eng::Ref<eng::CharacterController> mover_;
    eng::Ref<eng::Animation> animation_;
    eng::Ref<eng::Animator> animator_;
    eng::Ref<eng::AudioSource> audio_;
    bool useMecanim_ = false;
};

}  // namespace game
