// Damage intake, healing, flinch, death and the recalculation of derived statistics.
#include "game/items/skill_window.h"
#include <gtest/gtest.h>

#include <climits>

#include "engine/anim/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/platform/prefs.h"
#include "tests/game/combat/combat_fixture.h"

namespace combat_test {
namespace {

// Drives a character's StatusC directly: each test sets plain fields, calls a method such as
// OnDamage, Heal or Flinch, and compares the fields and return values afterwards. Effects such as
// damage, the dead flag and the saved snapshot are checked right after the call, while removal of
// the object and the end of a flinch need frames to run. A StatusC reference is therefore used
// after a lethal hit only while no frame has passed; tests that go further hold an eng::Ref or
// look at the world instead.
class StatusTest : public CombatTest {};

// One row of the damage table: the hit, the three defences subtracted from it, the element's
// percentage, and the damage that must come out.
struct DamageCase {
    const char* what;
    int amount, def, addDef, buffDef, effective;
    int expected;
};

// The defences come off first, the rest is multiplied by the percentage, and the division by 100
// truncates. For the worked example, 57 - 10 - 5 = 42, 42 * 150 = 6300, and 6300 / 100 = 63.
// Results below 1 become 1. In the first wrapping row 500000000000 wraps to 1783793664, which
// gives 17837936; in the second, INT_MIN - 1 wraps to INT_MAX, times 100 wraps to -100, and the
// resulting -1 is raised to 1.
TEST_F(StatusTest, PhysicalDamageFollowsTheFormulaAndTakesAtLeastOne) {
    const DamageCase cases[] = {
        {"worked example", 57, 10, 5, 0, 150, 63},
        {"defence above the attack", 57, 60, 0, 0, 150, 1},
        {"raw 99", 2, 1, 0, 0, 99, 1},
        {"raw 100", 2, 1, 0, 0, 100, 1},
        {"raw 199", 2, 1, 0, 0, 199, 1},
        {"raw 200", 3, 1, 0, 0, 100, 2},
        {"raw 150 truncates to 1", 7, 2, 1, 1, 50, 1},
        {"raw 1234 truncates", 1244, 10, 0, 0, 1, 12},
        {"element 0", 90, 0, 0, 0, 0, 1},
        {"negative element", 90, 0, 0, 0, -50, 1},
        {"barrier counts as defence", 40, 5, 5, 10, 100, 20},
        {"product wraps as 32 bits", 1000000000, 0, 0, 0, 500, 17837936},
        {"difference wraps as 32 bits", INT_MIN, 1, 0, 0, 100, 1},
    };
    for (const DamageCase& c : cases) {
        // The health is large enough for the biggest row, about 17.8 million, to leave the
        // character alive, so the subtraction below can be checked exactly.
        auto& o = Character(c.what, "Enemy", {0, 0, 0}, 2000000000);
        StatusC& s = Stat(o);
        s.def = c.def;
        s.addDef = c.addDef;
        s.buffDef = c.buffDef;
        // Slot 1 is the element passed to OnDamage below; the two indices must stay equal or the
        // row's percentage is not used.
        s.elementEffective[1].effective = c.effective;
        EXPECT_EQ(s.OnDamage(c.amount, 1), c.expected) << c.what;
        EXPECT_EQ(s.health, 2000000000 - c.expected) << c.what;
    }
}

// The magic side gives 60 - 10 - 5 - 5 = 40 despite a def of 500. The physical call then meets
// that 500 and falls to the minimum of 1, which shows the two defences are kept apart.
TEST_F(StatusTest, MagicDamageSubtractsTheMagicDefencesOnly) {
    StatusC& s = Stat(Character("Mage", "Enemy", {0, 0, 0}, 1000));
    s.def = 500;
    s.mdef = 10;
    s.addMdef = 5;
    s.buffMdef = 5;
    EXPECT_EQ(s.OnMagicDamage(60, 0), 40);
    EXPECT_EQ(s.OnDamage(60, 0), 1);
}

TEST_F(StatusTest, AnElementOutsideTheTableCountsAsFullDamageAndIsLogged) {
    StatusC& s = Stat(Character("Odd", "Enemy", {0, 0, 0}, 1000));
    EXPECT_EQ(s.OnDamage(30, 7), 30);
    EXPECT_TRUE(world().log.Contains("Unknown element 7 on Odd"));
}

TEST_F(StatusTest, AHitLeavingZeroKillsAndOneLeavingOneDoesNot) {
    auto& survivor = Character("Survivor", "Enemy", {0, 0, 0}, 10);
    auto& victim = Character("Victim", "Enemy", {3, 0, 0}, 10);
    // References are taken before the hits, since the victim's object is gone after the next frame
    // and a plain C++ reference would dangle.
    eng::Ref<eng::GameObject> survivorRef = &survivor, victimRef = &victim;
    EXPECT_EQ(Stat(survivor).OnDamage(9, 0), 9);
    EXPECT_EQ(Stat(victim).OnDamage(10, 0), 10);
    EXPECT_FALSE(Stat(survivor).dead);
    EXPECT_EQ(Stat(survivor).health, 1);
    EXPECT_TRUE(Stat(victim).dead);
    EXPECT_EQ(Stat(victim).health, 0);
    // The component is switched off within the lethal call itself, a frame before the object
    // disappears.
    EXPECT_FALSE(Stat(victim).enabled());
    Frames(1);
    EXPECT_TRUE(survivorRef);
    EXPECT_FALSE(victimRef);
    EXPECT_TRUE(world().log.Contains("This Object didn't assign the Death Body"));
}

TEST_F(StatusTest, DeathSpawnsTheDeathBodyInTheCharactersPlace) {
    auto& o = Character("Slime", "Enemy", {4, 0, 2}, 5);
    // The turn is set so that the corpse's rotation can be told from a default one.
    o.transform().SetEulerAngles({0, 90, 0});
    Stat(o).deathBody = Template(R"({"name": "Corpse"})");
    Stat(o).OnDamage(50, 0);
    Frames(1);
    eng::GameObject* corpse = world().Find("Corpse(Clone)");
    ASSERT_NE(corpse, nullptr);
    EXPECT_NEAR(glm::distance(corpse->transform().position(), Vec3(4, 0, 2)), 0, 1e-5f);
    EXPECT_NEAR(corpse->transform().eulerAngles().y, 90, 1e-3f);
    EXPECT_FALSE(world().log.Contains("This Object didn't assign the Death Body"));
}

TEST_F(StatusTest, ADeadCharacterReturnsTheAmountAndPlaysNoVoice) {
    auto& o = Character("Ghost", "Enemy", {0, 0, 0}, 5);
    auto& voice = o.AddComponent<eng::AudioSource>();
    // Keeps the source silent at the start, so the first isPlaying check can be true only because
    // of the hit.
    voice.playOnAwake = false;
    StatusC& s = Stat(o);
    s.hurtVoice = world().assets().TryGet<eng::AudioClip>("voice/monster_hurt");
    ASSERT_TRUE(s.hurtVoice);
    s.OnDamage(3, 0);
    EXPECT_TRUE(voice.isPlaying());
    s.OnDamage(30, 0);
    ASSERT_TRUE(s.dead);
    // The earlier hits may have left the voice running; stopping it makes the last check speak for
    // the next call alone.
    voice.Stop();
    // The dead get the raw amount back, with no defence or minimum applied, and health stays where
    // it was.
    EXPECT_EQ(s.OnDamage(77, 0), 77);
    EXPECT_EQ(s.health, 0);
    EXPECT_FALSE(voice.isPlaying());
}

TEST_F(StatusTest, AVoiceWithoutAnAudioSourceIsSkippedAndTheDamageApplied) {
    StatusC& s = Stat(Character("Mute", "Enemy", {0, 0, 0}, 100));
    s.hurtVoice = world().assets().TryGet<eng::AudioClip>("voice/monster_hurt");
    EXPECT_EQ(s.OnDamage(30, 0), 30);
    EXPECT_EQ(s.health, 70);
}

// Each sum is formed first and then limited to the maximum of 100, so 90 + 500 ends at 100. In the
// last row 90 + INT_MAX wraps to INT_MIN + 89, which is below the maximum and so passes the cap
// unchanged.
TEST_F(StatusTest, HealAndChargerCapAtTheMaxima) {
    struct Case {
        int health, mana, hp, mp;
        int expectHealth, expectMana;
    } cases[] = {
        {90, 50, 500, 0, 100, 50},
        {90, 50, 0, 30, 90, 80},
        {90, 90, 0, 30, 90, 100},
        {10, 10, 5, 5, 15, 15},
        {90, 50, INT_MAX, 0, INT_MIN + 89, 50},  // the sum wraps negative, as 32 bits would
    };
    for (const Case& c : cases) {
        StatusC& s = Stat(Character("Healed", "Player", {0, 0, 0}, 100));
        s.health = c.health;
        s.mana = c.mana;
        s.Heal(c.hp, c.mp);
        EXPECT_EQ(s.health, c.expectHealth);
        EXPECT_EQ(s.mana, c.expectMana);
    }
    StatusC& s = Stat(Character("Charged", "Player", {0, 0, 0}, 100));
    s.mana = 95;
    s.Charger(20);
    EXPECT_EQ(s.mana, 100);
}

// The dead flag, not the health number, decides whether a hit counts: after the heal health is 5,
// yet a hit of 3 returns 3 and takes nothing.
TEST_F(StatusTest, HealOnTheDeadChangesNumbersButDoesNotRevive) {
    StatusC& s = Stat(Character("Fallen", "Enemy", {0, 0, 0}, 10));
    s.OnDamage(20, 0);
    s.Heal(5, 0);
    EXPECT_EQ(s.health, 5);
    EXPECT_TRUE(s.dead);
    EXPECT_EQ(s.OnDamage(3, 0), 3);
    EXPECT_EQ(s.health, 5);
}

TEST_F(StatusTest, FlinchSetsKnockForATenthOfASecondAndPlaysTheHurtClip) {
    auto& o = Character("Target", "Enemy", {0, 0, 0});
    auto& anim = o.AddComponent<eng::Animation>();
    StatusC& s = Stat(o);
    s.hurt = world().assets().TryGet<eng::AnimationClip>("slime/hurt");
    ASSERT_TRUE(s.hurt);
    s.Flinch({1, 0, 0});
    EXPECT_TRUE(s.flinch);
    EXPECT_EQ(s.knock, Vec3(1, 0, 0));
    // The character was given no model, so by now mainModel points at its own object, where the
    // Animation sits.
    EXPECT_EQ(s.mainModel.get(), &o);
    EXPECT_TRUE(anim.IsPlaying("slime/hurt"));
    Seconds(0.05f);
    EXPECT_TRUE(s.flinch);
    Seconds(0.07f);
    EXPECT_FALSE(s.flinch);
}

// The flag is cleared by the first flinch's timer at 0.1 s, even though the second began at 0.05 s
// and would by itself last until 0.15 s. The new knock direction does replace the old one.
TEST_F(StatusTest, ASecondFlinchIsCutShortWhenTheFirstOneEnds) {
    StatusC& s = Stat(Character("Target", "Enemy", {0, 0, 0}));
    s.Flinch({0, 0, 1});
    Seconds(0.05f);
    s.Flinch({0, 0, -1});
    EXPECT_EQ(s.knock, Vec3(0, 0, -1));
    Seconds(0.07f);  // 0.12 s after the first, 0.07 s after the second
    EXPECT_FALSE(s.flinch);
}

TEST_F(StatusTest, FlinchWithStabilityChangesNothing) {
    auto& o = Character("Seated", "Player", {0, 0, 0});
    auto& anim = o.AddComponent<eng::Animation>();
    StatusC& s = Stat(o);
    s.hurt = world().assets().TryGet<eng::AnimationClip>("slime/hurt");
    s.stability = true;
    // Preset to another direction than the flinch below, so an overwritten knock would show.
    s.knock = {0, 0, 1};
    s.Flinch({1, 0, 0});
    EXPECT_FALSE(s.flinch);
    EXPECT_EQ(s.knock, Vec3(0, 0, 1));
    EXPECT_FALSE(anim.IsPlaying("slime/hurt"));
}

TEST_F(StatusTest, TheHerosDeathWritesTheSnapshotWhileItsObjectStillExists) {
    auto& hero = Character("Hero", "Player", {0, 0, 0}, 50);
    eng::Ref<eng::GameObject> heroRef = &hero;
    StatusC& s = Stat(hero);
    s.level = 7;
    s.atk = 31;
    s.def = 12;
    s.matk = 9;
    s.mdef = 4;
    s.exp = 88;
    s.maxExp = 243;
    s.maxMana = 140;
    s.statusPoint = 3;
    s.skillPoint = 2;
    auto& prefs = world().Get<eng::PrefStore>();
    // The snapshot must be complete when this call returns; no frame runs before the keys are
    // read.
    s.OnDamage(500, 0);
    ASSERT_TRUE(heroRef);  // the keys are there before the object goes
    const std::pair<const char*, int> expected[] = {
        {"PreviousSave", 10},    {"TempPlayerLevel", 7},   {"TempPlayerATK", 31}, {"TempPlayerDEF", 12},
        {"TempPlayerMATK", 9},   {"TempPlayerMDEF", 4},    {"TempPlayerEXP", 88}, {"TempPlayerMaxEXP", 243},
        {"TempPlayerMaxHP", 50}, {"TempPlayerMaxMP", 140}, {"TempPlayerSTP", 3},  {"TempPlayerSKP", 2},
    };
    for (auto& [key, value] : expected) {
        EXPECT_TRUE(prefs.HasKey(key)) << key;
        EXPECT_EQ(prefs.GetInt(key), value) << key;
    }
    EXPECT_EQ(prefs.pendingWrites(), 0u);  // committed as one group already
    EXPECT_TRUE(world().log.Contains("Saved"));
    Frames(1);
    EXPECT_FALSE(heroRef);
}

// Calls SaveData without a death. Empty slots are written too: shortcut 1 holds 0 and still gets a
// key, and a list of 15 gives keys 0 to 14.
TEST_F(StatusTest, TheSnapshotCarriesTheSkillShortcutsAndTheLearnedList) {
    auto& hero = Character("Hero", "Player", {0, 0, 0}, 50);
    auto& skills = hero.AddComponent<game::SkillWindowC>();
    skills.skill = {3, 0, 5};
    skills.skillListSlot.assign(15, 0);
    skills.skillListSlot[0] = 3;
    skills.skillListSlot[1] = 5;
    Stat(hero).SaveData();
    auto& prefs = world().Get<eng::PrefStore>();
    EXPECT_EQ(prefs.GetInt("TempSkill0"), 3);
    EXPECT_TRUE(prefs.HasKey("TempSkill1"));
    EXPECT_EQ(prefs.GetInt("TempSkill2"), 5);
    EXPECT_EQ(prefs.GetInt("TempSkillList1"), 5);
    EXPECT_TRUE(prefs.HasKey("TempSkillList14"));
    EXPECT_FALSE(prefs.HasKey("TempSkillList15"));
}

TEST_F(StatusTest, AMonstersDeathWritesNothing) {
    auto& prefs = world().Get<eng::PrefStore>();
    // Comparing the number of keys catches a stray write under a name the test does not know.
    size_t before = prefs.keyCount();
    Stat(Character("Slime", "Enemy", {0, 0, 0}, 5)).OnDamage(50, 0);
    Frames(1);
    EXPECT_EQ(prefs.keyCount(), before);
    EXPECT_FALSE(prefs.HasKey("PreviousSave"));
    EXPECT_FALSE(world().log.Contains("Saved"));
}

// Attack totals are plain sums: 10 + 20 + 5 = 35 and 3 + 4 + 6 = 13. The percentages raise the
// maxima in place, 150 to 165 and 100 to 125. Current values are only pulled down to a maximum:
// health drops from 200 to 165, while mana stays at 100 below its new 125.
TEST_F(StatusTest, CalculateStatusDerivesTotalsAndPullsHealthDown) {
    StatusC& s = Stat(Character("Hero", "Player", {0, 0, 0}, 200));
    s.atk = 10;
    s.buffAtk = 20;
    s.weaponAtk = 5;
    s.matk = 3;
    s.buffMatk = 4;
    s.weaponMatk = 6;
    s.maxHealth = 150;  // lowered below the current 200
    s.addHPpercent = 10;
    s.maxMana = 100;
    s.mana = 100;
    s.addMPpercent = 25;
    s.CalculateStatus();
    EXPECT_EQ(s.addAtk, 35);
    EXPECT_EQ(s.addMatk, 13);
    EXPECT_EQ(s.maxHealth, 165);
    EXPECT_EQ(s.health, 165);
    EXPECT_EQ(s.maxMana, 125);
    EXPECT_EQ(s.mana, 100);
}

TEST_F(StatusTest, TheFirstFrameNamesTheObjectAndClampsNegativeMana) {
    auto& o = Character("Unnamed", "NPC", {0, 0, 0});
    Stat(o).characterName = "Elder";
    Stat(o).mana = -5;
    Frames(1);
    EXPECT_EQ(o.name, "Elder");
    EXPECT_EQ(Stat(o).mana, 0);
}

}  // namespace
}  // namespace combat_test
