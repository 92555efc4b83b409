#pragma once
#include "engine/core/world.h"

namespace game::core {

// The shared types and the world flags: resets the class-wide values.
void Register(eng::World& world);

}  // namespace game::core
