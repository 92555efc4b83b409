/*
 * Applies an ailment on contact, or a heal and buff at once, each fed by the BulletStatusC on the
 * same object. Start copies the side or the caster from that payload, so the payload must be
 * stamped before Start runs. The ailment then waits for OnTriggerEnter, while the heal runs
 * straight from Start and ends by destroying its object.
 */
#include "game/combat/attack_effects.h"

#include <string>

#include "engine/core/registry.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/combat/bullet_status.h"
#include "game/combat/damage_popup.h"
#include "game/combat/status.h"

namespace game {

void AbnormalStatAttackC::Start() {
    if (auto* payload = GetComponent<BulletStatusC>()) shooterTag = payload->shooterTag;
}

void AbnormalStatAttackC::OnTriggerEnter(eng::Collider& other) {
    if (CanAfflict(shooterTag, other.gameObject().tag())) InflictAbnormalStats(&other.gameObject());
}

void AbnormalStatAttackC::InflictAbnormalStats(eng::Ref<eng::GameObject> target) {
    // The first test matters for a chance of 0: a roll of 0 is not above 0 and would inflict. At
    // 100 no roll from 0 to 100 is above the limit, so the roll cannot fail.
    if (chance < 1 || world().random.Range(0, 100) > chance) return;
    if (!target) return;
    if (auto* status = target->GetComponent<StatusC>()) status->ApplyAbnormalStat(int(inflictStatus), statusDuration);
}

void AbnormalStatAttackC::Reflect(eng::Reflector<AbnormalStatAttackC>& r) {
    ENG_FIELDS(r, inflictStatus, chance, statusDuration, shooterTag);
    ENG_METHODS(r, InflictAbnormalStats);
}

void HealingSkillC::Start() {
    auto* payload = GetComponent<BulletStatusC>();
    target = payload ? payload->shooter : eng::Ref<eng::GameObject>();
    ApplyEffect();
}

void HealingSkillC::ApplyEffect() {
    eng::GameObject* caster = target.get();
    if (!caster) {
        world().log.Warning("Please assign Shooter");
        world().Destroy(gameObject());
        return;
    }
    auto* status = caster->GetComponent<StatusC>();
    eng::Vec3 at = caster->transform().position();
    if (hpRestore >= 1) {
        if (variance >= 100) variance = 100;
        if (variance <= 1) variance = 1;
        int roll = world().random.Range(100 - variance, 100 + variance);
        // With hpRestore 200 and variance 15, a roll of 90 gives 90 * 200 / 100 = 180. The
        // division drops fractions, so 1 point at a roll of 99 heals 0. The result overwrites
        // hpRestore, so the popup shows the rolled amount.
        hpRestore = MulWrap(roll, hpRestore) / 100;
        if (status) status->Heal(hpRestore, 0);
        if (!Popup) {
            world().log.Warning("Please assign Popup");
        } else if (eng::GameObject* popup = world().Instantiate(Popup, at, transform().rotation())) {
            if (auto* text = popup->GetComponent<DamagePopupC>()) text->damage = std::to_string(hpRestore);
        }
    }
    if (eng::GameObject* effect = hitEffect.get())
        world().Instantiate(hitEffect, at, effect->transform().localRotation());
    if (buffs != buff::None && status) status->ApplyBuff(int(buffs), statusDuration, statusAmount);
    world().Destroy(gameObject());
}

void HealingSkillC::Reflect(eng::Reflector<HealingSkillC>& r) {
    ENG_FIELDS(r, hpRestore, variance, Popup, buffs, statusAmount, statusDuration, shooterTag, hitEffect, target);
    ENG_METHODS(r, ApplyEffect);
}

}  // namespace game
