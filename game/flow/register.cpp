#include "game/flow/register.h"

#include "game/flow/interim_respawn.h"
#include "game/flow/spawn_player.h"

namespace game::flow {

void Register(eng::World& world) {
    eng::Registry& r = world.registry();
    ENG_COMPONENT(r, SpawnPlayerC);
    ENG_COMPONENT(r, InterimRespawnC);
    r.AddClassReset(&SpawnPlayerC::ResetClassValues);
}

}  // namespace game::flow
