// Animation and sound: clips and animator states on the resolved target, music and
// one-shot sounds on the target's audio source.
#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "game/combat/status.h"
#include "game/events/actions/action_table.h"

namespace game::actions {
namespace {

// The resolved target, or the model its StatusC animates.
eng::GameObject* Animated(EventSetting& s) {
    eng::GameObject* obj = s.SetTarget();
    if (!obj) return nullptr;
    // Falls back to the object itself when it has no StatusC or the model is unset.
    if (auto* status = obj->GetComponent<StatusC>())
        if (eng::GameObject* model = status->mainModel.get()) return model;
    return obj;
}

// boolVar chooses between stopping the clip and playing it on layer intVar. Problems are reported
// through Gap, and each path still reaches NextEvent, so a badly set up step does not stall the
// event.
void PlayLegacyAnimation(EventSetting& s) {
    if (eng::GameObject* obj = Animated(s)) {
        auto* anim = obj->GetComponent<eng::Animation>();
        if (!anim) {
            s.Gap("Target not have Animation Component");
        } else if (!s.animClip) {
            s.Gap("You didn't assign Animation Clip yet");
        } else if (s.boolVar) {
            anim->Stop(s.animClip->name);
        } else {
            // The layer is set before the clip is queued, so playback begins with it.
            anim->State(*s.animClip).layer = s.intVar;
            anim->PlayQueued(*s.animClip, eng::QueueMode::PlayNow);
        }
    }
    s.NextEvent();
}

// boolVar takes precedence: it fires the trigger named in stringVar and ignores animClip.
// Otherwise the clip's name is used as the state name, so the animator needs a state called the
// same.
void PlayMecanimAnimation(EventSetting& s) {
    if (eng::GameObject* obj = Animated(s)) {
        auto* animator = obj->GetComponent<eng::Animator>();
        if (!animator)
            s.Gap("Target not have Animator Component");
        else if (s.boolVar)
            animator->SetTrigger(s.stringVar);
        else if (s.animClip)
            animator->Play(s.animClip->name);
        else
            s.Gap("You didn't assign Animation Clip yet");
    }
    s.NextEvent();
}

// The audio source on the step's target, added when missing; null with the log line.
eng::AudioSource* SourceOf(EventSetting& s) {
    // Reads target as stored, without the SetTarget call that the animation actions make.
    eng::GameObject* obj = s.target.get();
    if (!obj) {
        s.Gap("No Audio Source");
        return nullptr;
    }
    auto* source = obj->GetComponent<eng::AudioSource>();
    if (source) return source;
    source = &obj->AddComponent<eng::AudioSource>();
    // Keeps the new source from starting by itself. It stays on the object, so later sound steps
    // find and reuse it.
    source->playOnAwake = false;
    return source;
}

void PlayBGM(EventSetting& s) {
    if (eng::AudioSource* source = SourceOf(s)) {
        if (s.boolVar) {
            source->Stop();
        } else {
            // Clip and loop flag go in before Play, so the music starts with this step's settings
            // and not those of an earlier one.
            source->clip = s.audiClip;
            source->loop = s.boolVar2;
            source->Play();
        }
    }
    s.NextEvent();
}

// Leaves the source's clip and loop fields alone, so what PlayBGM assigned to the same source
// remains. Without a clip nothing plays, though a missing source has been added by then.
void PlayOneShotAudio(EventSetting& s) {
    if (eng::AudioSource* source = SourceOf(s))
        if (s.audiClip) source->PlayOneShot(*s.audiClip);
    s.NextEvent();
}

}  // namespace

// Rows are indexed by enum value, so their order here does not matter.
void AddAnimationSound(ActionTable& t) {
    using P = ParametersType;
    t[size_t(P::PlayLegacyAnimation)] = PlayLegacyAnimation;
    t[size_t(P::PlayMecanimAnimation)] = PlayMecanimAnimation;
    t[size_t(P::PlayBGM)] = PlayBGM;
    t[size_t(P::PlayOneShotAudio)] = PlayOneShotAudio;
}

}  // namespace game::actions
