// The shipped attack templates, used by the shipped hero, do what their names say
// against the shipped dummy.
#include <gtest/gtest.h>

#include "game/combat/damage_popup.h"
#include "game/combat/hook.h"
#include "tests/game/combat/combat_fixture.h"
#include "tests/support/builders.h"

namespace combat_test {
namespace {

// Spawns attack templates by name at an offset from a hero, stamps each payload with the hero as
// shooter, then lets game time run so the payload acts by itself. The checks read the outcome from
// the status of hero and dummy, and the expected damage from the payload's own totalDamage. Tests
// create the characters first, because the payload is placed relative to the hero.
class ShippedAttackTest : public CombatTest {
protected:
    eng::GameObject& Dummy(Vec3 at) {
        eng::GameObject* d =
            world().Instantiate(world().templates().TryGet("combat/TrainingDummy"), at, eng::kIdentity);
        // Raises both numbers together, leaving enough health that the dummy outlives the hit and
        // the loss can be read exactly.
        Stat(*d).maxHealth = Stat(*d).health = 1000;
        return *d;
    }
    eng::GameObject& Hero() { return test::SpawnHero(world()); }
    BulletStatusC& Use(const char* name, eng::GameObject& hero, Vec3 offset) {
        eng::GameObject* o =
            world().Instantiate(world().templates().TryGet(name), hero.transform().position() + offset, eng::kIdentity);
        auto& payload = *o->GetComponent<BulletStatusC>();
        payload.Setting(20, 20, "Player", &hero);
        return payload;
    }
};

TEST_F(ShippedAttackTest, TheSwordSwingHitsWhatStandsInFrontAndRidesOnTheHero) {
    auto& hero = Hero();
    auto& dummy = Dummy({0, 0, 1.3f});
    BulletStatusC& swing = Use("combat/SwordSwing", hero, {0, 1, 0.5f});
    const int total = swing.totalDamage;
    Frames(3);
    // The exact match also proves a single hit across the three frames.
    EXPECT_EQ(Stat(dummy).health, 1000 - (total - Stat(dummy).def));
    EXPECT_TRUE(Stat(dummy).flinch);
}

TEST_F(ShippedAttackTest, TheFireballIsFireMagicAgainstTheDummysWeakness) {
    auto& hero = Hero();
    auto& dummy = Dummy({0, 0, 5});
    BulletStatusC& fireball = Use("combat/Fireball", hero, {0, 1, 0.8f});
    const int total = fireball.totalDamage;
    Seconds(0.5f);
    // Multiplies before dividing, so the fraction is cut once: a total of 25 would give 3750 / 100
    // = 37.
    EXPECT_EQ(Stat(dummy).health, 1000 - 150 * total / 100);
}

TEST_F(ShippedAttackTest, TheHealingBurstHealsAndShieldsItsCaster) {
    auto& hero = Hero();
    Stat(hero).health = 20;
    Use("combat/HealingBurst", hero, {0, 0, 0});
    Frames(1);
    EXPECT_GE(Stat(hero).health, 20 + 34);
    EXPECT_LE(Stat(hero).health, 20 + 45);
    EXPECT_TRUE(Stat(hero).barrier);
    EXPECT_EQ(Stat(hero).buffDef, 5);
    ASSERT_NE(world().FindObjectOfType<game::DamagePopupC>(), nullptr);
    EXPECT_EQ(world().FindObjectOfType<game::DamagePopupC>()->damage, std::to_string(Stat(hero).health - 20));
}

TEST_F(ShippedAttackTest, TheHookHaulsTheDummyToTheHero) {
    auto& hero = Hero();
    auto& dummy = Dummy({0, 0, 6});
    // A Ref turns false once its object is destroyed, so it can be tested after the hook has gone.
    eng::Ref<eng::GameObject> hook = &Use("combat/Hook", hero, {0, 1, 0.8f}).gameObject();
    Seconds(0.8f);
    EXPECT_FALSE(hook);
    EXPECT_LT(dummy.transform().position().z, 1.5f);
    EXPECT_LT(Stat(dummy).health, 1000);
}

}  // namespace
}  // namespace combat_test
