#pragma once
// Clip animation: an Animation component plays clips by name on the parts of
// the model below its object, with layers, cross-fades and play-now queueing.
//
// Each clip it knows has one AnimationState (the clip's name is the state's name).
// Layers: higher layers take weight first, lower layers get the rest; a play-now
// clip sits above the other clips of its layer until it ends, so the layer then
// returns to what it played before. Clips are sampled every frame after Update
// (also headless), advancing by the game's frame time (the unscaled time when
// `unscaledTime` is set), so nothing moves while the time scale is 0.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/clip.h"
#include "engine/anim/rig.h"
#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace eng {

// How PlayQueued starts its clip. Either way the clip plays once as a copy of its
// state (speed, layer and wrap mode copied) and the copy is dropped when it ends.
enum class QueueMode {
    CompleteOthers,  // waits until no other clip plays on its layer; a clip waits at most once
    PlayNow,         // starts at once, over the other clips of its layer
};

class AnimationState {
public:
    float speed = 1;                        // playback rate; negative plays backwards
    int layer = 0;                          // higher layers override lower ones
    WrapMode wrapMode = WrapMode::Default;  // starts as the clip's
    float time = 0;                         // seconds into the clip (wrapped for Loop and PingPong)
    float weight = 0;                       // 0 to 1; moved by cross-fades
    bool enabled = false;                   // playing

    const std::string& name() const { return clip_->name; }
    const AnimationClip& clip() const { return *clip_; }
    float length() const { return clip_->length; }  // seconds at speed 1
    float normalizedTime() const { return time / clip_->length; }

private:
    friend class Animation;
    const AnimationClip* clip_ = nullptr;
    int binding_ = -1;
    // Weight moving towards fadeTarget_ at fadeSpeed_ per second (0: no fade);
    // the state stops when it reaches 0 and stopAtZero_ is set.
    float fadeTarget_ = 0, fadeSpeed_ = 0;
    bool stopAtZero_ = false;
    // Queued copies: the state they copy, and whether they still wait for their layer.
    AnimationState* source_ = nullptr;
    bool waiting_ = false;
    bool endsThisFrame_ = false;
};

class Animation : public Component {
public:
    AssetRef<AnimationClip> clip;                 // the default clip: Play() and playAutomatically
    std::vector<AssetRef<AnimationClip>> clips;   // clips playable by name
    bool playAutomatically = true;                // play `clip` when enabled and nothing plays
    WrapMode wrapMode = WrapMode::Default;        // for states whose wrap mode is Default
    bool unscaledTime = false;                    // advance by unscaled time (keeps playing at time scale 0)

    static void Reflect(Reflector<Animation>& r);
    void OnEnable() override;

    // The state of the clip named `name`, or null when this component has no such clip.
    // States live as long as the component.
    AnimationState* State(std::string_view name);
    // The clip's state, adding the clip when it is not yet known.
    AnimationState& State(const AnimationClip& clip);
    AnimationState* operator[](std::string_view name) { return State(name); }
    void AddClip(const AnimationClip& clip) { State(clip); }

    // Plays at full weight at once and stops the other clips of its layer. A clip
    // that is already playing goes on from where it is. False with a log line when
    // there is no such clip.
    bool Play();
    bool Play(std::string_view name);
    bool Play(const AnimationClip& clip);
    // Fades the clip in and the other clips of its layer out over `fadeLength`
    // seconds; a playing clip is not restarted.
    bool CrossFade(std::string_view name, float fadeLength = 0.3f);
    bool CrossFade(const AnimationClip& clip, float fadeLength = 0.3f);
    // Plays a copy of the clip's state once (see QueueMode); returns the copy,
    // which lives until it ends, or null when there is no such clip.
    AnimationState* PlayQueued(std::string_view name, QueueMode mode = QueueMode::CompleteOthers);
    AnimationState* PlayQueued(const AnimationClip& clip, QueueMode mode = QueueMode::CompleteOthers);

    // True while the clip, or a queued copy of it, plays.
    bool IsPlaying(std::string_view name) const;
    bool isPlaying() const;  // anything plays
    // Stops (and rewinds) every clip, or the named one and its queued copies.
    void Stop();
    void Stop(std::string_view name);

    // Advances the clips by `deltaTime` seconds and poses the parts; the
    // animation system calls it once per frame.
    void Tick(float deltaTime);

private:
    AnimationState* PlayableState(std::string_view name);
    AnimationState& NewCopy(AnimationState& source);
    void StopState(AnimationState& s);
    void StopLayer(int layer, const AnimationState* except);
    void FadeTo(AnimationState& s, float target, float fadeLength, bool stopAtZero);
    void StartState(AnimationState& s);
    void AdvanceState(AnimationState& s, float deltaTime);
    void AddDefaults();
    void Register();
    WrapMode ResolvedWrap(const AnimationState& s) const;
    bool LayerBusy(int layer, const AnimationState* except) const;

    std::vector<std::unique_ptr<AnimationState>> states_;
    std::vector<std::unique_ptr<AnimationState>> copies_;  // queued copies; idle ones are reused
    Rig rig_;
    bool registered_ = false;
    bool defaultsAdded_ = false;
};

}  // namespace eng
