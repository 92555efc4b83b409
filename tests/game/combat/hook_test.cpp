// The pulling hook with real character movers: it flies, catches, drags the victim
// toward the attacker at its speed and ends on arrival, after its lifetime, or at a wall.
#include <gtest/gtest.h>

#include "engine/anim/animation.h"
#include "game/combat/hook.h"
#include "tests/game/combat/combat_fixture.h"

namespace combat_test {
namespace {

using game::Hook;

// Throws a hook from an attacker along +Z at a victim, lets time run, and reads the hook's state
// (0 while flying, 1 while pulling) and the victim's position. The hook object carries both a
// damage payload and a Hook component. Where the hook may end during a test it is held by a Ref,
// which turns false once the object is gone.
class HookTest : public CombatTest {
protected:
    // Slim capsules, so the victim can come within 1 m of the attacker.
    eng::GameObject& Slim(const std::string& name, const std::string& tag, Vec3 at) {
        return Character(name, tag, at, 1000, {.radius = 0.3f});
    }
    eng::GameObject& Throw(eng::GameObject& attacker, const std::string& side) {
        // The offset is along world +Z and ignores the attacker's rotation, so victims have to
        // stand at a greater z than their attacker.
        Vec3 from = attacker.transform().position() + Vec3(0, 1, 0.6f);
        return Attack(
            from, side, &attacker, 10,
            [](eng::GameObject& o, BulletStatusC& p) {
                p.penetrate = true;  // the hook outlives its hit
                o.AddComponent<Hook>();
            },
            0.25f);
    }
};

TEST_F(HookTest, ACaughtMonsterIsDraggedAtTwentyUnitsPerSecondUntilWithinOneUnit) {
    auto& hero = Slim("Hero", "Player", {0, 0, 0});
    auto& monster = Slim("Slime", "Enemy", {0, 0, 6});
    eng::Ref<eng::GameObject> hook = &Throw(hero, "Player");
    // Flying: about 4.6 m to the monster's capsule at 20 m/s.
    Seconds(0.2f);
    ASSERT_TRUE(hook);
    EXPECT_EQ(hook->GetComponent<Hook>()->state, 0);
    EXPECT_FLOAT_EQ(monster.transform().position().z, 6);
    Seconds(0.1f);
    ASSERT_TRUE(hook);
    ASSERT_EQ(hook->GetComponent<Hook>()->state, 1);
    EXPECT_EQ(hook->GetComponent<Hook>()->target.get(), &monster);
    EXPECT_LT(Stat(monster).health, 1000) << "the payload on the hook hurts too";
    float z0 = monster.transform().position().z;
    Seconds(0.1f);
    float z1 = monster.transform().position().z;
    // A pull of 20 m/s covers 2 m in this 0.1 s.
    EXPECT_NEAR((z0 - z1) / 0.1f, 20, 1.0f);
    Seconds(0.2f);  // 0.6 s: arrived well before the 1 s lifetime
    EXPECT_FALSE(hook);
    float end = monster.transform().position().z;
    EXPECT_LE(end, 1.0f);
    // Arrival is noticed on a step that ends within 1 m, so the victim may rest a little nearer;
    // 0.6 is where two capsules of radius 0.3 would touch.
    EXPECT_GT(end, 0.6f);
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(monster.transform().position().z, end) << "no pull after the hook is gone";
}

TEST_F(HookTest, AFarMonsterIsReleasedWhenTheHooksLifetimeEnds) {
    auto& hero = Slim("Hero", "Player", {0, 0, 0});
    auto& monster = Slim("Slime", "Enemy", {0, 0, 14});
    eng::Ref<eng::GameObject> hook = &Throw(hero, "Player");
    // This check and the next, at 0.9 and 1.05 s, lie on either side of the 1 s lifetime.
    Seconds(0.9f);
    ASSERT_TRUE(hook);
    EXPECT_EQ(hook->GetComponent<Hook>()->state, 1);
    Seconds(0.15f);
    EXPECT_FALSE(hook);
    float z = monster.transform().position().z;
    // 0.36 s at 20 m/s is about 7.2 m, which leaves the monster near z = 6.8.
    EXPECT_GT(z, 5.5f);  // about 0.36 s of pulling from 14 m
    EXPECT_LT(z, 8.0f);
}

TEST_F(HookTest, PullingPlaysTheClipOnLayerSeventeenAndStopsFurtherContacts) {
    auto& hero = Slim("Hero", "Player", {0, 0, 0});
    auto& anim = hero.AddComponent<eng::Animation>();
    Slim("Slime", "Enemy", {0, 0, 4});
    auto& hook = Throw(hero, "Player");
    // Set before the first frame runs, so it is in place when the hook catches.
    hook.GetComponent<Hook>()->pullAnimation = world().assets().TryGet<eng::AnimationClip>("humanoid/pull");
    Seconds(0.2f);
    ASSERT_EQ(hook.GetComponent<Hook>()->state, 1);
    EXPECT_TRUE(anim.IsPlaying("humanoid/pull"));
    EXPECT_EQ(anim.State("humanoid/pull")->layer, 17);
    // The hook outlives its hit, so with its collider still on it could touch further bodies while
    // pulling.
    EXPECT_FALSE(hook.GetComponent<eng::SphereCollider>()->enabled());
}

TEST_F(HookTest, AMonstersHookDragsTheHeroButPassesAnNpc) {
    auto& monster = Slim("Spider", "Enemy", {0, 0, 0});
    auto& hero = Slim("Hero", "Player", {0, 0, 6});
    Throw(monster, "Enemy");
    // The second pair stands 10 m to the side, out of the first hook's path.
    auto& other = Slim("Spider", "Enemy", {10, 0, 0});
    auto& villager = Slim("Villager", "NPC", {10, 0, 3});
    eng::Ref<eng::GameObject> passing = &Throw(other, "Enemy");
    Seconds(0.6f);
    EXPECT_LT(hero.transform().position().z, 1.5f);
    EXPECT_FLOAT_EQ(villager.transform().position().z, 3);
    ASSERT_TRUE(passing);
    EXPECT_EQ(passing->GetComponent<Hook>()->state, 0);
    EXPECT_GT(passing->transform().position().z, 6) << "flew on past the villager";
}

TEST_F(HookTest, AWallStopsTheHookUnlessItPenetrates) {
    for (bool penetrate : {false, true}) {
        // The second pass plays 30 m away from what the first one left behind.
        const float x = penetrate ? 30.0f : 0.0f;
        auto& hero = Slim("Hero", "Player", {x, 0, 0});
        Wall({x, 1, 3}, {4, 4, 0.2f});
        auto& monster = Slim("Slime", "Enemy", {x, 0, 8});
        auto& hook = Throw(hero, "Player");
        // This is the Hook's own flag. The payload's flag is set by Throw in both passes, so the
        // wall's effect depends on this one alone.
        hook.GetComponent<Hook>()->penetrate = penetrate;
        eng::Ref<eng::GameObject> ref = &hook;
        // At 20 m/s the hook would be near z = 4.6 by now, beyond the wall at z = 3.
        Seconds(0.2f);
        EXPECT_EQ(bool(ref), penetrate) << "penetrate " << penetrate;
        Seconds(0.3f);
        EXPECT_EQ(monster.transform().position().z < 8, penetrate) << "penetrate " << penetrate;
    }
}

}  // namespace
}  // namespace combat_test
