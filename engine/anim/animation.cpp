/*
 * Plays clips on one object's rig, with one state per clip and a pool of queued copies. Play,
 * CrossFade and PlayQueued only change the fields of states; the parts are posed in Tick, which
 * advances the states, hands the enabled ones to the rig and then stops those that ended. States
 * are added and bound on first use and are not removed, so pointers to them last as long as the
 * component. A copy with a null source_ is idle and may be reused.
 */
#include "engine/anim/animation.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/anim_system.h"
#include "engine/core/world.h"

namespace eng {

namespace {
constexpr float kFadeSlack = 1e-5f;  // a fade this close to its target has arrived
}

void Animation::Reflect(Reflector<Animation>& r) {
    ENG_FIELDS(r, clip, clips, playAutomatically, wrapMode, unscaledTime);
}

void Animation::OnEnable() {
    AddDefaults();
    Register();
    // A component that is enabled again while a clip still counts as playing goes on with that
    // clip.
    if (playAutomatically && clip && !isPlaying()) Play(*clip);
}

void Animation::Register() {
    if (registered_) return;
    registered_ = true;
    world().Get<AnimationSystem>().Add(*this);
}

void Animation::AddDefaults() {
    if (defaultsAdded_) return;
    // Set before the State calls below, which call AddDefaults again and would otherwise recurse
    // without end.
    defaultsAdded_ = true;
    if (clip) State(*clip);
    for (auto& c : clips)
        if (c) State(*c);
}

AnimationState* Animation::State(std::string_view name) {
    AddDefaults();
    // The first match wins when clips share a name, and the default clip was added first.
    for (auto& s : states_)
        if (s->name() == name) return s.get();
    return nullptr;
}

AnimationState& Animation::State(const AnimationClip& c) {
    AddDefaults();
    for (auto& s : states_)
        if (s->clip_ == &c) return *s;
    auto s = std::make_unique<AnimationState>();
    s->clip_ = &c;
    s->wrapMode = c.wrapMode;
    s->binding_ = rig_.Bind(c, transform(), world().log);
    states_.push_back(std::move(s));
    return *states_.back();
}

AnimationState* Animation::PlayableState(std::string_view name) {
    AnimationState* s = State(name);
    if (!s) world().log.Warning("Animation: no clip \"" + std::string(name) + "\" on \"" + gameObject().name + "\"");
    return s;
}

// The state's own mode comes first, then the component's; Once applies when both are Default.
WrapMode Animation::ResolvedWrap(const AnimationState& s) const {
    if (s.wrapMode != WrapMode::Default) return s.wrapMode;
    if (wrapMode != WrapMode::Default) return wrapMode;
    return WrapMode::Once;
}

void Animation::StopState(AnimationState& s) {
    s.enabled = false;
    s.weight = 0;
    s.time = 0;
    s.fadeSpeed_ = 0;
    s.stopAtZero_ = false;
    s.endsThisFrame_ = false;
    s.waiting_ = false;
    s.source_ = nullptr;  // a copy goes back to the pool
}

void Animation::StopLayer(int layer, const AnimationState* except) {
    for (auto& s : states_)
        if (s.get() != except && s->layer == layer && s->enabled) StopState(*s);
    // Waiting copies are not enabled but are stopped as well, so Play also clears the queue of its
    // layer.
    for (auto& c : copies_)
        if (c.get() != except && c->source_ && c->layer == layer) StopState(*c);
}

void Animation::StartState(AnimationState& s) {
    s.enabled = true;
    s.weight = 1;
    s.fadeSpeed_ = 0;
    s.stopAtZero_ = false;
    s.waiting_ = false;
    // Backward playback starts at the end; from 0 a Once clip would finish on its first advance.
    s.time = s.speed < 0 ? s.length() : 0;
}

void Animation::FadeTo(AnimationState& s, float target, float fadeLength, bool stopAtZero) {
    s.fadeTarget_ = target;
    // The rate is for the whole range from 0 to 1: with a length of 0.3 a state at weight 0.5
    // reaches 0 after 0.15 seconds. The length must be above zero, which CrossFade checks.
    s.fadeSpeed_ = 1.0f / fadeLength;
    s.stopAtZero_ = stopAtZero;
}

bool Animation::Play() {
    if (!clip) {
        world().log.Warning("Animation: no default clip on \"" + gameObject().name + "\"");
        return false;
    }
    return Play(*clip);
}

bool Animation::Play(std::string_view name) {
    AnimationState* s = PlayableState(name);
    return s && Play(s->clip());
}

bool Animation::Play(const AnimationClip& c) {
    AnimationState& s = State(c);
    Register();
    StopLayer(s.layer, &s);
    if (!s.enabled) StartState(s);
    // Full weight and no fade, so a state that was fading out is brought back at its current time.
    s.weight = 1;
    s.fadeSpeed_ = 0;
    s.stopAtZero_ = false;
    return true;
}

bool Animation::CrossFade(std::string_view name, float fadeLength) {
    AnimationState* s = PlayableState(name);
    return s && CrossFade(s->clip(), fadeLength);
}

bool Animation::CrossFade(const AnimationClip& c, float fadeLength) {
    // Written as a negation so that NaN also takes this path, along with zero and negative
    // lengths.
    if (!(fadeLength > 0)) return Play(c);
    AnimationState& s = State(c);
    Register();
    if (!s.enabled) {
        StartState(s);
        // Only a stopped clip starts from weight 0; a playing one fades on from the weight it has.
        s.weight = 0;
    }
    FadeTo(s, 1, fadeLength, false);
    for (auto& o : states_)
        if (o.get() != &s && o->layer == s.layer && o->enabled) FadeTo(*o, 0, fadeLength, true);
    for (auto& o : copies_)
        if (o->source_ && o->layer == s.layer && o->enabled) FadeTo(*o, 0, fadeLength, true);
    return true;
}

AnimationState& Animation::NewCopy(AnimationState& source) {
    AnimationState* copy = nullptr;
    for (auto& c : copies_)
        if (!c->source_) {
            copy = c.get();
            break;
        }
    if (!copy) {
        copies_.push_back(std::make_unique<AnimationState>());
        copy = copies_.back().get();
    }
    // Clears what the last use left behind. It also nulls source_, so it must come before the
    // assignments below.
    StopState(*copy);
    copy->clip_ = source.clip_;
    copy->binding_ = source.binding_;
    copy->speed = source.speed;
    copy->layer = source.layer;
    copy->wrapMode = source.wrapMode;
    copy->source_ = &source;
    return *copy;
}

AnimationState* Animation::PlayQueued(std::string_view name, QueueMode mode) {
    AnimationState* s = PlayableState(name);
    return s ? PlayQueued(s->clip(), mode) : nullptr;
}

AnimationState* Animation::PlayQueued(const AnimationClip& c, QueueMode mode) {
    AnimationState& source = State(c);
    Register();
    if (mode == QueueMode::CompleteOthers) {
        for (auto& o : copies_)
            if (o->source_ == &source && o->waiting_) return o.get();  // queued once
    } else {
        // The newest play-now copy interrupts older ones on its layer.
        for (auto& o : copies_)
            if (o->source_ && o->layer == source.layer && !o->waiting_) StopState(*o);
    }
    AnimationState& copy = NewCopy(source);
    if (mode == QueueMode::PlayNow) StartState(copy);
    else copy.waiting_ = true;
    return &copy;
}

// Waiting copies do not count as busy. Once one starts it does, so other copies waiting on that
// layer start one after another.
bool Animation::LayerBusy(int layer, const AnimationState* except) const {
    for (auto& s : states_)
        if (s.get() != except && s->layer == layer && s->enabled) return true;
    for (auto& c : copies_)
        if (c.get() != except && c->source_ && c->layer == layer && c->enabled) return true;
    return false;
}

bool Animation::IsPlaying(std::string_view name) const {
    for (auto& s : states_) {
        if (s->name() != name) continue;
        if (s->enabled) return true;
        for (auto& c : copies_)
            if (c->source_ == s.get() && c->enabled) return true;
        return false;
    }
    return false;
}

bool Animation::isPlaying() const {
    for (auto& s : states_)
        if (s->enabled) return true;
    for (auto& c : copies_)
        if (c->source_ && c->enabled) return true;
    return false;
}

void Animation::Stop() {
    for (auto& s : states_) StopState(*s);
    for (auto& c : copies_) StopState(*c);
}

void Animation::Stop(std::string_view name) {
    AnimationState* s = State(name);
    if (!s) return;
    for (auto& c : copies_)
        if (c->source_ == s) StopState(*c);
    StopState(*s);
}

void Animation::AdvanceState(AnimationState& s, float dt) {
    if (s.waiting_) {
        if (!LayerBusy(s.layer, &s)) StartState(s);  // starts at time 0 this frame
        return;
    }
    if (!s.enabled) return;
    if (s.fadeSpeed_ > 0) {
        float step = s.fadeSpeed_ * dt;
        // With a 0.3 second fade and steps of 0.1, the weight goes 0, 0.33, 0.67 and then snaps to
        // 1. The slack absorbs rounding that could cost one more frame.
        if (std::fabs(s.fadeTarget_ - s.weight) <= step + kFadeSlack) {
            s.weight = s.fadeTarget_;
            s.fadeSpeed_ = 0;
            if (s.weight <= 0 && s.stopAtZero_) {
                StopState(s);
                return;
            }
        } else {
            s.weight += s.fadeTarget_ > s.weight ? step : -step;
        }
    }
    const float len = s.length();
    s.time += dt * s.speed;
    switch (ResolvedWrap(s)) {
        case WrapMode::Loop: s.time = Repeat(s.time, len); break;
        // Time runs over the way there and back; Tick folds it, so with a length of 2 a time of 3
        // samples at 1.
        case WrapMode::PingPong: s.time = Repeat(s.time, 2 * len); break;
        case WrapMode::ClampForever: s.time = std::clamp(s.time, 0.0f, len); break;
        case WrapMode::Once:
        case WrapMode::Default:
            // The end depends on direction: the clip's length going forwards, 0 going backwards.
            if (s.speed >= 0 ? s.time >= len : s.time <= 0) {
                s.time = std::clamp(s.time, 0.0f, len);
                s.endsThisFrame_ = true;  // its last pose is shown, then it stops
            }
            break;
    }
}

void Animation::Tick(float dt) {
    for (auto& s : states_) AdvanceState(*s, dt);
    for (auto& c : copies_)
        if (c->source_) AdvanceState(*c, dt);

    rig_.Begin();
    auto add = [this](AnimationState& s, int sublayer) {
        if (!s.enabled) return;
        float t = ResolvedWrap(s) == WrapMode::PingPong ? PingPong(s.time, s.length()) : s.time;
        // Doubling leaves a slot above each layer for its copies: layer 1 uses 2 and 3, and layer
        // 2 starts at 4.
        rig_.Add(s.binding_, t, s.weight, s.layer * 2 + sublayer);
    };
    for (auto& s : states_) add(*s, 0);
    for (auto& c : copies_)
        if (c->source_) add(*c, 1);  // play-now copies sit over their layer
    rig_.Apply();

    // Stopping comes after Apply so that the last pose is shown. Until then the layer counts as
    // busy, so a waiting copy starts on the next Tick.
    for (auto& s : states_)
        if (s->endsThisFrame_) StopState(*s);
    for (auto& c : copies_)
        if (c->endsThisFrame_) StopState(*c);
}

}  // namespace eng
