#include "game/enemies/register.h"

#include "game/enemies/ai_enemy.h"
#include "game/enemies/patrolling_ai.h"
#include "game/enemies/rewards.h"

namespace game::enemies {

void Register(eng::World& world) {
    eng::Registry& r = world.registry();
    r.Add<AIenemyC>("AIenemyC");
    r.Add<AInpcC>("AInpcC");
    r.Add<PatrollingAiC>("PatrollingAiC");
    r.Add<PatrollingAiB>("PatrollingAiB");
    r.Add<GainEXPC>("GainEXPC");
    r.Add<DropItemC>("DropItemC");
    r.Add<RespawnMonsterC>("RespawnMonsterC");
    r.Add<DestroyObjectC>("DestroyObjectC");
}

}  // namespace game::enemies
