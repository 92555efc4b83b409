/*
 * Restores hit points and mana over time. Update advances a separate timer for each while its
 * value is below the maximum, then calls the matching recovery, which applies the gain and clears
 * the timer. A timer keeps its reading while the value is full.
 */
#include "game/combat/regen.h"

#include "engine/core/world.h"
#include "game/combat/status.h"
#include "game/core/types.h"

namespace game {

namespace {

// percent of maximum, at least 1; the timer restarts; never beyond the maximum.
void Recover(int percent, int maximum, int& value, float& timer) {
    // The product is taken in long long so that a large maximum does not overflow int.
    long long p = static_cast<long long>(percent) * maximum;
    // 3 percent of 50 is 150, below 200, so the gain is 1; 3 percent of 500 is 1500, so the gain
    // is 15.
    int gain = p < 200 ? 1 : WrapInt(p / 100);
    value = AddWrap(value, gain);
    timer = 0;
    if (value >= maximum) value = maximum;
}

}  // namespace

void HpMpRegenC::Start() {
    if (!stat) stat = GetComponent<StatusC>();
}

void HpMpRegenC::Update() {
    StatusC* s = stat.get();
    if (!s) return;
    float dt = world().time.deltaTime;
    if (hpRegen > 0 && s->health < s->maxHealth) {
        if (hpTime >= hpRegenDelay) HPRecovery();
        else hpTime += dt;
    }
    if (mpRegen > 0 && s->mana < s->maxMana) {
        if (mpTime >= mpRegenDelay) MPRecovery();
        else mpTime += dt;
    }
}

void HpMpRegenC::HPRecovery() {
    if (StatusC* s = stat.get()) Recover(hpRegen, s->maxHealth, s->health, hpTime);
}

void HpMpRegenC::MPRecovery() {
    if (StatusC* s = stat.get()) Recover(mpRegen, s->maxMana, s->mana, mpTime);
}

void HpMpRegenC::Reflect(eng::Reflector<HpMpRegenC>& r) {
    ENG_FIELDS(r, hpRegen, mpRegen, hpRegenDelay, mpRegenDelay, hpTime, mpTime, stat);
    ENG_METHODS(r, HPRecovery, MPRecovery);
}

}  // namespace game
