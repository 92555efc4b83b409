// Ailments and buffs on StatusC: resistance rolls, poison ticks, the shared freeze,
// no stacking, and buffs feeding the derived statistics.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/animation.h"
#include "engine/core/registry.h"
#include "tests/game/combat/combat_fixture.h"

namespace combat_test {
namespace {

// Stands in for a state-machine animation component: hears "PlayAnim".
class PlayAnimProbe : public eng::Component {
public:
    // Clip names in the order they were asked for.
    std::vector<std::string> played;
    void PlayAnim(std::string name) { played.push_back(std::move(name)); }
    static void Reflect(eng::Reflector<PlayAnimProbe>& r) { ENG_METHODS(r, PlayAnim); }
};

class AilmentTest : public CombatTest {
protected:
    // Every call makes a new character, so loops over cases start each one with no ailment or buff
    // running.
    StatusC& Victim(int maxHealth = 100) { return Stat(Character("Victim", "Enemy", {0, 0, 0}, maxHealth)); }
};

TEST_F(AilmentTest, PoisonTicksEveryPointSevenSecondsAndNeverKills) {
    // Poison takes a share of the maximum health, not of what is left, and stops at 1. From 30 the
    // ticks of 12 give 18, 6 and then 1; from 20 they give 8, 1 and 1.
    struct Case {
        int health;
        int afterTicks[3];
    } cases[] = {{30, {18, 6, 1}}, {20, {8, 1, 1}}, {1, {1, 1, 1}}};
    for (const Case& c : cases) {
        StatusC& s = Victim(250);
        s.health = c.health;
        s.ApplyAbnormalStat(0, 3.5f);  // three ticks of 250 x 5 / 100 = 12
        EXPECT_TRUE(s.poison);
        // The waits stop just before and just after the ticks at 0.7, 1.4 and 2.1 seconds. The
        // flag falls with the third tick, although 3.5 seconds were asked for, and the last wait
        // runs past that time too.
        Seconds(0.65f);
        EXPECT_EQ(s.health, c.health) << "before the first tick";
        Seconds(0.1f);
        EXPECT_EQ(s.health, c.afterTicks[0]);
        Seconds(0.7f);
        EXPECT_EQ(s.health, c.afterTicks[1]);
        EXPECT_TRUE(s.poison);
        Seconds(0.7f);
        EXPECT_EQ(s.health, c.afterTicks[2]);
        EXPECT_FALSE(s.poison);
        Seconds(1.5f);
        EXPECT_EQ(s.health, c.afterTicks[2]) << "no tick after the last";
        EXPECT_FALSE(s.dead);
    }
}

TEST_F(AilmentTest, APoisonEffectShowsDuringEachTickAsAChild) {
    StatusC& s = Victim(250);
    s.poisonEffect = Template(R"({"name": "Bubbles"})");
    s.ApplyAbnormalStat(0, 2);
    eng::GameObject* bubbles = world().Find("Bubbles(Clone)");
    ASSERT_NE(bubbles, nullptr);
    EXPECT_EQ(bubbles->transform().parent(), &s.transform());
    Seconds(0.75f);
    int shown = 0;
    // Counts all the clones, since Find returns a single object and would not show a leftover
    // effect.
    for (eng::GameObject* o : world().objects())
        if (o->name == "Bubbles(Clone)") ++shown;
    EXPECT_EQ(shown, 1) << "the first tick's effect is gone, the second's shows";
}

TEST_F(AilmentTest, ASecondPoisonWhileOneRunsIsIgnored) {
    StatusC& s = Victim(200);  // ticks of 10
    s.ApplyAbnormalStat(0, 2);
    s.ApplyAbnormalStat(0, 10);
    // Long enough for ten ticks, which take 7 seconds. Had the second poison replaced or extended
    // the first, health would be well below 200 - 2 x 10 = 180.
    Seconds(8);
    EXPECT_EQ(s.health, 180);
    EXPECT_FALSE(s.poison);
}

TEST_F(AilmentTest, APoisonShorterThanOneSecondEndsAtOnceAndBlocksNothing) {
    StatusC& s = Victim(200);
    // Half a second is too short for a tick, so the flag is already clear when the call returns,
    // and the next poison is not taken for a second one.
    s.ApplyAbnormalStat(0, 0.5f);
    EXPECT_FALSE(s.poison);
    s.ApplyAbnormalStat(0, 1.5f);
    EXPECT_TRUE(s.poison);
    Seconds(0.75f);
    EXPECT_EQ(s.health, 190);
}

TEST_F(AilmentTest, StunAndWebShareFreezeAndTheFirstToEndClearsIt) {
    StatusC& s = Victim();
    // Stun lasts 1 second and web 2, but they share one freeze flag with no count of holders. At
    // 1.05 seconds the stun's end clears it while the web still has almost a second to run.
    s.ApplyAbnormalStat(2, 1);
    s.ApplyAbnormalStat(3, 2);
    EXPECT_TRUE(s.stun);
    EXPECT_TRUE(s.web);
    EXPECT_TRUE(s.freeze);
    Seconds(0.95f);
    EXPECT_TRUE(s.freeze);
    Seconds(0.1f);
    EXPECT_FALSE(s.stun);
    EXPECT_TRUE(s.web);
    EXPECT_FALSE(s.freeze);
    Seconds(1);
    EXPECT_FALSE(s.web);
}

TEST_F(AilmentTest, SilenceHoldsItsFlagForItsDuration) {
    StatusC& s = Victim();
    s.ApplyAbnormalStat(1, 0.5f);
    EXPECT_TRUE(s.silence);
    EXPECT_FALSE(s.freeze);
    Seconds(0.55f);
    EXPECT_FALSE(s.silence);
}

TEST_F(AilmentTest, UnknownAilmentAndBuffNumbersDoNothing) {
    StatusC& s = Victim();
    // Ailments are numbered 0 to 3 and buffs 1 to 4; these are the nearest numbers outside each
    // range.
    s.ApplyAbnormalStat(4, 5);
    s.ApplyAbnormalStat(-1, 5);
    s.ApplyBuff(0, 5, 10);
    s.ApplyBuff(5, 5, 10);
    EXPECT_FALSE(s.poison || s.silence || s.stun || s.web || s.freeze);
    EXPECT_FALSE(s.barrier || s.mbarrier || s.brave || s.faith);
    EXPECT_EQ(s.buffAtk + s.buffDef + s.buffMatk + s.buffMdef, 0);
}

TEST_F(AilmentTest, TheStunClipPlaysOnLayerTwentyFiveUntilTheStunEnds) {
    auto& o = Character("Stunned", "Enemy", {0, 0, 0});
    auto& anim = o.AddComponent<eng::Animation>();
    StatusC& s = Stat(o);
    s.stunAnimation = world().assets().TryGet<eng::AnimationClip>("slime/stun");
    // Without the clip the checks below would test nothing, so the test stops here.
    ASSERT_TRUE(s.stunAnimation);
    s.ApplyAbnormalStat(2, 0.5f);
    EXPECT_TRUE(anim.IsPlaying("slime/stun"));
    EXPECT_EQ(anim.State("slime/stun")->layer, 25);
    Seconds(0.55f);
    EXPECT_FALSE(anim.IsPlaying("slime/stun"));
}

TEST_F(AilmentTest, AStateMachineCharacterIsToldTheWebClipByName) {
    ENG_COMPONENT(world().registry(), PlayAnimProbe);
    auto& o = Character("Hero", "Player", {0, 0, 0});
    auto& probe = o.AddComponent<PlayAnimProbe>();
    StatusC& s = Stat(o);
    // With this set, the clip's name is sent to PlayAnim, so the character needs no Animation
    // component.
    s.useMecanim = true;
    s.webbedUpAnimation = world().assets().TryGet<eng::AnimationClip>("humanoid/webbed");
    ASSERT_TRUE(s.webbedUpAnimation);
    s.ApplyAbnormalStat(3, 1);
    EXPECT_EQ(probe.played, (std::vector<std::string>{"humanoid/webbed"}));
    EXPECT_TRUE(s.freeze);
}

TEST_F(AilmentTest, ResistanceLetsOneHundredMinusItInOneHundredAndOneLand) {
    struct Case {
        int resist;
        double landed;  // expected fraction of attempts
    } cases[] = {{0, 1.0}, {50, 0.51}, {99, 0.02}, {100, 0.0}, {150, 0.0}};
    // At even odds, 4000 attempts have a standard deviation of about 0.008, so the tolerance of
    // 0.03 leaves room for chance.
    const int attempts = 4000;
    for (const Case& c : cases) {
        StatusC& s = Victim();
        s.statusResist.silenceResist = c.resist;
        int landed = 0;
        for (int i = 0; i < attempts; ++i) {
            s.ApplyAbnormalStat(1, 10);
            if (s.silence) ++landed;
            // A silence still running would make the next attempt be ignored. The routine is
            // stopped and the flag cleared by hand, so each attempt is an independent roll without
            // waiting.
            s.StopAllRoutines();
            s.silence = false;
        }
        EXPECT_NEAR(double(landed) / attempts, c.landed, 0.03) << "resistance " << c.resist;
    }
}

TEST_F(AilmentTest, BraveWorthTwentyRaisesAttackForTenSecondsWithoutStacking) {
    StatusC& s = Victim();
    s.atk = 30;
    // Sets the unbuffed attack to 30 first, so the buff's 20 shows as 50.
    s.CalculateStatus();
    s.ApplyBuff(3, 10, 20);
    EXPECT_TRUE(s.brave);
    EXPECT_EQ(s.buffAtk, 20);
    EXPECT_EQ(s.addAtk, 50);
    Seconds(5);
    // Sent at 5 seconds with 30 to run: a refresh would last until 35, but the checks at 9.9 and
    // 10.1 seconds find the end of the first buff.
    s.ApplyBuff(3, 30, 40);  // ignored: neither stacked nor refreshed
    EXPECT_EQ(s.addAtk, 50);
    Seconds(4.9f);
    EXPECT_EQ(s.addAtk, 50);
    Seconds(0.2f);
    EXPECT_FALSE(s.brave);
    EXPECT_EQ(s.buffAtk, 0);
    EXPECT_EQ(s.addAtk, 30);
}

TEST_F(AilmentTest, EachBuffWritesItsOwnField) {
    // Pointers to members let one loop check the flag and the field that belong to each buff
    // number.
    struct Case {
        int id;
        bool StatusC::*flag;
        int StatusC::*field;
    } cases[] = {{1, &StatusC::barrier, &StatusC::buffDef},
                 {2, &StatusC::mbarrier, &StatusC::buffMdef},
                 {3, &StatusC::brave, &StatusC::buffAtk},
                 {4, &StatusC::faith, &StatusC::buffMatk}};
    for (const Case& c : cases) {
        StatusC& s = Victim();
        // CalculateStatus is not called here, so ApplyBuff itself must recompute addMatk. It
        // becomes 7 + 15 = 22 for faith and stays 7 for the others.
        s.matk = 7;
        s.ApplyBuff(c.id, 1, 15);
        EXPECT_TRUE(s.*c.flag) << c.id;
        EXPECT_EQ(s.*c.field, 15) << c.id;
        // The sum equals the one buff's amount, so nothing was added to the other three fields.
        EXPECT_EQ(s.buffAtk + s.buffDef + s.buffMatk + s.buffMdef, 15) << c.id;
        EXPECT_EQ(s.addMatk, c.id == 4 ? 22 : 7) << c.id;
        Seconds(1.05f);
        EXPECT_FALSE(s.*c.flag) << c.id;
        EXPECT_EQ(s.*c.field, 0) << c.id;
    }
}

TEST_F(AilmentTest, ABarrierSoftensPhysicalHitsWhileItLasts) {
    StatusC& s = Victim(1000);
    s.ApplyBuff(1, 2, 30);
    // The barrier's 30 comes off the hit: 50 - 30 = 20. After its 2 seconds the same hit does the
    // full 50.
    EXPECT_EQ(s.OnDamage(50, 0), 20);
    Seconds(2.05f);
    EXPECT_EQ(s.OnDamage(50, 0), 50);
}

}  // namespace
}  // namespace combat_test
