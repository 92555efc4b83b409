/*
 * Loads state machine controllers from JSON and runs them on a rig. Parsing turns state and
 * parameter names into indices, so running needs no name lookups except in the public calls. Those
 * calls go through Ready, which builds the per-layer runs and the parameter values for the current
 * controller. Setting a parameter weighs the transitions at once, and Tick weighs them again after
 * advancing time, then poses the rig. Parameter values are shared by all layers, while each layer
 * has its own current state and fade.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/anim_system.h"
#include "engine/anim/parse.h"
#include "engine/core/world.h"

namespace eng {

// ---- Controller data ------------------------------------------------------------------

int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return int(i);
    return -1;
}

namespace {
using namespace anim_parse;

int StateIndex(const AnimatorLayer& layer, const std::string& name) {
    for (size_t i = 0; i < layer.states.size(); ++i)
        if (layer.states[i].name == name) return int(i);
    return -1;
}

// Turns a state name into its index, so the layer's states must already be parsed.
int RequireState(const AnimatorLayer& layer, const Json& j, LoadContext& ctx) {
    std::string name = Text(j, ctx);
    int i = StateIndex(layer, name);
    if (i < 0) ctx.Fail("no state \"" + name + "\" in layer \"" + layer.name + "\"");
    return i;
}

// Each key is read in its own scope, so that a failure is reported against that key.
AnimatorParameter ParseParameter(const Json& j, LoadContext& ctx) {
    CheckKeys(j, {"name", "type", "default"}, ctx);
    AnimatorParameter p;
    {
        LoadContext::Scope s(ctx, "name");
        if (!j.contains("name")) ctx.Fail("a parameter needs a name");
        p.name = Text(j["name"], ctx);
    }
    {
        LoadContext::Scope s(ctx, "type");
        if (!j.contains("type")) ctx.Fail("a parameter needs a type");
        p.type = EnumByName<AnimatorParameterType>(j["type"], ctx);
    }
    if (j.contains("default")) {
        LoadContext::Scope s(ctx, "default");
        const Json& d = j["default"];
        // Values of every type are kept as floats: true is 1, and an Int default of 7 is 7.0. The
        // type must be known by now, as it decides how the default is read.
        switch (p.type) {
            case AnimatorParameterType::Float: p.defaultValue = Number(d, ctx); break;
            case AnimatorParameterType::Int:
                p.defaultValue = float(Value<int>(d, ctx));
                break;
            case AnimatorParameterType::Bool: p.defaultValue = Flag(d, ctx) ? 1.0f : 0.0f; break;
            case AnimatorParameterType::Trigger: ctx.Fail("a trigger has no default");
        }
    }
    return p;
}

AnimatorCondition ParseCondition(const Json& j, const AnimatorController& c, LoadContext& ctx) {
    CheckKeys(j, {"param", "mode", "value"}, ctx);
    AnimatorCondition cond;
    AnimatorParameterType type;
    {
        LoadContext::Scope s(ctx, "param");
        if (!j.contains("param")) ctx.Fail("a condition needs a param");
        std::string name = Text(j["param"], ctx);
        cond.parameter = c.FindParameter(name);
        // The next line indexes with the result, so parsing relies on Fail not returning.
        if (cond.parameter < 0) ctx.Fail("no parameter \"" + name + "\"");
        type = c.parameters[size_t(cond.parameter)].type;
    }
    // Bool and trigger conditions may leave out the mode; the struct's initial mode then stands
    // and still has to pass the fit check below.
    const bool flagLike = type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
    if (j.contains("mode")) {
        LoadContext::Scope s(ctx, "mode");
        cond.mode = EnumByName<AnimatorConditionMode>(j["mode"], ctx);
    } else if (!flagLike) {
        ctx.Fail("a condition on a number needs a mode");
    }
    using M = AnimatorConditionMode;
    // Floats can only be compared with Greater and Less, Ints with Equals and NotEqual too. A
    // trigger can only be tested for being set.
    bool fits = false;
    switch (type) {
        case AnimatorParameterType::Bool: fits = cond.mode == M::If || cond.mode == M::IfNot; break;
        case AnimatorParameterType::Trigger: fits = cond.mode == M::If; break;
        case AnimatorParameterType::Float: fits = cond.mode == M::Greater || cond.mode == M::Less; break;
        case AnimatorParameterType::Int: fits = cond.mode != M::If && cond.mode != M::IfNot; break;
    }
    if (!fits) {
        LoadContext::Scope s(ctx, "mode");
        ctx.Fail("this mode does not fit the parameter's type");
    }
    if (j.contains("value")) {
        LoadContext::Scope s(ctx, "value");
        if (flagLike) ctx.Fail("a bool or trigger condition takes no value");
        cond.value = Number(j["value"], ctx);
    } else if (!flagLike) {
        ctx.Fail("a condition on a number needs a value");
    }
    return cond;
}

AnimatorTransition ParseTransition(const Json& j, const AnimatorLayer& layer, const AnimatorController& c,
                                   LoadContext& ctx) {
    CheckKeys(j, {"from", "to", "duration", "exitTime", "canTransitionToSelf", "conditions"}, ctx);
    AnimatorTransition t;
    {
        LoadContext::Scope s(ctx, "from");
        if (!j.contains("from")) ctx.Fail("a transition needs \"from\" (a state or \"*\")");
        // -1 stands for any state. It cannot be confused with a named one, because ParseState
        // refuses "*" as a name.
        t.from = j["from"] == "*" ? -1 : RequireState(layer, j["from"], ctx);
    }
    {
        LoadContext::Scope s(ctx, "to");
        if (!j.contains("to")) ctx.Fail("a transition needs \"to\"");
        t.to = RequireState(layer, j["to"], ctx);
    }
    if (j.contains("duration")) {
        LoadContext::Scope s(ctx, "duration");
        t.duration = Number(j["duration"], ctx);
        if (t.duration < 0) ctx.Fail("a duration is not negative");
    }
    if (j.contains("exitTime")) {
        LoadContext::Scope s(ctx, "exitTime");
        t.exitTime = Number(j["exitTime"], ctx);
        // Negative values are reserved to mean that there is no exit time, which is how the check
        // below and TryTransitions read them.
        if (t.exitTime < 0) ctx.Fail("an exit time is not negative");
    }
    if (j.contains("canTransitionToSelf")) {
        LoadContext::Scope s(ctx, "canTransitionToSelf");
        t.canTransitionToSelf = Flag(j["canTransitionToSelf"], ctx);
    }
    if (j.contains("conditions")) {
        LoadContext::Scope s(ctx, "conditions");
        const Json& conds = j["conditions"];
        if (!conds.is_array()) ctx.Fail("expected an array of conditions");
        for (size_t i = 0; i < conds.size(); ++i) {
            LoadContext::Scope sc(ctx, i);
            t.conditions.push_back(ParseCondition(conds[i], c, ctx));
        }
    }
    // With neither, the transition would hold on every pass and fire as soon as its source state
    // was entered.
    if (t.conditions.empty() && t.exitTime < 0) ctx.Fail("a transition needs conditions or an exit time");
    return t;
}

AnimatorStateDef ParseState(const Json& j, LoadContext& ctx) {
    CheckKeys(j, {"name", "clip", "speed", "loop"}, ctx);
    AnimatorStateDef st;
    {
        LoadContext::Scope s(ctx, "name");
        if (!j.contains("name")) ctx.Fail("a state needs a name");
        st.name = Text(j["name"], ctx);
        if (st.name.empty() || st.name == "*") ctx.Fail("not a state name: \"" + st.name + "\"");
    }
    // A state may have no clip; Ready then gives it the binding -1.
    if (j.contains("clip")) {
        LoadContext::Scope s(ctx, "clip");
        AssetRef<AnimationClip> ref;
        TypeOf<AssetRef<AnimationClip>>().Load(&ref, j["clip"], ctx);
        st.clip = ref.get();
    }
    // The clip decides whether the state loops unless a "loop" key, read further down, overrides
    // it.
    st.loop = st.clip && st.clip->wrapMode == WrapMode::Loop;
    if (j.contains("speed")) {
        LoadContext::Scope s(ctx, "speed");
        st.speed = Number(j["speed"], ctx);
    }
    if (j.contains("loop")) {
        LoadContext::Scope s(ctx, "loop");
        st.loop = Flag(j["loop"], ctx);
    }
    return st;
}

// States are parsed before the default state and the transitions, since both refer to them by
// name.
AnimatorLayer ParseLayer(const Json& j, const AnimatorController& c, LoadContext& ctx) {
    CheckKeys(j, {"name", "weight", "defaultState", "states", "transitions"}, ctx);
    AnimatorLayer layer;
    if (j.contains("name")) {
        LoadContext::Scope s(ctx, "name");
        layer.name = Text(j["name"], ctx);
    }
    if (j.contains("weight")) {
        LoadContext::Scope s(ctx, "weight");
        layer.weight = Number(j["weight"], ctx);
        if (layer.weight < 0 || layer.weight > 1) ctx.Fail("a layer weight is from 0 to 1");
    }
    {
        LoadContext::Scope s(ctx, "states");
        if (!j.contains("states") || !j["states"].is_array() || j["states"].empty())
            ctx.Fail("a layer needs an array of states");
        const Json& states = j["states"];
        for (size_t i = 0; i < states.size(); ++i) {
            LoadContext::Scope ss(ctx, i);
            AnimatorStateDef st = ParseState(states[i], ctx);
            // Lookups return the first match, so a second state of the same name could not be
            // reached.
            if (StateIndex(layer, st.name) >= 0) ctx.Fail("two states named \"" + st.name + "\"");
            layer.states.push_back(std::move(st));
        }
    }
    if (j.contains("defaultState")) {
        LoadContext::Scope s(ctx, "defaultState");
        layer.defaultState = RequireState(layer, j["defaultState"], ctx);
    }
    if (j.contains("transitions")) {
        LoadContext::Scope s(ctx, "transitions");
        const Json& ts = j["transitions"];
        if (!ts.is_array()) ctx.Fail("expected an array of transitions");
        for (size_t i = 0; i < ts.size(); ++i) {
            LoadContext::Scope st(ctx, i);
            layer.transitions.push_back(ParseTransition(ts[i], layer, c, ctx));
        }
        // Any-state transitions move to the front and each group keeps its file order: A to B, *
        // to C, B to A becomes * to C, A to B, B to A. TryTransitions takes the first that holds,
        // so this order is the priority.
        std::stable_partition(layer.transitions.begin(), layer.transitions.end(),
                              [](const AnimatorTransition& t) { return t.from < 0; });
    }
    return layer;
}

}  // namespace

// Parameters come first because the conditions inside the layers look them up by name.
std::unique_ptr<AnimatorController> ParseAnimatorController(const Json& file, LoadContext& ctx) {
    CheckKeys(file, {"parameters", "layers"}, ctx);
    auto c = std::make_unique<AnimatorController>();
    if (file.contains("parameters")) {
        LoadContext::Scope s(ctx, "parameters");
        const Json& ps = file["parameters"];
        if (!ps.is_array()) ctx.Fail("expected an array of parameters");
        for (size_t i = 0; i < ps.size(); ++i) {
            LoadContext::Scope sp(ctx, i);
            AnimatorParameter p = ParseParameter(ps[i], ctx);
            if (c->FindParameter(p.name) >= 0) ctx.Fail("two parameters named \"" + p.name + "\"");
            c->parameters.push_back(std::move(p));
        }
    }
    LoadContext::Scope s(ctx, "layers");
    if (!file.contains("layers") || !file["layers"].is_array() || file["layers"].empty())
        ctx.Fail("a controller needs an array of layers");
    const Json& layers = file["layers"];
    for (size_t i = 0; i < layers.size(); ++i) {
        LoadContext::Scope sl(ctx, i);
        c->layers.push_back(ParseLayer(layers[i], *c, ctx));
    }
    return c;
}

// ---- Animator ----------------------------------------------------------------------------

void Animator::Reflect(Reflector<Animator>& r) {
    ENG_FIELDS(r, controller, speed, unscaledTime);
}

void Animator::OnEnable() {
    Register();
    Ready();
}

void Animator::Register() {
    if (registered_) return;
    registered_ = true;
    world().Get<AnimationSystem>().Add(*this);
}

// Must succeed before built_, values_ or runs_ is used. It builds them on first use and again when
// the controller has changed, which puts parameters back to their defaults and layers back to
// their default states.
bool Animator::Ready() {
    const AnimatorController* c = controller.get();
    if (!c) {
        if (!warnedNoController_) world().log.Warning("Animator: \"" + gameObject().name + "\" has no controller");
        warnedNoController_ = true;
        return false;
    }
    if (built_ == c) return true;
    // Repeated here so that an animator driven before OnEnable also joins the animation system.
    Register();
    built_ = c;
    values_.clear();
    // values_ runs parallel to the controller's parameters, so one index serves both.
    for (auto& p : c->parameters) values_.push_back(p.defaultValue);
    runs_.assign(c->layers.size(), LayerRun{});
    for (size_t l = 0; l < c->layers.size(); ++l) {
        const AnimatorLayer& def = c->layers[l];
        LayerRun& run = runs_[l];
        // One binding per state in the same order, so a state index also finds its binding.
        for (auto& st : def.states)
            run.bindings.push_back(st.clip ? rig_.Bind(*st.clip, transform(), world().log) : -1);
        // A duration of 0 starts the default state at full weight with nothing to fade from.
        Enter(int(l), def.defaultState, 0, 0);
    }
    return true;
}

void Animator::Warn(std::string_view name, const char* what) {
    // The key joins the problem and the name, so a call repeated every frame logs only once per
    // component.
    std::string key = std::string(what) + ":" + std::string(name);
    for (auto& w : warned_)
        if (w == key) return;
    warned_.push_back(std::move(key));
    world().log.Warning("Animator: " + std::string(what) + " \"" + std::string(name) + "\" on \"" +
                        gameObject().name + "\"");
}

// A missing name or a type mismatch gives -1: SetBool on a Float parameter logs a warning and
// changes nothing.
int Animator::ParameterIndex(std::string_view name, AnimatorParameterType type) {
    if (!Ready()) return -1;
    int i = built_->FindParameter(name);
    if (i < 0) {
        Warn(name, "no parameter");
        return -1;
    }
    if (built_->parameters[size_t(i)].type != type) {
        Warn(name, "wrong type for parameter");
        return -1;
    }
    return i;
}

void Animator::Change(size_t parameter, float value) {
    // An unchanged value was weighed already; the frame's own pass covers what time changed.
    if (values_[parameter] == value) return;
    values_[parameter] = value;
    // The state can change inside the setter, before the next Tick.
    TryTransitions();
}

void Animator::SetBool(std::string_view name, bool value) {
    int i = ParameterIndex(name, AnimatorParameterType::Bool);
    if (i >= 0) Change(size_t(i), value ? 1.0f : 0.0f);
}

void Animator::SetFloat(std::string_view name, float value) {
    int i = ParameterIndex(name, AnimatorParameterType::Float);
    if (i >= 0) Change(size_t(i), value);
}

void Animator::SetInteger(std::string_view name, int value) {
    int i = ParameterIndex(name, AnimatorParameterType::Int);
    if (i >= 0) Change(size_t(i), float(value));
}

// The trigger stays set until a transition uses it, which may happen before this call returns.
// Setting it again while it is still set has no effect, as Change sees the same value.
void Animator::SetTrigger(std::string_view name) {
    int i = ParameterIndex(name, AnimatorParameterType::Trigger);
    if (i >= 0) Change(size_t(i), 1);
}

bool Animator::GetBool(std::string_view name) {
    if (!Ready()) return false;
    int i = built_->FindParameter(name);
    // A trigger is accepted as it is. Everything else, a missing name included, goes to
    // ParameterIndex for the check and the warning.
    if (i < 0 || built_->parameters[size_t(i)].type != AnimatorParameterType::Trigger)
        i = ParameterIndex(name, AnimatorParameterType::Bool);  // triggers read as bools too
    return i >= 0 && values_[size_t(i)] != 0;
}

float Animator::GetFloat(std::string_view name) {
    int i = ParameterIndex(name, AnimatorParameterType::Float);
    return i >= 0 ? values_[size_t(i)] : 0.0f;
}

int Animator::GetInteger(std::string_view name) {
    int i = ParameterIndex(name, AnimatorParameterType::Int);
    return i >= 0 ? int(values_[size_t(i)]) : 0;
}

bool Animator::Holds(const AnimatorCondition& c) const {
    float v = values_[size_t(c.parameter)];
    switch (c.mode) {
        case AnimatorConditionMode::If: return v != 0;
        case AnimatorConditionMode::IfNot: return v == 0;
        case AnimatorConditionMode::Greater: return v > c.value;
        case AnimatorConditionMode::Less: return v < c.value;
        // Both sides are cut to whole numbers, so a condition value of 2.7 matches an Int of 2.
        case AnimatorConditionMode::Equals: return int(v) == int(c.value);
        case AnimatorConditionMode::NotEqual: return int(v) != int(c.value);
    }
    return false;
}

// Whole loops plus the fraction of the current one: two loops and 0.5 seconds into a 2 second
// state give 2.25. An exit time of 1.5 therefore falls halfway through the second round.
float Animator::NormalizedTime(const LayerRun& run, const AnimatorLayer& def) const {
    return float(run.loops) + run.time / def.states[size_t(run.current)].length();
}

// Takes at most one transition per call, the first in the layer's order that holds.
bool Animator::TryTransitions(int layer) {
    const AnimatorLayer& def = built_->layers[size_t(layer)];
    LayerRun& run = runs_[size_t(layer)];
    for (const AnimatorTransition& t : def.transitions) {
        if (t.from >= 0 && t.from != run.current) continue;
        // Without this, an any-state transition whose condition stays true would restart its own
        // target on every pass. A transition that names its source state is not affected.
        if (t.from < 0 && t.to == run.current && !t.canTransitionToSelf) continue;
        if (t.exitTime >= 0 && NormalizedTime(run, def) < t.exitTime) continue;
        // Stays true when there are no conditions, so the exit time alone decides.
        bool all = true;
        for (auto& c : t.conditions) all = all && Holds(c);
        if (!all) continue;
        // Triggers are cleared only once the whole transition holds; a partial match leaves them
        // set.
        for (auto& c : t.conditions)
            if (built_->parameters[size_t(c.parameter)].type == AnimatorParameterType::Trigger)
                values_[size_t(c.parameter)] = 0;
        Enter(layer, t.to, 0, t.duration);
        return true;
    }
    return false;
}

void Animator::TryTransitions() {
    // Lower layers go first, and a trigger they use is already cleared when higher layers are
    // weighed.
    for (size_t l = 0; l < runs_.size(); ++l) TryTransitions(int(l));
}

// Switches the layer's state. With a duration the outgoing state goes on as `previous` while the
// new one fades in; 0.25 seconds gives a fade speed of 4 per second.
void Animator::Enter(int layer, int state, float time, float duration) {
    LayerRun& run = runs_[size_t(layer)];
    if (duration > 0) {
        // There is room for one outgoing state, so a fade still running is cut short and its older
        // state dropped.
        run.previous = run.current;
        run.previousTime = run.time;
        run.fade = 0;
        run.fadeSpeed = 1.0f / duration;
    } else {
        // -1 marks that no fade is running; Tick and IsInTransition test for it.
        run.previous = -1;
        run.fade = 1;
        run.fadeSpeed = 0;
    }
    run.current = state;
    run.time = time;
    run.loops = 0;
    // Only the incoming clip is reported, also during a fade.
    run.info[0] = {built_->layers[size_t(layer)].states[size_t(state)].clip, run.fade};
}

bool Animator::Play(std::string_view state, int layer, float normalizedTime) {
    if (!Ready()) return false;
    const int count = int(runs_.size());
    if (layer >= count) {
        world().log.Warning("Animator: no layer " + std::to_string(layer) + " on \"" + gameObject().name + "\"");
        return false;
    }
    // State names are tried before clip names, but within one layer: a clip name match in layer 0
    // wins over a state name match in layer 1.
    auto find = [&](const AnimatorLayer& def) {
        for (size_t i = 0; i < def.states.size(); ++i)
            if (def.states[i].name == state) return int(i);
        for (size_t i = 0; i < def.states.size(); ++i)
            if (def.states[i].clip && def.states[i].clip->name == state) return int(i);
        return -1;
    };
    // A negative layer searches all of them and stops at the first match; otherwise the loop runs
    // just once, for the layer given.
    for (int l = layer < 0 ? 0 : layer; l < (layer < 0 ? count : layer + 1); ++l) {
        const AnimatorLayer& def = built_->layers[size_t(l)];
        int s = find(def);
        if (s < 0) continue;
        LayerRun& run = runs_[size_t(l)];
        // A time of 0 or more restarts the state there, so 0.5 on a 2 second state starts at 1
        // second. A negative time leaves the state alone when it is already current.
        if (normalizedTime >= 0) Enter(l, s, normalizedTime * def.states[size_t(s)].length(), 0);
        else if (run.current != s) Enter(l, s, 0, 0);
        return true;
    }
    Warn(state, "no state");
    return false;
}

std::span<const AnimatorClipInfo> Animator::GetCurrentAnimatorClipInfo(int layer) {
    if (!Ready() || layer < 0 || layer >= int(runs_.size())) return {};
    const LayerRun& run = runs_[size_t(layer)];
    // The span points into runs_, so it must not be kept across a change of controller. It is
    // empty when the current state has no clip.
    return {run.info, run.info[0].clip ? 1u : 0u};
}

const std::string& Animator::currentStateName(int layer) {
    // Static, so the reference returned when there is no state stays valid.
    static const std::string kNone;
    if (!Ready() || layer < 0 || layer >= int(runs_.size())) return kNone;
    return built_->layers[size_t(layer)].states[size_t(runs_[size_t(layer)].current)].name;
}

float Animator::currentNormalizedTime(int layer) {
    if (!Ready() || layer < 0 || layer >= int(runs_.size())) return 0;
    return NormalizedTime(runs_[size_t(layer)], built_->layers[size_t(layer)]);
}

bool Animator::IsInTransition(int layer) {
    if (!Ready() || layer < 0 || layer >= int(runs_.size())) return false;
    return runs_[size_t(layer)].previous >= 0;
}

void Animator::AdvanceTime(const AnimatorStateDef& def, float& time, int* loops, float dt) const {
    const float len = def.length();
    time += dt * def.speed * speed;
    if (def.loop) {
        // Flooring also handles backward play: with a length of 2, a time of 5 becomes 1 with two
        // loops added, and -0.5 becomes 1.5 with one taken off.
        float wraps = std::floor(time / len);
        if (wraps != 0) {
            time -= wraps * len;
            // The outgoing state passes null here, since exit times look only at the current
            // state.
            if (loops) *loops += int(wraps);
        }
    } else {
        time = std::clamp(time, 0.0f, len);
    }
}

// Time and fades advance first, then transitions are weighed, then the rig is posed, so a
// transition taken now already shows in this frame's pose.
void Animator::Tick(float dt) {
    if (!Ready()) return;
    for (size_t l = 0; l < runs_.size(); ++l) {
        const AnimatorLayer& def = built_->layers[l];
        LayerRun& run = runs_[l];
        AdvanceTime(def.states[size_t(run.current)], run.time, &run.loops, dt);
        if (run.previous >= 0) {
            AdvanceTime(def.states[size_t(run.previous)], run.previousTime, nullptr, dt);
            run.fade += run.fadeSpeed * dt;
            // The small margin ends the fade on the expected frame when summed steps land just
            // under 1.
            if (run.fade >= 1 - 1e-5f) {
                run.fade = 1;
                run.fadeSpeed = 0;
                run.previous = -1;
            }
        }
        run.info[0].weight = run.fade;
    }
    // Comes after every layer has advanced, so exit times are tested against this frame's time.
    TryTransitions();

    rig_.Begin();
    for (size_t l = 0; l < runs_.size(); ++l) {
        const AnimatorLayer& def = built_->layers[l];
        const LayerRun& run = runs_[l];
        // The two states share the layer's weight: a weight of 0.8 at fade 0.25 gives 0.2 to the
        // new state and 0.6 to the old. A fade that has just begun gives the new one 0, so the
        // pose does not jump.
        rig_.Add(run.bindings[size_t(run.current)], run.time, def.weight * run.fade, int(l));
        if (run.previous >= 0)
            rig_.Add(run.bindings[size_t(run.previous)], run.previousTime, def.weight * (1 - run.fade), int(l));
    }
    rig_.Apply();
}

}  // namespace eng
