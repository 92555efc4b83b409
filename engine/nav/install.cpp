/*
 * Wires navigation into a world; NavWorld itself handles the scene section, so loaded settings
 * steer its bakes.
 */
#include "engine/nav/install.h"

#include "engine/core/world.h"
#include "engine/nav/nav_world.h"

namespace eng {

void InstallNav(World& world, const EngineOptions&) {
    ENG_COMPONENT(world.registry(), NavMeshAgent);
    NavWorld& nav = world.AddSystem<NavWorld>(world);
    world.RegisterSceneSection("nav", nav);
}

}  // namespace eng
