#pragma once
// Puts the navigation world into a world (after physics, whose colliders it bakes)
// and registers NavMeshAgent and the scene section "nav".
namespace eng {

class World;
struct EngineOptions;

void InstallNav(World& world, const EngineOptions& options);

}  // namespace eng
