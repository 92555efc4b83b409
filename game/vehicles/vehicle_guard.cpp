/*
 * Shows a hero hidden in a vehicle again, then forgets it, before scenes unload.
 */
#include "game/vehicles/vehicle_guard.h"

#include "game/vehicles/enter_vehicle.h"

namespace game {

void VehicleGuard::SceneUnloading() {
    if (eng::GameObject* hero = Boarding::heroInside.get(); hero && !hero->activeSelf()) hero->SetActive(true);
    Boarding::heroInside = {};
}

}  // namespace game
