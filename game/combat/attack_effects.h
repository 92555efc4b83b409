#pragma once
// Effects an attack object adds to its payload: an ailment for the victim, or a heal
// and buff for the caster.
#include <array>
#include <string>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "game/core/types.h"

namespace game {

// Gives the victim an ailment: when a body the side can afflict enters the volume,
// `chance` is rolled, then the victim rolls its own resistance.
class AbnormalStatAttackC : public eng::Component {
public:
    enum class AbStat { Poison = 0, Silence = 1, Stun = 2, WebbedUp = 3 };
    friend constexpr std::array<eng::EnumEntry<AbStat>, 4> EnumEntries(AbStat) {
        return {{{"Poison", AbStat::Poison},
                 {"Silence", AbStat::Silence},
                 {"Stun", AbStat::Stun},
                 {"WebbedUp", AbStat::WebbedUp}}};
    }

    AbStat inflictStatus = AbStat::Poison;
    int chance = 100;                     // percent; 0 or less never inflicts
    float statusDuration = 5.5f;          // seconds; a poison ticks once per whole second
    std::string shooterTag{kSidePlayer};  // copied from the payload on the first frame

    void Start() override;
    void OnTriggerEnter(eng::Collider& other) override;
    // Rolls `chance` and, on success, starts the ailment on the target's StatusC.
    void InflictAbnormalStats(eng::Ref<eng::GameObject> target);
    static void Reflect(eng::Reflector<AbnormalStatAttackC>& r);
};

// Heals and buffs its caster (the payload's shooter) on its first frame, then removes
// itself. Setting must have been called on the payload.
class HealingSkillC : public eng::Component {
public:
    enum class buff { None = 0, Barrier = 1, MagicBarrier = 2, Brave = 3, Faith = 4 };
    friend constexpr std::array<eng::EnumEntry<buff>, 5> EnumEntries(buff) {
        return {{{"None", buff::None},
                 {"Barrier", buff::Barrier},
                 {"MagicBarrier", buff::MagicBarrier},
                 {"Brave", buff::Brave},
                 {"Faith", buff::Faith}}};
    }

    int hpRestore = 0;       // hit points before the roll; 0 or less heals nothing
    int variance = 15;       // spread of the heal in percent, kept within 1..100
    eng::TemplateRef Popup;  // shows the healed amount
    buff buffs = buff::None;
    int statusAmount = 0;                 // worth of the buff
    float statusDuration = 5.5f;          // seconds of the buff
    std::string shooterTag{kSidePlayer};  // not read
    eng::TemplateRef hitEffect;           // spawned at the caster
    eng::Ref<eng::GameObject> target;     // the caster, set on the first frame

    void Start() override;
    void ApplyEffect();
    static void Reflect(eng::Reflector<HealingSkillC>& r);
};

}  // namespace game
