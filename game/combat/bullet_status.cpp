/*
 * Rolls an attack's damage once and delivers it to the hostile bodies its trigger touches. Setting
 * writes the side, the shooter and totalDamage, which OnTriggerEnter reads later, so it has to run
 * before the first touch. A touch must pass the side check, the StatusC lookup and the wall check;
 * then come damage, pop-up, hit effect and flinch, and last the removal of the object unless it
 * penetrates.
 */
#include "game/combat/bullet_status.h"

#include <string>

#include "engine/core/registry.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "game/combat/damage_popup.h"
#include "game/combat/enemy_health.h"
#include "game/combat/status.h"
#include "game/core/types.h"

namespace game {

namespace {
constexpr float kFlinchEpsilon = 0.00001f;
}

// At 100 the roll can go down to 0 percent but not below; at 1 it still has a range to draw from,
// 99 to 101.
void BulletStatusC::ClampVariance() {
    if (variance >= 100) variance = 100;
    if (variance <= 1) variance = 1;
}

void BulletStatusC::Setting(int str, int mag, const std::string& tag, eng::Ref<eng::GameObject> owner) {
    // The spread is kept within 1..100 for every roll, the first one included: an
    // unclamped spread could roll negative damage.
    ClampVariance();
    playerAttack = AttackType == AtkType::Physic ? str : mag;
    shooterTag = tag;
    shooter = owner;
    eng::Random& random = world().random;
    int base = random.Range(damage, damageMax);
    int roll = random.Range(100 - variance, 100 + variance);
    // With power 5, a base roll of 14 and a percentage roll of 110 this is 110 * 19 / 100 = 20:
    // the integer division drops the fraction.
    totalDamage = MulWrap(roll, AddWrap(playerAttack, base)) / 100;
}

void BulletStatusC::Start() {
    ClampVariance();
}

eng::GameObject* BulletStatusC::SpawnPopup(eng::Vec3 position, eng::Quat rotation) {
    if (!Popup) {
        world().log.Warning("Please assign Popup");
        return nullptr;
    }
    return world().Instantiate(Popup, position, rotation);
}

void BulletStatusC::ShowNumber(eng::GameObject* popup) {
    if (!popup) return;
    if (auto* text = popup->GetComponent<DamagePopupC>()) text->damage = std::to_string(popDamage);
}

// A wall (an arena wall, a closed or open door) between the payload and the victim
// shields it: the first solid thing on the line from the payload to the victim's middle
// is tagged "Wall".
bool BulletStatusC::Shielded(const eng::Collider& victim) const {
    eng::RaycastHit hit;
    // Triggers are ignored, so another attack's volume on the line gives no cover. When the first
    // hit is the victim itself, or any other body not tagged as a wall, the blow goes through.
    if (!world().Get<eng::PhysicsWorld>().Linecast(transform().position(), victim.bounds().center(), hit,
                                                   eng::kDefaultRaycastLayers, eng::QueryTriggers::Ignore))
        return false;
    const eng::GameObject* first = hit.gameObject();
    return first && first->CompareTag(tags::kWall);
}

void BulletStatusC::OnTriggerEnter(eng::Collider& other) {
    eng::GameObject& victim = other.gameObject();
    if (!IsHostile(shooterTag, victim.tag())) return;
    auto* status = victim.GetComponent<StatusC>();
    // A refused touch returns before anything is spent: the object lives on and can still hit
    // another body.
    if (!status || Shielded(other)) return;
    eng::Transform& self = transform();
    const bool physic = AttackType == AtkType::Physic;
    const int elementNumber = int(element);

    if (shooterTag == kSidePlayer) {
        // On the hero's side the pop-up stands at the victim, on the other side at the attack
        // object. Here it is spawned before the damage is dealt, and its text follows once the
        // amount taken is known.
        eng::GameObject* popup = SpawnPopup(victim.transform().position(), self.rotation());
        int taken =
            physic ? status->OnDamage(totalDamage, elementNumber) : status->OnMagicDamage(totalDamage, elementNumber);
        // Raises only the number shown: a blow that took 0 is displayed as 1, while the victim's
        // hit points are left as the intake set them.
        popDamage = taken < 1 ? 1 : taken;
        if (eng::GameObject* owner = shooter.get()) {
            if (auto* bar = owner->GetComponent<ShowEnemyHealthC>())
                bar->GetHP(status->maxHealth, &victim, victim.name);
        }
        ShowNumber(popup);
        // Runs once per hit, so a penetrating attack that lands on three bodies calls Charger
        // three times.
        if (eng::GameObject* owner = shooter.get())
            if (auto* ownerStatus = owner->GetComponent<StatusC>()) ownerStatus->Charger(energi);
    } else {
        popDamage =
            physic ? status->OnDamage(totalDamage, elementNumber) : status->OnMagicDamage(totalDamage, elementNumber);
        eng::GameObject* popup = SpawnPopup(self.position(), self.rotation());
        if (popDamage <= 0) popDamage = 1;
        ShowNumber(popup);
    }

    if (hitEffect) world().Instantiate(hitEffect, self.position(), self.rotation());
    if (flinch) {
        eng::Vec3 d = victim.transform().position() - self.position();
        float length = glm::length(d);
        // The flinch gets a unit vector pointing from the attack to the victim. When the two
        // practically coincide it gets zero instead, which avoids dividing by a length of nearly
        // 0.
        status->Flinch(length > kFlinchEpsilon ? d / length : eng::vec3::zero);
    }
    if (!penetrate) world().Destroy(gameObject());
}

void BulletStatusC::Reflect(eng::Reflector<BulletStatusC>& r) {
    ENG_FIELDS(r, damage, damageMax, energi, playerAttack, totalDamage, variance, shooterTag, shooter, Popup, hitEffect,
               flinch, penetrate, popDamage, AttackType, element);
}

}  // namespace game
