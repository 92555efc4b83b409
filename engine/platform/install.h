#pragma once
#include "engine/engine.h"

namespace eng {

// Adds the PrefStore (on options.prefsPath, in memory when empty) and the
// advertising service to the world.
void InstallPlatform(World& world, const EngineOptions& options);

}  // namespace eng
