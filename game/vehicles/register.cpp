/*
 * Enters the vehicle, seat and mount components in the world's registry so scenes can use them,
 * and adds the system that guards the hero on scene unload.
 */
#include "game/vehicles/register.h"

#include "engine/core/world.h"
#include "game/vehicles/damage_car.h"
#include "game/vehicles/enter_vehicle.h"
#include "game/vehicles/mount_activator.h"
#include "game/vehicles/mount_controller.h"
#include "game/vehicles/vehicle_guard.h"

namespace game::vehicles {

void Register(eng::World& world) {
    eng::Registry& r = world.registry();
    ENG_COMPONENT(r, EnterCarC);
    ENG_COMPONENT(r, EnterBoatC);
    ENG_COMPONENT(r, DamageCarC);
    ENG_COMPONENT(r, MountControllerC);
    ENG_COMPONENT(r, SitControllerC);
    ENG_COMPONENT(r, MountActivatorC);
    ENG_COMPONENT(r, SwitchAimModeC);
    // Boarding keeps class-wide values such as heroInside, which outlive any single component.
    r.AddClassReset(&Boarding::ResetClassValues);
    world.AddSystem<VehicleGuard>();
}

}  // namespace game::vehicles
