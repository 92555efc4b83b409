#include "game/enemies/register.h"

#include "game/enemies/ai_enemy.h"
#include "game/enemies/patrolling_ai.h"
#include "game/enemies/rewards.h"

namespace game::enemies {

void Register(eng::World& world) {
    eng::Registry& r = world.registry();
    ENG_COMPONENT(r, AIenemyC);
    ENG_COMPONENT(r, AInpcC);
    ENG_COMPONENT(r, PatrollingAiC);
    ENG_COMPONENT(r, PatrollingAiB);
    ENG_COMPONENT(r, GainEXPC);
    ENG_COMPONENT(r, DropItemC);
    ENG_COMPONENT(r, RespawnMonsterC);
    ENG_COMPONENT(r, DestroyObjectC);
}

}  // namespace game::enemies
