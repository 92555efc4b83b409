#pragma once
// Adds the rendering service, the Camera, Light and MeshRenderer component types
// and the mesh, material and texture asset kinds to a world.
namespace eng {

class World;
struct EngineOptions;

void InstallRender(World& world, const EngineOptions& options);

}  // namespace eng
