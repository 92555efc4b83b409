/*
 * Registers the enemy-side components, from brains and wandering to loot, traps and turrets, with
 * the registry of the world passed in.
 */
#include "game/enemies/register.h"

#include "game/enemies/ai_enemy.h"
#include "game/enemies/damage_zone.h"
#include "game/enemies/monster_skill.h"
#include "game/enemies/patrolling_ai.h"
#include "game/enemies/rewards.h"
#include "game/enemies/trap_shot.h"
#include "game/enemies/turret.h"

namespace game::enemies {

// The rows can use unqualified class names because game::enemies is nested in game, where the
// classes live.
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
    ENG_COMPONENT(r, MonsterSkillC);
    ENG_COMPONENT(r, TrapShotC);
    ENG_COMPONENT(r, DamageAreaC);
    ENG_COMPONENT(r, DamageEventC);
    ENG_COMPONENT(r, TurretC);
}

}  // namespace game::enemies
