#pragma once
// The state-machine animator: a controller (state tables loaded from content)
// chooses the clip each layer plays from named parameters.
//
// Data: content/animators/<name>.json, referred to as "animator:<name>".
//   { "parameters": [ { "name": "run", "type": "Bool", "default": false },   // Float, Int, Bool, Trigger
//                     { "name": "hurt", "type": "Trigger" } ],
//     "layers": [ { "name": "Base", "weight": 1, "defaultState": "idle",
//       "states": [ { "name": "idle", "clip": "clip:hero/idle", "speed": 1, "loop": true } ],
//       "transitions": [ { "from": "idle", "to": "run", "duration": 0.2,
//                          "conditions": [ { "param": "run", "mode": "If" } ] },
//                        { "from": "*", "to": "hurt", "conditions": [ { "param": "hurt" } ] },
//                        { "from": "attack", "to": "idle", "exitTime": 1 } ] } ] }
// A state's "loop" defaults to whether its clip loops; a state that does not loop
// holds its last frame. "from": "*" is any state (not the target itself unless
// "canTransitionToSelf" is set); these are tried first, then the current state's,
// in file order. Condition modes: If / IfNot (bools, triggers), Greater / Less
// (floats, ints), Equals / NotEqual (ints), against "value". "duration" is the
// cross-fade in seconds; "exitTime" a normalized time of the current state
// (1 = its end) before which the transition waits. A transition needs
// conditions or an exit time. Higher layers override lower ones by their weight.
//
// Requests take effect at once: Play(state) switches the layer, and each
// parameter change tries the transitions (at most one per layer), so what a
// layer plays can be read right after. Each frame after Update the animator
// advances its states by the game's frame time (times its speed), tries the
// transitions again and poses the model's parts. A fired transition consumes
// the triggers its conditions read.
#include <array>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/clip.h"
#include "engine/anim/rig.h"
#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace eng {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

inline std::array<EnumEntry<AnimatorParameterType>, 4> EnumEntries(AnimatorParameterType) {
    return {{{"Float", AnimatorParameterType::Float},
             {"Int", AnimatorParameterType::Int},
             {"Bool", AnimatorParameterType::Bool},
             {"Trigger", AnimatorParameterType::Trigger}}};
}
inline std::array<EnumEntry<AnimatorConditionMode>, 6> EnumEntries(AnimatorConditionMode) {
    return {{{"If", AnimatorConditionMode::If},
             {"IfNot", AnimatorConditionMode::IfNot},
             {"Greater", AnimatorConditionMode::Greater},
             {"Less", AnimatorConditionMode::Less},
             {"Equals", AnimatorConditionMode::Equals},
             {"NotEqual", AnimatorConditionMode::NotEqual}}};
}

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultValue = 0;  // bools and triggers: 0 or 1
};

struct AnimatorCondition {
    int parameter = 0;  // index into the controller's parameters
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float value = 0;
};

struct AnimatorTransition {
    int from = -1;  // state index in the layer; -1 for any state
    int to = 0;
    float duration = 0;   // seconds of cross-fade
    float exitTime = -1;  // normalized time of the source state; negative: none
    bool canTransitionToSelf = false;
    std::vector<AnimatorCondition> conditions;
};

struct AnimatorStateDef {
    std::string name;
    const AnimationClip* clip = nullptr;  // may be null: the state poses nothing and lasts 1 s
    float speed = 1;
    bool loop = false;
    float length() const { return clip ? clip->length : 1.0f; }
};

struct AnimatorLayer {
    std::string name;
    float weight = 1;
    int defaultState = 0;
    std::vector<AnimatorStateDef> states;
    std::vector<AnimatorTransition> transitions;  // any-state ones first
};

class AnimatorController : public Asset {
public:
    static constexpr const char* kKind = "animator";
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;  // at least one

    int FindParameter(std::string_view name) const;  // -1 when missing
};

// Parses a controller file (the JSON above); clips load through ctx's world.
std::unique_ptr<AnimatorController> ParseAnimatorController(const Json& file, LoadContext& ctx);

struct AnimatorClipInfo {
    const AnimationClip* clip;
    float weight;
};

class Animator : public Component {
public:
    AssetRef<AnimatorController> controller;  // the state tables; without one the animator does nothing
    float speed = 1;                          // playback rate of every state
    bool unscaledTime = false;                // advance by unscaled time (keeps playing at time scale 0)

    static void Reflect(Reflector<Animator>& r);
    void OnEnable() override;

    // Parameters. An unknown name or a type that does not match is reported once
    // per name in the log and ignored; getters then return 0 / false.
    void SetBool(std::string_view name, bool value);
    void SetFloat(std::string_view name, float value);
    void SetInteger(std::string_view name, int value);
    void SetTrigger(std::string_view name);
    bool GetBool(std::string_view name);
    float GetFloat(std::string_view name);
    int GetInteger(std::string_view name);

    // Switches a layer to the state at once, without a fade. The state is found by
    // its name, else by its clip's name; layer -1 takes the first layer that has
    // it. A negative normalizedTime keeps the time of a state already playing and
    // starts any other at 0. False with a log line when there is no such state.
    bool Play(std::string_view state, int layer = -1, float normalizedTime = -1);

    // The clip of the layer's current state (empty when it has none), with its weight.
    std::span<const AnimatorClipInfo> GetCurrentAnimatorClipInfo(int layer);
    // The layer's current state ("" without a controller).
    const std::string& currentStateName(int layer);
    float currentNormalizedTime(int layer);  // seconds into the state / its length
    bool IsInTransition(int layer);

    // Advances, tries transitions and poses the parts; the animation system calls it once per frame.
    void Tick(float deltaTime);

private:
    struct LayerRun {
        int current = 0;
        float time = 0;         // seconds into the current state (wrapped when it loops)
        int loops = 0;          // whole loops of the current state, for exit times
        int previous = -1;      // state fading out, or -1
        float previousTime = 0;
        float fade = 1;         // weight of current against previous, 0 to 1
        float fadeSpeed = 0;    // per second
        std::vector<int> bindings;  // per state; -1 without a clip
        AnimatorClipInfo info[1];
    };
    bool Ready();
    void Register();
    int ParameterIndex(std::string_view name, AnimatorParameterType type);
    void Change(size_t parameter, float value);
    void Warn(std::string_view name, const char* what);
    void TryTransitions();
    bool TryTransitions(int layer);
    bool Holds(const AnimatorCondition& c) const;
    void Enter(int layer, int state, float time, float duration);
    void AdvanceTime(const AnimatorStateDef& def, float& time, int* loops, float dt) const;
    float NormalizedTime(const LayerRun& run, const AnimatorLayer& def) const;

    const AnimatorController* built_ = nullptr;  // the controller `runs_` were made for
    std::vector<float> values_;                  // per parameter
    std::vector<LayerRun> runs_;
    std::vector<std::string> warned_;  // names already reported
    Rig rig_;
    bool registered_ = false;
    bool warnedNoController_ = false;
};

}  // namespace eng
