/*
 * Hooks animation into a world: adds the system, registers the two components, and tells the asset
 * store how to load clips and animator controllers.
 */
#include "engine/anim/install.h"

#include <nlohmann/json.hpp>

#include "engine/anim/anim_system.h"
#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/core/loader.h"
#include "engine/core/world.h"

namespace eng {

void InstallAnim(World& world, const EngineOptions&) {
    AnimationSystem& system = world.AddSystem<AnimationSystem>(world);
    ENG_COMPONENT(world.registry(), Animation);
    ENG_COMPONENT(world.registry(), Animator);
    // Holds the system by reference, so the system must live as long as this loader can be called.
    world.assets().RegisterKind(AnimationClip::kKind, [&system](std::string_view name, LoadContext&) {
        return std::unique_ptr<Asset>(system.TakeClip(name));
    });
    // "hero" reads animators/hero.json. A fresh context makes parse errors name that file.
    world.assets().RegisterKind(AnimatorController::kKind, [&world](std::string_view name, LoadContext&) {
        std::string file = "animators/" + std::string(name) + ".json";
        std::optional<std::string> text = world.files().Read(file);
        if (!text) return std::unique_ptr<Asset>();
        LoadContext fileCtx(world, file);
        return std::unique_ptr<Asset>(ParseAnimatorController(ParseJson(*text, fileCtx), fileCtx));
    });
}

}  // namespace eng
