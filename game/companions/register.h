#pragma once
#include "engine/core/world.h"

namespace game::companions {

// The companions: the ally brain, the party roster and the recruitment windows.
void Register(eng::World& world);

}  // namespace game::companions
