#pragma once
#include "engine/core/world.h"

namespace game {

// Registers every game subsystem's component types and class-wide values.
void Register(eng::World& world);

}  // namespace game
