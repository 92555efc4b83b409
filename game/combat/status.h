#pragma once
// The statistics of every fighting character (hero, party members, monsters,
// attackable non-player characters): hit points and mana, attack and defence, the
// bonuses from equipment and buffs, ailment and buff flags, the element table and
// ailment resistances. It is the one place where damage becomes lost hit points and
// where a character dies. It has no frame step: other components call it.
//
// Arithmetic is 32-bit signed with division truncated toward zero; sums and
// products wrap as two's complement would (see game/core/types.h).
//
// Experience and level-ups (gainEXP, LevelUp) live in levelling.cpp; hit point and
// mana regeneration is HpMpRegenC (regen.h).
#include <array>
#include <string>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "engine/core/routine.h"

namespace eng {
class AnimationClip;
class AudioClip;
class Sprite;
class Texture;
class Animation;
}  // namespace eng

namespace game {

class HeroRecord;

class StatusC : public eng::Component {
public:
    // One row of the element table: how much of a hit of that element is taken.
    struct elem {
        std::string elementName;
        int effective = 100;  // percent: 100 normal, 200 double, 50 half, 0 or less still takes 1
        static void Reflect(eng::Reflector<elem>& r);
    };
    // Ailment resistances, each a percentage 0..100 (100 always resists).
    struct resist {
        int poisonResist = 0;
        int silenceResist = 0;
        int webResist = 0;
        int stunResist = 0;
        static void Reflect(eng::Reflector<resist>& r);
    };

    eng::Ref<eng::GameObject> mainModel;  // carries the animation; unset: this object (stored when first needed)
    std::string characterName;            // non-empty: becomes the object's name on the first frame
    eng::AssetRef<eng::Sprite> portrait;  // interface portrait; not used here
    eng::AssetRef<eng::Texture> pics;     // the character's picture; not used here
    int playerID = 0;                     // which hero or party character this is
    int level = 1;
    int atk = 0;   // base physical attack
    int def = 0;   // base physical defence
    int matk = 0;  // base magic attack
    int mdef = 0;  // base magic defence
    int exp = 0;   // experience toward the next level
    int maxExp = 100;
    int maxHealth = 100;
    int health = 100;
    int maxMana = 100;
    int mana = 100;
    int statusPoint = 0;         // unspent, for the status window
    int skillPoint = 0;          // unspent, for the skills window
    bool dead = false;           // set once when hit points reach 0; never cleared
    bool stability = false;      // set: Flinch does nothing (seats hold it)
    int addAtk = 0;              // derived by CalculateStatus: atk + buffAtk + weaponAtk
    int addDef = 0;              // defence bonus written by equipment
    int addMatk = 0;             // derived by CalculateStatus: matk + buffMatk + weaponMatk
    int addMdef = 0;             // magic defence bonus written by equipment
    int addHPpercent = 0;        // percent of maxHealth added by CalculateStatus
    int addMPpercent = 0;        // percent of maxMana added by CalculateStatus
    eng::TemplateRef deathBody;  // spawned in this character's place when it dies (a monster's corpse)
    std::string spawnPointName;  // spawn point the hero is placed at after a scene change
    int buffAtk = 0;             // from the Brave buff
    int buffDef = 0;             // from the Barrier buff
    int buffMatk = 0;            // from the Faith buff
    int buffMdef = 0;            // from the Magic Barrier buff
    int weaponAtk = 0;           // from equipped weapon and armour
    int weaponMatk = 0;
    bool flinch = false;                     // true for 0.1 s after a flinching hit; controllers push back meanwhile
    eng::Vec3 knock{0, 0, 0};                // unit direction of the last flinching hit, attack toward character
    eng::AssetRef<eng::AnimationClip> hurt;  // legacy clip played at once on a flinching hit
    bool poison = false;
    bool silence = false;  // cannot cast skills
    bool web = false;
    bool stun = false;
    bool freeze = false;  // cannot move or act (stun, web, teleporting); every controller stops
    bool brave = false;
    bool barrier = false;
    bool mbarrier = false;
    bool faith = false;
    eng::TemplateRef poisonEffect;    // shown on each poison tick
    eng::TemplateRef silenceEffect;   // shown while silenced
    eng::TemplateRef stunEffect;      // shown while stunned
    eng::TemplateRef webbedUpEffect;  // shown while webbed
    eng::AssetRef<eng::AnimationClip> stunAnimation;
    eng::AssetRef<eng::AnimationClip> webbedUpAnimation;
    eng::AssetRef<eng::AudioClip> hurtVoice;  // played on this object's AudioSource on every damage intake
    bool useMecanim = false;                  // animated by a state-machine Animator rather than legacy clips
    std::array<elem, 5> elementEffective{{{"Normal"}, {"Fire"}, {"Ice"}, {"Earth"}, {"Lightning"}}};
    resist statusResist;

    void Start() override;

    // Physical damage intake: returns the hit points taken (at least 1), or `amount`
    // unchanged when already dead. `element` indexes elementEffective (0..4); another
    // number is logged and counts as 100 percent. Kills at 0 hit points.
    int OnDamage(int amount, int element);
    // The same against the magic defences.
    int OnMagicDamage(int amount, int element);
    // Adds hit points and mana, each capped at its maximum. Does not revive.
    void Heal(int hp, int mp);
    // Adds mana, capped at maxMana.
    void Charger(int mp);
    // Kills the character: the hero writes its death snapshot and tears its interface
    // down ("DestroyAllUi" to its own components); the object is destroyed at the end
    // of the frame and deathBody spawned in its place.
    void Death();
    // Writes the hero's death snapshot ("PreviousSave" = 10 and the hero record's "Temp"
    // keys) to PrefStore in one commit.
    void SaveData();
    // Recomputes addAtk and addMatk, adds the percentage bonuses to the maxima and
    // pulls health and mana down to them.
    void CalculateStatus();
    // Adds experience and raises as many levels as it reaches (each: level + 1, full
    // hit points and mana, maxHealth + 100, maxMana + 10, statusPoint + 5,
    // skillPoint + 1, the threshold times 125 / 100). A SkillWindowC on this object
    // learns by level once per level gained. A threshold of 0 or less raises nothing.
    void gainEXP(int gain);
    // One level with `remainingEXP` left over, then the same re-test as gainEXP.
    void LevelUp(int remainingEXP);
    // Starts the hurt reaction toward `dir` (unless stability is set).
    void Flinch(eng::Vec3 dir);
    // Holds flinch for 0.1 s. A second one running ends the first's hold early.
    eng::Routine KnockBack();

    // Ailments: 0 poison, 1 silence, 2 stun, 3 webbed up; others do nothing. `dur` is
    // seconds; a poison ticks once per whole second of it. Each rolls this character's
    // resistance and neither stacks nor refreshes.
    void ApplyAbnormalStat(int statId, float dur);
    // Buffs worth `amount` for `dur` seconds: 1 barrier, 2 magic barrier, 3 brave,
    // 4 faith; others do nothing. A running buff of the same kind is left alone.
    void ApplyBuff(int statId, float dur, int amount);

    // The timed routines behind them.
    eng::Routine OnPoison(int hurtTime);
    eng::Routine OnSilence(float dur);
    eng::Routine OnStun(float dur);
    eng::Routine OnWebbedUp(float dur);
    eng::Routine OnBarrier(int amount, float dur);
    eng::Routine OnMagicBarrier(int amount, float dur);
    eng::Routine OnBrave(int amount, float dur);
    eng::Routine OnFaith(int amount, float dur);

    static void Reflect(eng::Reflector<StatusC>& r);
    // The statistics' rows of the hero record.
    static void AddRecordRows(HeroRecord& record);

private:
    int TakeDamage(int amount, int element, int defence);
    bool ResistRoll(int resistance);
    eng::GameObject& Model();  // mainModel, set to this object when unset
    eng::Animation* LegacyAnimation();
    eng::GameObject* SpawnEffect(const eng::TemplateRef& effect, bool characterRotation);
    eng::Routine Immobilise(bool StatusC::*flag, eng::TemplateRef effect, bool characterRotation,
                            eng::AssetRef<eng::AnimationClip> clip, int resistance, float dur);
    eng::Routine TimedBuff(bool StatusC::*flag, int StatusC::*field, int amount, float dur);
};

}  // namespace game
