#include "game/flow/register.h"

#include "game/flow/interim_respawn.h"
#include "game/flow/save_load.h"
#include "game/flow/spawn_player.h"

namespace game::flow {

void Register(eng::World& world) {
    eng::Registry& r = world.registry();
    ENG_COMPONENT(r, SpawnPlayerC);
    ENG_COMPONENT(r, InterimRespawnC);
    ENG_COMPONENT(r, SaveLoadC);
    ENG_COMPONENT(r, SaveLoadR);
    ENG_COMPONENT(r, SaveLoadM);
    r.AddClassReset(&SpawnPlayerC::ResetClassValues);
}

}  // namespace game::flow
