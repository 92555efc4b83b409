#pragma once
// Puts the navigation world into a world (after physics, whose colliders it bakes)
// and registers NavMeshAgent and the scene section "nav".
#include "engine/engine.h"

namespace eng {

void InstallNav(World& world, const EngineOptions& options);

}  // namespace eng
