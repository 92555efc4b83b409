#include "engine/physics/install.h"

#include "engine/physics/physics_world.h"

namespace eng {

void InstallPhysics(World& world, const EngineOptions&) {
    Registry& r = world.registry();
    r.Add<BoxCollider>("BoxCollider");
    r.Add<SphereCollider>("SphereCollider");
    r.Add<CapsuleCollider>("CapsuleCollider");
    r.Add<MeshCollider>("MeshCollider");
    r.Add<CharacterController>("CharacterController");
    r.Add<Rigidbody>("Rigidbody");
    PhysicsWorld& physics = world.AddSystem<PhysicsWorld>(world);
    try {
        physics.LoadSettings();
    } catch (const LoadError& e) {
        world.log.Error(e.what());
    }
}

}  // namespace eng
