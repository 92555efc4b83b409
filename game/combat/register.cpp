/*
 * Enters the combat component types in the world's registry and adds the StatusC rows to that
 * world's hero record.
 */
#include "game/combat/register.h"

#include "game/combat/attack_effects.h"
#include "game/combat/attack_trigger.h"
#include "game/combat/auto_lockon.h"
#include "game/combat/bullet_motion.h"
#include "game/combat/bullet_status.h"
#include "game/combat/damage_popup.h"
#include "game/combat/enemy_health.h"
#include "game/combat/feedback.h"
#include "game/combat/health_bar.h"
#include "game/combat/hook.h"
#include "game/combat/regen.h"
#include "game/combat/skill_bar.h"
#include "game/combat/status.h"
#include "game/core/hero_record.h"

namespace game::combat {

void Register(eng::World& world) {
    eng::Registry& r = world.registry();
    ENG_COMPONENT(r, StatusC);
    ENG_COMPONENT(r, HpMpRegenC);
    ENG_COMPONENT(r, BulletStatusC);
    ENG_COMPONENT(r, BulletShotC);
    ENG_COMPONENT(r, BulletSetParentC);
    ENG_COMPONENT(r, BulletChildGetDamageC);
    ENG_COMPONENT(r, AbnormalStatAttackC);
    ENG_COMPONENT(r, HealingSkillC);
    ENG_COMPONENT(r, Hook);
    ENG_COMPONENT(r, DamagePopupC);
    ENG_COMPONENT(r, DamagePopup);
    // The shared base HealthBarCanvas has no entry because it is abstract: TrackedTag is pure
    // virtual, so only the two derived displays can be created.
    ENG_COMPONENT(r, HealthBarCanvasC);
    ENG_COMPONENT(r, HealthBarCanvasA);
    ENG_COMPONENT(r, HealthBarC);
    ENG_COMPONENT(r, ShowEnemyHealthC);
    ENG_COMPONENT(r, AttackTriggerC);
    ENG_COMPONENT(r, AutoLockonC);
    ENG_COMPONENT(r, HitFeedbackC);
    ENG_COMPONENT(r, LevelUpFeedbackC);
    ENG_COMPONENT(r, SkillBarC);
    // StatusC::SaveData writes through the record of the same world, so these rows must be in
    // place before the first save for the hero's statistics to be part of it.
    StatusC::AddRecordRows(HeroRecord::Of(world));
}

}  // namespace game::combat
