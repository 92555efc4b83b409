#pragma once
// A new hero, made the same way from the command line and the title screen.
#include <optional>
#include <string_view>

#include "engine/core/game_object.h"

namespace eng {
class World;
}

namespace game {

// How the player steers a new hero: the stick (keys, mouse look, on-screen stick) or
// clicking the ground.
enum class ControlScheme { Stick, Click };

// "stick" or "click"; nothing for any other name.
std::optional<ControlScheme> ControlSchemeFromName(std::string_view name);

// Makes the new hero for the loaded scene. The scene's spawner makes the stick hero on
// its first frame when no hero exists, so Stick creates nothing here and gives null;
// Click instantiates "heroes/HeroClick" at the spawn point ("PlayerSpawnPointC", else
// the origin), which the spawner then places. Null and a log line when the template
// is missing.
eng::GameObject* CreateNewHero(eng::World& world, ControlScheme scheme);

}  // namespace game
