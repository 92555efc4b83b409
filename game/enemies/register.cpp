#include "game/enemies/register.h"

#include "game/enemies/ai_enemy.h"
#include "game/enemies/damage_zone.h"
#include "game/enemies/monster_skill.h"
#include "game/enemies/patrolling_ai.h"
#include "game/enemies/rewards.h"
#include "game/enemies/trap_shot.h"
#include "game/enemies/turret.h"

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
    r.Add<MonsterSkillC>("MonsterSkillC");
    r.Add<TrapShotC>("TrapShotC");
    r.Add<DamageAreaC>("DamageAreaC");
    r.Add<DamageEventC>("DamageEventC");
    r.Add<TurretC>("TurretC");
}

}  // namespace game::enemies
