// Experience and level-ups of StatusC.
#include "engine/core/game_object.h"
#include "game/combat/status.h"
#include "game/core/types.h"

namespace game {

namespace {

// One level: full hit points and mana, five status points, one skill point, and a
// threshold a quarter higher.
void Raise(StatusC& s, int remainingEXP) {
    s.level = AddWrap(s.level, 1);
    s.maxHealth = AddWrap(s.maxHealth, 100);
    s.health = s.maxHealth;
    s.statusPoint = AddWrap(s.statusPoint, 5);
    s.skillPoint = AddWrap(s.skillPoint, 1);
    s.exp = remainingEXP;
    s.maxExp = WrapInt(static_cast<long long>(s.maxExp) * 125 / 100);
    s.maxMana = AddWrap(s.maxMana, 10);
    s.mana = s.maxMana;
}

// Levels while the experience reaches the threshold; a threshold of 0 or less (broken
// data, or one that wrapped) raises nothing, so a call always ends.
int RaiseWhileReached(StatusC& s) {
    int levels = 0;
    while (s.maxExp > 0 && s.exp >= s.maxExp) {
        Raise(s, SubWrap(s.exp, s.maxExp));
        ++levels;
    }
    return levels;
}

// The skill window (by its named message) learns by level once per level gained,
// always with the level reached at the end of the call.
void TellSkillWindow(StatusC& s, int levels) {
    for (int i = 0; i < levels; ++i) s.gameObject().SendMessage("LearnSkillByLevel", s.level);
}

}  // namespace

void StatusC::gainEXP(int gain) {
    exp = AddWrap(exp, gain);
    TellSkillWindow(*this, RaiseWhileReached(*this));
}

void StatusC::LevelUp(int remainingEXP) {
    Raise(*this, remainingEXP);
    TellSkillWindow(*this, RaiseWhileReached(*this) + 1);
}

}  // namespace game
