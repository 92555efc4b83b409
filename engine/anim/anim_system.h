#pragma once
// The per-world animation service: samples every enabled Animation and Animator
// after Update, and loads "clip:" and "animator:" assets.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/system.h"

namespace eng {

class World;
class Animation;
class Animator;
class AnimationClip;

class AnimationSystem : public System {
public:
    explicit AnimationSystem(World& world) : world_(world) {}
    ~AnimationSystem() override;

    void AfterUpdate() override;

    // Components join once, when first enabled or played; they leave when destroyed.
    void Add(Animation& a);
    void Add(Animator& a);

    // The "clip:" loader: each clip file is parsed once, whole; its clips are
    // handed out as they are asked for. Null when there is no such clip.
    std::unique_ptr<AnimationClip> TakeClip(std::string_view name);

private:
    template <class T, class Fn>
    void Walk(std::vector<Ref<T>>& list, Fn&& fn);

    World& world_;
    std::vector<Ref<Animation>> animations_;
    std::vector<Ref<Animator>> animators_;
    StringMap<std::vector<std::unique_ptr<AnimationClip>>> parsedFiles_;
};

}  // namespace eng
