/*
 * Adds the render system to the world first, because the reference AddSystem returns is then
 * registered for the "render" scene section; the component types and asset kinds follow.
 */
#include "engine/render/install.h"

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"

namespace eng {

void InstallRender(World& world, const EngineOptions& options) {
    auto& system = world.AddSystem<RenderSystem>(world);
    world.RegisterSceneSection("render", system);
    ENG_COMPONENT(world.registry(), Camera);
    ENG_COMPONENT(world.registry(), Light);
    ENG_COMPONENT(world.registry(), MeshRenderer);
    RegisterRenderAssetKinds(world.assets());
}

}  // namespace eng
