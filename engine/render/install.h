#pragma once
// Adds the rendering service, the Camera, Light and MeshRenderer component types
// and the mesh, material and texture asset kinds to a world.
#include "engine/engine.h"

namespace eng {

void InstallRender(World& world, const EngineOptions& options);

}  // namespace eng
