#pragma once
// Puts the physics world into a world and registers the collider, character
// mover and rigid body component types. Reads content/physics.json.
namespace eng {

class World;
struct EngineOptions;

void InstallPhysics(World& world, const EngineOptions& options);

}  // namespace eng
