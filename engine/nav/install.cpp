#include "engine/nav/install.h"

#include "engine/nav/nav_world.h"

namespace eng {

void InstallNav(World& world, const EngineOptions&) {
    world.registry().Add<NavMeshAgent>("NavMeshAgent");
    NavWorld& nav = world.AddSystem<NavWorld>(world);
    world.RegisterSceneSection("nav", nav);
}

}  // namespace eng
