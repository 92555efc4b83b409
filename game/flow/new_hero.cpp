/*
 * Maps a control scheme's name to its enum value and makes the click hero at the scene's spawn
 * point; the stick hero is left to the scene's spawner.
 */
#include "game/flow/new_hero.h"

#include "engine/core/world.h"

namespace game {

// The match is exact and case-sensitive, so "Stick" gives nothing.
std::optional<ControlScheme> ControlSchemeFromName(std::string_view name) {
    if (name == "stick") return ControlScheme::Stick;
    if (name == "click") return ControlScheme::Click;
    return std::nullopt;
}

eng::GameObject* CreateNewHero(eng::World& world, ControlScheme scheme) {
    if (scheme == ControlScheme::Stick) return nullptr;
    eng::GameObject* point = world.Find("PlayerSpawnPointC");
    const eng::Vec3 at = point ? point->transform().position() : eng::Vec3(0);
    const eng::Quat turn = point ? point->transform().rotation() : eng::kIdentity;
    eng::GameObject* hero = world.Instantiate(world.templates().TryGet("heroes/HeroClick"), at, turn);
    if (!hero) world.log.Warning("No click hero template (heroes/HeroClick)");
    return hero;
}

}  // namespace game
