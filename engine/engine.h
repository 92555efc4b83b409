#pragma once
// Puts every engine area's systems, component types and asset kinds into a world.
#include "engine/core/engine_options.h"
#include "engine/core/world.h"

namespace eng {

void InstallEngine(World& world, const EngineOptions& options = {});

}  // namespace eng
