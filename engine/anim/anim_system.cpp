/*
 * Keeps lists of the animation components in a world and ticks them after Update, Animation
 * components before Animators. The lists hold Refs, so a destroyed component reads as null and is
 * swept out at the end of a walk. Clip files are parsed on first request and cached by path
 * prefix, and their clips are then moved out one by one.
 */
#include "engine/anim/anim_system.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/core/loader.h"
#include "engine/core/world.h"

namespace eng {

AnimationSystem::~AnimationSystem() = default;

void AnimationSystem::Add(Animation& a) { animations_.push_back(Ref<Animation>(a)); }
void AnimationSystem::Add(Animator& a) { animators_.push_back(Ref<Animator>(a)); }

template <class T, class Fn>
void AnimationSystem::Walk(std::vector<Ref<T>>& list, Fn&& fn) {
    bool gone = false;
    for (size_t i = 0; i < list.size(); ++i) {  // by index: a tick may add components
        T* c = list[i].get();
        if (!c) {
            gone = true;
            continue;
        }
        if (c->isActiveAndEnabled()) fn(*c);
    }
    // Erasing waits until the loop is over, since removing entries during it would shift the
    // indices.
    if (gone) std::erase_if(list, [](const Ref<T>& r) { return !r; });
}

void AnimationSystem::AfterUpdate() {
    const float scaled = world_.time.deltaTime;
    const float unscaled = world_.time.unscaledDeltaTime;
    Walk(animations_, [&](Animation& a) { a.Tick(a.unscaledTime ? unscaled : scaled); });
    Walk(animators_, [&](Animator& a) { a.Tick(a.unscaledTime ? unscaled : scaled); });
}

std::unique_ptr<AnimationClip> AnimationSystem::TakeClip(std::string_view name) {
    // "hero/run" splits into prefix "hero", read from clips/hero.json; a name with an empty part
    // on either side of the last slash is refused.
    size_t slash = name.rfind('/');
    if (slash == std::string_view::npos || slash == 0 || slash + 1 == name.size()) return nullptr;
    std::string prefix(name.substr(0, slash));
    auto it = parsedFiles_.find(prefix);
    if (it == parsedFiles_.end()) {
        std::string file = "clips/" + prefix + ".json";
        std::optional<std::string> text = world_.files().Read(file);
        if (!text) return nullptr;
        LoadContext fileCtx(world_, file);
        it = parsedFiles_.emplace(prefix, ParseClipFile(ParseJson(*text, fileCtx), prefix, fileCtx)).first;
    }
    for (auto& clip : it->second)
        if (clip && clip->name == name) return std::move(clip);
    return nullptr;
}

}  // namespace eng
