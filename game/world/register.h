#pragma once
#include "engine/core/world.h"

namespace game::world {

// Ambient world objects and the players' help overlay.
void Register(eng::World& world);

}  // namespace game::world
