#pragma once
// The attack payload: every attack object (a sword swing's volume, an arrow, a
// fireball, a bite, a turret's shot, a healing burst) carries one. The attacker
// spawns the template and calls Setting at once; the damage is rolled there and the
// same number reaches every victim. When the object's trigger volume touches a body
// whose tag the side hurts, the victim's damage intake runs, a pop-up shows the
// number, the hit effect spawns, the victim may flinch, and the object is destroyed
// unless it penetrates. Bodies of other tags are ignored entirely, and so is a
// hostile body without a StatusC.
#include <string>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "game/core/types.h"

namespace game {

class BulletStatusC : public eng::Component {
public:
    int damage = 10;                      // lower bound of the payload's base roll (inclusive)
    int damageMax = 20;                   // upper bound of the base roll (exclusive)
    int energi = 0;                       // mana given back to the shooter for each hit the hero's side lands
    int playerAttack = 5;                 // the attacker's power, written by Setting
    int totalDamage = 0;                  // the rolled damage every victim takes, written by Setting
    int variance = 15;                    // spread of the final roll in percent, kept within 1..100
    std::string shooterTag{kSidePlayer};  // the attacker's side: "Player" or "Enemy"; another side hits nothing
    eng::Ref<eng::GameObject> shooter;    // the attacker
    eng::TemplateRef Popup;               // damage pop-up (carries DamagePopupC); unset: logged, damage still dealt
    eng::TemplateRef hitEffect;           // spawned at the attack object on each hit; optional
    bool flinch = false;                  // hits make the victim flinch
    bool penetrate = false;               // the object survives its hits
    int popDamage = 0;                    // the number in the last pop-up
    AtkType AttackType = AtkType::Physic;
    Elementala element = Elementala::Normal;

    // Stamps the payload with its side and owner and rolls totalDamage from `str`
    // (physical) or `mag` (magic): (random 100 - variance .. 100 + variance) percent of
    // (power + random damage .. damageMax).
    void Setting(int str, int mag, const std::string& tag, eng::Ref<eng::GameObject> owner);

    void Start() override;
    void OnTriggerEnter(eng::Collider& other) override;

    static void Reflect(eng::Reflector<BulletStatusC>& r);

private:
    void ClampVariance();
    bool Shielded(const eng::Collider& victim) const;
    eng::GameObject* SpawnPopup(eng::Vec3 position, eng::Quat rotation);
    void ShowNumber(eng::GameObject* popup);
};

}  // namespace game
