#pragma once
#include "engine/core/world.h"

namespace game::control {

// Player control and cameras: registers the component types.
void Register(eng::World& world);

}  // namespace game::control
