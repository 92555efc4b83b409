#include "game/flow/register.h"

#include "game/flow/save_load.h"
#include "game/flow/spawn_player.h"

namespace game::flow {

void Register(eng::World& world) {
    eng::Registry& r = world.registry();
    r.Add<SpawnPlayerC>("SpawnPlayerC");
    r.Add<SaveLoadC>("SaveLoadC");
    r.Add<SaveLoadR>("SaveLoadR");
    r.Add<SaveLoadM>("SaveLoadM");
    r.AddClassReset(&SpawnPlayerC::ResetClassValues);
}

}  // namespace game::flow
