#pragma once
// Binds clips to the parts of one model and mixes weighted, layered samples of
// them into the parts' local transforms. Shared by Animation and Animator.
//
// Mixing, per part and channel (position, rotation, scale): contributions are
// taken by priority, highest first. Those of one priority share what weight is
// left (scaled down together when their sum exceeds it); lower priorities get
// the rest, and whatever remains at the end goes to the part's rest pose (its
// local pose when first bound). Channels no contribution animates are not written.
// Steady state allocates nothing: buffers keep their capacity.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/clip.h"
#include "engine/core/object.h"

namespace eng {

class GameObject;
class Transform;
class Log;

class Rig {
public:
    // The binding of `clip` to the parts below `root`, made on first use. Parts that
    // are missing are reported once to `log` and their tracks are skipped.
    int Bind(const AnimationClip& clip, Transform& root, Log& log);

    void Begin() { contributions_.clear(); }
    // Adds clip `binding` sampled at `time` seconds (within the clip) with `weight`.
    void Add(int binding, float time, float weight, int priority);
    // Mixes what was added since Begin and writes the parts.
    void Apply();

private:
    enum Channel { kPos, kRot, kScale, kChannels };
    struct Target {
        std::string path;
        Ref<GameObject> object;
        Vec3 restPosition{0};
        Quat restRotation{1, 0, 0, 0};
        Vec3 restScale{1};
        // Per channel: weight left for lower priorities, and this priority's sum.
        float remaining[kChannels];
        float layerSum[kChannels];
        Vec3 position;
        Vec4 rotation;
        Vec3 scale;
        bool touched;
    };
    struct Binding {
        const AnimationClip* clip;
        std::vector<int> targets;  // per track; -1 for a missing part
    };
    struct Contribution {
        int binding;
        float time;
        float weight;
        int priority;
    };
    int TargetFor(const std::string& path, Transform& root, Log& log, const AnimationClip& clip);
    void Accumulate(const Contribution& c);

    std::vector<Target> targets_;
    std::vector<Binding> bindings_;
    std::vector<Contribution> contributions_;
};

}  // namespace eng
