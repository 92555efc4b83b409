#pragma once
#include "engine/core/world.h"

namespace game::items {

// The skill database, the skill and status windows and their retained panels.
void Register(eng::World& world);

}  // namespace game::items
