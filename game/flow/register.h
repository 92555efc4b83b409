#pragma once
#include "engine/core/world.h"

namespace game::flow {

// Persistence and game flow: the hero's spawner.
void Register(eng::World& world);

}  // namespace game::flow
