#include "engine/render/install.h"

#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"

namespace eng {

void InstallRender(World& world, const EngineOptions& options) {
    auto& system = world.AddSystem<RenderSystem>(world);
    world.RegisterSceneSection("render", system);
    world.registry().Add<Camera>("Camera");
    world.registry().Add<Light>("Light");
    world.registry().Add<MeshRenderer>("MeshRenderer");
    RegisterRenderAssetKinds(world.assets());
}

}  // namespace eng
