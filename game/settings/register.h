#pragma once
#include "engine/core/world.h"

namespace game::settings {

// The player's settings (read from PrefStore and applied here, at start), the settings
// window, the touch layout and the dialogue log.
void Register(eng::World& world);

}  // namespace game::settings
