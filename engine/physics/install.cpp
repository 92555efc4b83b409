/*
 * Registers the physics component types, then adds the physics system to the world and gives it
 * its thread count and settings.
 */
#include "engine/physics/install.h"

#include "engine/core/engine_options.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"

namespace eng {

void InstallPhysics(World& world, const EngineOptions& options) {
    Registry& r = world.registry();
    ENG_COMPONENT(r, BoxCollider);
    ENG_COMPONENT(r, SphereCollider);
    ENG_COMPONENT(r, CapsuleCollider);
    ENG_COMPONENT(r, MeshCollider);
    ENG_COMPONENT(r, CharacterController);
    ENG_COMPONENT(r, Rigidbody);
    PhysicsWorld& physics = world.AddSystem<PhysicsWorld>(world);
    physics.SetThreads(options.threads);
    // A settings file that fails to load is logged, and physics runs on its defaults.
    try {
        physics.LoadSettings();
    } catch (const LoadError& e) {
        world.log.Error(e.what());
    }
}

}  // namespace eng
