#pragma once
#include "engine/core/world.h"

namespace game::enemies {

// The monster and non-player character brains, wandering, and the rewards on defeat.
void Register(eng::World& world);

}  // namespace game::enemies
