#pragma once
#include "engine/core/world.h"

namespace game::combat {

// The combat components: statistics and damage intake, attack payloads and their
// movers and effects, pop-ups and health displays.
void Register(eng::World& world);

}  // namespace game::combat
