#include "game/combat/register.h"

#include "game/combat/attack_effects.h"
#include "game/combat/attack_trigger.h"
#include "game/combat/auto_lockon.h"
#include "game/combat/bullet_motion.h"
#include "game/combat/bullet_status.h"
#include "game/combat/damage_popup.h"
#include "game/combat/enemy_health.h"
#include "game/combat/health_bar.h"
#include "game/combat/hook.h"
#include "game/combat/regen.h"
#include "game/combat/status.h"
#include "game/core/hero_record.h"

namespace game::combat {

void Register(eng::World& world) {
    eng::Registry& r = world.registry();
    r.Add<StatusC>("StatusC");
    r.Add<HpMpRegenC>("HpMpRegenC");
    r.Add<BulletStatusC>("BulletStatusC");
    r.Add<BulletShotC>("BulletShotC");
    r.Add<BulletSetParentC>("BulletSetParentC");
    r.Add<BulletChildGetDamageC>("BulletChildGetDamageC");
    r.Add<AbnormalStatAttackC>("AbnormalStatAttackC");
    r.Add<HealingSkillC>("HealingSkillC");
    r.Add<Hook>("Hook");
    r.Add<DamagePopupC>("DamagePopupC");
    r.Add<DamagePopup>("DamagePopup");
    r.Add<HealthBarCanvasC>("HealthBarCanvasC");
    r.Add<HealthBarCanvasA>("HealthBarCanvasA");
    r.Add<HealthBarC>("HealthBarC");
    r.Add<ShowEnemyHealthC>("ShowEnemyHealthC");
    r.Add<AttackTriggerC>("AttackTriggerC");
    r.Add<AutoLockonC>("AutoLockonC");
    StatusC::AddRecordRows(HeroRecord::Of(world));
}

}  // namespace game::combat
