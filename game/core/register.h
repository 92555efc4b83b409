#pragma once
#include "engine/core/world.h"

namespace game::core {

// The shared kit: resets the world flags' class-wide values and installs the hero
// record, to which the later Registers add their rows.
void Register(eng::World& world);

}  // namespace game::core
