#pragma once
// Regeneration of hit points and mana: every hpRegenDelay (mpRegenDelay) seconds of
// game time while below the maximum, the character regains hpRegen (mpRegen) percent
// of its maximum, at least 1. It does not look at `dead`.
#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace game {

class StatusC;

class HpMpRegenC : public eng::Component {
public:
    int hpRegen = 0;           // percent of maxHealth per recovery; 0 regains nothing
    int mpRegen = 3;           // percent of maxMana per recovery
    float hpRegenDelay = 3;    // seconds between hit point recoveries
    float mpRegenDelay = 3;    // seconds between mana recoveries
    float hpTime = 0;          // seconds since the last hit point recovery
    float mpTime = 0;          // seconds since the last mana recovery
    eng::Ref<StatusC> stat;    // the character's StatusC, taken on the first frame

    void Start() override;
    void Update() override;
    // One recovery step each; the timer restarts.
    void HPRecovery();
    void MPRecovery();

    static void Reflect(eng::Reflector<HpMpRegenC>& r);
};

}  // namespace game
