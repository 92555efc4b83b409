// The attack payload and its companions, with real trigger volumes: the damage roll,
// who gets hurt, pop-ups, flinch, penetration, walls, ailments, heals and inheritance.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "game/combat/attack_effects.h"
#include "game/combat/bullet_motion.h"
#include "game/combat/damage_popup.h"
#include "game/combat/enemy_health.h"
#include "tests/game/combat/combat_fixture.h"

namespace combat_test {
namespace {

using game::AbnormalStatAttackC;
using game::BulletSetParentC;
using game::BulletShotC;
using game::DamagePopupC;
using game::HealingSkillC;

// Puts attack payloads into contact with characters and reads back the victim's status, the pop-up
// texts and whether the attack object still exists. Attack() takes a setup function in which a
// test changes the payload or adds companions for flight, attachment, ailments or healing; the
// frames that follow deliver the contacts. A few tests skip physics and call the payload or
// ailment directly, to study a roll or a rare moment. Attacks that may end during a test are held
// by Ref, since a plain reference would outlive its object.
class PayloadTest : public CombatTest {
protected:
    // Live pop-ups and their texts, in creation order.
    std::vector<std::string> PopupTexts() {
        std::vector<std::string> out;
        for (auto* p : world().FindObjectsOfType<DamagePopupC>()) out.push_back(p->damage);
        return out;
    }
};

TEST_F(PayloadTest, SettingRollsTheExampleRangeFortyTwoToSixtySeven) {
    auto& o = world().CreateObject("Roller");
    auto& payload = o.AddComponent<BulletStatusC>();
    int low = INT_MAX, high = INT_MIN;
    // Seeding anew for every roll makes the run repeatable. Both ends are compared exactly, so the
    // seeds must be many enough for the lowest and the highest roll to turn up.
    for (uint64_t seed = 1; seed <= 5000; ++seed) {
        world().random.Seed(seed);
        payload.Setting(40, 0, "Player", nullptr);
        low = std::min(low, payload.totalDamage);
        high = std::max(high, payload.totalDamage);
    }
    // The bounds agree with a base of 40 plus 10 to 19, scaled by 85 to 114 % and cut to whole
    // numbers: 50 at 85 % is 42.5, and 59 at 114 % is 67.26.
    EXPECT_EQ(low, 42);
    EXPECT_EQ(high, 67);
    EXPECT_EQ(payload.playerAttack, 40);
}

TEST_F(PayloadTest, SettingTakesMagicPowerForMagicAttacksAndAnExactBaseWhenBoundsMeet) {
    auto& o = world().CreateObject("Caster");
    auto& payload = o.AddComponent<BulletStatusC>();
    payload.AttackType = game::AtkType::Magic;
    // With equal bounds the base is exactly 90 + 10 = 100, so only the variance still moves the
    // result.
    payload.damage = payload.damageMax = 10;
    payload.variance = 1;  // rolls 99 or 100
    for (int i = 0; i < 50; ++i) {
        // The physical power of 1000 is a decoy: had it been used, the total would be far above
        // 100.
        payload.Setting(1000, 90, "Enemy", &o);
        EXPECT_EQ(payload.playerAttack, 90);
        EXPECT_TRUE(payload.totalDamage == 99 || payload.totalDamage == 100) << payload.totalDamage;
    }
    EXPECT_EQ(payload.shooterTag, "Enemy");
    EXPECT_EQ(payload.shooter.get(), &o);
}

TEST_F(PayloadTest, AnOutOfRangeVarianceIsClampedBeforeTheFirstRoll) {
    auto& o = world().CreateObject("Wild");
    auto& payload = o.AddComponent<BulletStatusC>();
    // Set after the component was added, and no frame runs before the rolls, so Setting itself has
    // to do the clamping. Unclamped, a spread of 500 % could turn damage negative.
    payload.variance = 500;
    for (int i = 0; i < 200; ++i) {
        payload.Setting(100, 0, "Player", nullptr);
        EXPECT_GE(payload.totalDamage, 0);
        // A variance of 100 keeps the factor below 2, and 100 + 20 is the most the base can reach.
        EXPECT_LT(payload.totalDamage, 2 * (100 + 20));
    }
    EXPECT_EQ(payload.variance, 100);
}

TEST_F(PayloadTest, OnlyTheHostileSidesTagsAreHurt) {
    struct Case {
        const char* side;
        const char* tag;
        bool hit;
    } cases[] = {
        {"Player", "Enemy", true}, {"Player", "NPC", true},   {"Player", "Ally", false}, {"Player", "Player", false},
        {"Player", "Wall", false}, {"Enemy", "Player", true}, {"Enemy", "Ally", true},   {"Enemy", "Ally2", true},
        {"Enemy", "Ally3", true},  {"Enemy", "NPC", false},   {"Enemy", "Enemy", false}, {"Neutral", "Enemy", false},
    };
    float x = 0;
    for (const Case& c : cases) {
        auto& body = Character(c.tag, c.tag, {x, 0, 0});
        eng::Ref<eng::GameObject> shot = &Attack({x, 1, 0}, c.side, nullptr);
        // Shots that miss stay in the world, so the cases stand 10 m apart to keep one from
        // touching the next body.
        x += 10;
        Frames(2);
        std::string what = std::string(c.side) + " vs " + c.tag;
        EXPECT_EQ(Stat(body).health < 100, c.hit) << what;
        EXPECT_EQ(!shot, c.hit) << what << ": a hit destroys the shot, a miss leaves it";
    }
}

TEST_F(PayloadTest, AWallOrDoorBetweenTheAttackAndItsVictimShieldsIt) {
    // A swing whose volume reaches 1.2 to 2 m ahead of its object, as the sword's does:
    // past a door 1 m ahead, the monster there is shielded; with no door it is hit.
    auto reach = [](eng::GameObject& o, BulletStatusC&) {
        auto& box = o.AddComponent<eng::BoxCollider>();
        box.isTrigger = true;
        // Centre 1.6 and depth 0.8 put the box at 1.2 to 2 m. The door ends at 1.08 m, so the box
        // does not touch it, and the shielding has to come from what lies between the attack
        // object and the victim.
        box.center = {0, 0, 1.6f};
        box.size = {1, 1, 0.8f};
    };
    auto& behind = Character("Behind", "Enemy", {0, 0, 2.1f});
    eng::GameObject& door = Wall({0, 1, 1}, {3, 3, 0.16f});
    Attack({0, 1, 0}, "Player", nullptr, 40, reach, 0.05f);
    Frames(2);
    EXPECT_EQ(Stat(behind).health, 100);

    world().Destroy(door);
    // Lets the door's removal take effect before the second swing.
    Frames(1);
    Attack({0, 1, 0}, "Player", nullptr, 40, reach, 0.05f);
    Frames(2);
    EXPECT_LT(Stat(behind).health, 100);
}

TEST_F(PayloadTest, AHeroSideHitShowsThePopupAtTheVictimAndChargesTheShooter) {
    auto& hero = Character("Hero", "Player", {0, 0, -5});
    Stat(hero).mana = 10;
    auto& monster = Character("Slime", "Enemy", {2, 0, 3});
    Stat(monster).def = 5;
    auto& shot = Attack({2, 1, 3}, "Player", &hero, 40, [](eng::GameObject&, BulletStatusC& p) { p.energi = 7; });
    // Read before any frame runs, because the hit destroys the shot.
    const int total = shot.GetComponent<BulletStatusC>()->totalDamage;
    Frames(2);
    // Health and pop-up must agree on the amount after defence: a roll of 50 takes 45 and shows
    // 45.
    EXPECT_EQ(Stat(monster).health, 100 - (total - 5));
    EXPECT_EQ(PopupTexts(), std::vector<std::string>{std::to_string(total - 5)});
    auto* popup = world().FindObjectOfType<DamagePopupC>();
    // The victim's position at height 0, not the attack's at height 1.
    EXPECT_NEAR(glm::distance(popup->transform().position(), Vec3(2, 0, 3)), 0, 1e-4f);
    // The shooter gains the payload's energi: 10 + 7.
    EXPECT_EQ(Stat(hero).mana, 17);
}

TEST_F(PayloadTest, AnEnemySideHitShowsThePopupAtTheAttackAndAtLeastOne) {
    auto& hero = Character("Hero", "Player", {0, 0, 0});
    // Defence far above any roll here would leave nothing, yet a hit costs at least 1: health goes
    // from 100 to 99 and the pop-up says 1.
    Stat(hero).def = 1000;
    Attack({0.3f, 1.2f, 0}, "Enemy", nullptr);
    Frames(2);
    EXPECT_EQ(Stat(hero).health, 99);
    EXPECT_EQ(PopupTexts(), std::vector<std::string>{"1"});
    auto* popup = world().FindObjectOfType<DamagePopupC>();
    EXPECT_NEAR(glm::distance(popup->transform().position(), Vec3(0.3f, 1.2f, 0)), 0, 1e-4f);
}

TEST_F(PayloadTest, AHitOnAVictimInItsDyingFrameShowsTheFullRoll) {
    // The physics world reports no more contacts of a dying object; a contact already
    // being delivered in that frame (here, called directly) still reads it.
    auto& monster = Character("Slime", "Enemy", {0, 0, 0}, 1);
    // Kills the monster, which has 1 hit point. No frame runs between this and the contact below,
    // so its components can still be read.
    Stat(monster).OnDamage(5, 0);
    ASSERT_TRUE(Stat(monster).dead);
    auto& shot = Attack({0, 1, 0}, "Player", nullptr);
    auto& payload = *shot.GetComponent<BulletStatusC>();
    payload.OnTriggerEnter(*monster.GetComponent<eng::CharacterController>());
    // The number shown is the roll itself, not an amount worked out from the health the victim
    // lost.
    EXPECT_EQ(payload.popDamage, payload.totalDamage);
    EXPECT_EQ(PopupTexts(), std::vector<std::string>{std::to_string(payload.totalDamage)});
}

TEST_F(PayloadTest, AMissingPopupStillDealsDamageAndIsLogged) {
    auto& monster = Character("Slime", "Enemy", {0, 0, 0});
    eng::Ref<eng::GameObject> shot =
        &Attack({0, 1, 0}, "Player", nullptr, 40, [](eng::GameObject&, BulletStatusC& p) { p.Popup = {}; });
    Frames(2);
    EXPECT_LT(Stat(monster).health, 100);
    EXPECT_TRUE(world().log.Contains("Please assign Popup"));
    EXPECT_TRUE(PopupTexts().empty());
    // The missing pop-up does not cut the hit short: the shot is still used up.
    EXPECT_FALSE(shot);
}

TEST_F(PayloadTest, AHostileBodyWithoutStatusIsSkipped) {
    auto& crate = world().CreateObject("Crate");
    // The tag makes the crate a valid target, but it has no StatusC to take damage. The shot must
    // pass it over without being spent.
    crate.SetTag("Enemy");
    crate.AddComponent<eng::BoxCollider>();
    eng::Ref<eng::GameObject> shot = &Attack({0, 0, 0}, "Player", nullptr);
    Frames(2);
    EXPECT_TRUE(shot);
    EXPECT_TRUE(PopupTexts().empty());
}

TEST_F(PayloadTest, AFlinchingHitPushesTheVictimAwayFromTheAttack) {
    auto& monster = Character("Slime", "Enemy", {0, 0, 0});
    Attack({-0.6f, 1, 0}, "Player", nullptr, 40, [](eng::GameObject&, BulletStatusC& p) { p.flinch = true; });
    Frames(2);
    EXPECT_TRUE(Stat(monster).flinch);
    // From the attack object's position to the victim's (its feet).
    Vec3 expected = glm::normalize(Vec3(0.6f, -1, 0));
    // The knock is a unit vector and keeps its downward part: (0.6, -1, 0) has length 1.17 and
    // becomes about (0.51, -0.86, 0).
    EXPECT_NEAR(glm::distance(Stat(monster).knock, expected), 0, 1e-4f);
}

TEST_F(PayloadTest, AHitEffectSpawnsAtTheAttackObject) {
    Character("Slime", "Enemy", {0, 0, 0});
    eng::TemplateRef spark = Template(R"({"name": "Spark"})");
    Attack({0.2f, 1, 0}, "Player", nullptr, 40, [&](eng::GameObject&, BulletStatusC& p) { p.hitEffect = spark; });
    Frames(2);
    eng::GameObject* effect = world().Find("Spark(Clone)");
    ASSERT_NE(effect, nullptr);
    // The offset of 0.2 tells the attack's position from the victim's, which is at x = 0.
    EXPECT_NEAR(effect->transform().position().x, 0.2f, 1e-4f);
}

TEST_F(PayloadTest, APenetratingProjectileHurtsThreeMonstersWithOneNumberAndFliesOnToTheWall) {
    const float zs[] = {0, 4, 8};
    std::vector<eng::GameObject*> monsters;
    for (float z : zs) monsters.push_back(&Character("Slime", "Enemy", {0, 0, z}, 500));
    Wall({0, 1, 16}, {4, 4, 0.5f});
    // Pop-ups that last 5 s, so all three are still there to be counted after the flight.
    eng::TemplateRef lasting =
        Template(R"({"name": "P", "components": [{"type": "DamagePopupC", "fields": {"duration": 5}}]})");
    auto& arrow = Attack({0, 1, -6}, "Player", nullptr, 40, [&](eng::GameObject& o, BulletStatusC& p) {
        p.penetrate = true;
        p.Popup = lasting;
        o.AddComponent<BulletShotC>().duration = 5;
    });
    eng::Ref<eng::GameObject> arrowRef = &arrow;
    // Damage is rolled once for the projectile, not once per victim, so all three monsters lose
    // this same amount.
    const int total = arrow.GetComponent<BulletStatusC>()->totalDamage;
    Seconds(0.85f);  // 17 m at 20 m/s: past all three, short of the wall
    for (auto* m : monsters) EXPECT_EQ(Stat(*m).health, 500 - total);
    EXPECT_EQ(PopupTexts(), std::vector<std::string>(3, std::to_string(total)));
    ASSERT_TRUE(arrowRef);
    // Another 8 m would take the arrow from z = 11 to 19, through the wall whose near face is at
    // 15.75.
    Seconds(0.4f);
    EXPECT_FALSE(arrowRef) << "stopped by the wall";
}

TEST_F(PayloadTest, AProjectileEndsAfterItsDurationInOpenSpace) {
    eng::Ref<eng::GameObject> arrow = &Attack({0, 1, 0}, "Player", nullptr, 40, [](eng::GameObject& o, BulletStatusC&) {
        o.AddComponent<BulletShotC>().duration = 0.5f;
    });
    Seconds(0.45f);
    ASSERT_TRUE(arrow);
    // Flight is along +Z at 20 m/s, so about 9 m after 0.45 s; the tolerance of 0.4 m allows for a
    // frame's travel.
    EXPECT_NEAR(arrow->transform().position().z, 0.45f * 20, 0.4f);
    Seconds(0.1f);
    EXPECT_FALSE(arrow);
}

TEST_F(PayloadTest, AnAttachedVolumeThatTouchesAWallFirstIsDestroyedAndHurtsNobody) {
    for (bool penetrate : {false, true}) {
        const float x = penetrate ? 30.0f : 0.0f;
        // The attacker walks through the wall by its transform, carrying the volume.
        auto& hero = world().CreateObject("Hero");
        hero.SetTag("Player");
        hero.transform().SetPosition({x, 0, 0});
        // The near face is at z = 0.5, within the volume's 0.8 reach, so the two touch from the
        // start.
        Wall({x, 1, 0.6f}, {4, 4, 0.2f});
        auto& monster = Character("Slime", "Enemy", {x, 0, 4});
        eng::Ref<eng::GameObject> volume = &Attack(
            {x, 1, 0}, "Player", &hero, 40,
            [&](eng::GameObject& o, BulletStatusC&) {
                auto& ride = o.AddComponent<BulletSetParentC>();
                ride.duration = 5;
                ride.penetrate = penetrate;
            },
            0.8f);
        Frames(2);
        EXPECT_EQ(!volume, !penetrate) << "penetrate " << penetrate;
        if (volume) {
            // The volume rides as a child of its shooter's transform, which is how the walk below
            // carries it along.
            EXPECT_EQ(volume->transform().parent(), &hero.transform());
        }
        // 40 steps of 0.1 m bring the hero to z = 4, where the monster stands. Only a volume that
        // survived the wall can hurt it.
        for (int i = 0; i < 40; ++i) {
            hero.transform().SetPosition(hero.transform().position() + Vec3(0, 0, 0.1f));
            Frames(1);
        }
        EXPECT_EQ(Stat(monster).health < 100, penetrate) << "penetrate " << penetrate;
    }
}

TEST_F(PayloadTest, AnAttachedVolumeThatTouchesAWallAndAMonsterInOneStepHurtsTheMonsterAndEnds) {
    // Beside a pillar: the wall and the monster are met in the same step, in either order.
    for (bool wallFirst : {true, false}) {
        const float x = wallFirst ? 0.0f : 40.0f;
        auto& hero = world().CreateObject("Hero");
        hero.SetTag("Player");
        hero.transform().SetPosition({x, 0, 0});
        eng::GameObject* monster = nullptr;
        // The wall's near face is 0.7 m from the hero and the monster 0.8 m away, both in reach at
        // once. Creating them in either order checks that the outcome does not hang on which one
        // came first.
        if (wallFirst) Wall({x + 0.9f, 1, 0}, {0.4f, 4, 4});
        monster = &Character("Slime", "Enemy", {x, 0, 0.8f});
        if (!wallFirst) Wall({x + 0.9f, 1, 0}, {0.4f, 4, 4});
        eng::Ref<eng::GameObject> volume = &Attack(
            {x, 1, 0}, "Player", &hero, 40,
            [&](eng::GameObject& o, BulletStatusC&) { o.AddComponent<BulletSetParentC>().duration = 5; }, 0.8f);
        Frames(2);
        // Ending at the wall must not swallow a hit from the same step, or a hero fighting beside
        // a pillar would strike without effect.
        EXPECT_LT(Stat(*monster).health, 100) << "wall first " << wallFirst;
        EXPECT_FALSE(volume) << "the wall still ends it; wall first " << wallFirst;
    }
}

TEST_F(PayloadTest, AnAttachedVolumeTakesTheShootersDepthAndEndsAfterItsDuration) {
    auto& hero = world().CreateObject("Hero");
    hero.transform().SetPosition({0, 0, 5});
    eng::Ref<eng::GameObject> volume = &Attack({1, 1, 6}, "Player", &hero, 40, [](eng::GameObject& o, BulletStatusC&) {
        o.AddComponent<BulletSetParentC>().duration = 0.3f;
    });
    Frames(1);
    ASSERT_TRUE(volume);
    // Only z is taken from the shooter, 6 becoming 5; x and y stay as they were spawned.
    EXPECT_NEAR(glm::distance(volume->transform().position(), Vec3(1, 1, 5)), 0, 1e-4f);
    Seconds(0.35f);
    EXPECT_FALSE(volume);
}

// Ailments reach fewer targets than damage does: the hero side hurts an NPC without poisoning it,
// and the enemy side hurts Ally2 and Ally3 but poisons only Player and Ally.
TEST_F(PayloadTest, AilmentsReachOnlyTheirSidesTargetsAndRollTheirChance) {
    struct Case {
        const char* side;
        const char* tag;
        int chance;
        bool poisoned;
    } cases[] = {
        {"Player", "Enemy", 100, true}, {"Player", "NPC", 100, false},  {"Enemy", "Player", 100, true},
        {"Enemy", "Ally", 100, true},   {"Enemy", "Ally2", 100, false}, {"Enemy", "Ally3", 100, false},
        {"Player", "Enemy", 0, false},  {"Enemy", "Player", -5, false},
    };
    float x = 0;
    for (const Case& c : cases) {
        // 1000 hit points let the body survive the damage that comes with the ailment, so its
        // poison flag can be read.
        auto& body = Character(c.tag, c.tag, {x, 0, 0}, 1000);
        Attack({x, 1, 0}, c.side, nullptr, 40, [&](eng::GameObject& o, BulletStatusC&) {
            auto& ailment = o.AddComponent<AbnormalStatAttackC>();
            ailment.chance = c.chance;
            ailment.statusDuration = 3;
        });
        x += 10;
        Frames(2);
        EXPECT_EQ(Stat(body).poison, c.poisoned) << c.side << " vs " << c.tag << " at " << c.chance;
    }
}

TEST_F(PayloadTest, AnAilmentChanceLandsAboutThatOftenBeforeTheVictimsOwnRoll) {
    auto& monster = Character("Slime", "Enemy", {0, 0, 0});
    auto& o = world().CreateObject("Sting");
    auto& ailment = o.AddComponent<AbnormalStatAttackC>();
    ailment.inflictStatus = AbnormalStatAttackC::AbStat::Silence;
    ailment.chance = 30;
    int landed = 0;
    for (int i = 0; i < 4000; ++i) {
        ailment.InflictAbnormalStats(&monster);
        landed += Stat(monster).silence;
        // Stops the status's running routines and then clears the flag, so every trial starts
        // unsilenced and counts only its own roll.
        Stat(monster).StopAllRoutines();
        Stat(monster).silence = false;
    }
    // 31 of the 100 possible rolls land. Over 4000 trials the standard deviation is about 0.007,
    // so a tolerance of 0.03 leaves room for chance.
    EXPECT_NEAR(landed / 4000.0, 0.31, 0.03);  // 0..99 at most 30
}

TEST_F(PayloadTest, AHealingSkillHealsItsCasterWithinTheSpreadAndShowsTheAmount) {
    auto& hero = Character("Hero", "Player", {0, 0, 0});
    // Starting at 10 leaves room for the largest heal, 45, below the default maximum of 100, so
    // the gain is not cut off.
    Stat(hero).health = 10;
    eng::Ref<eng::GameObject> burst = &Attack({0, 1, 0}, "Player", &hero, 0, [&](eng::GameObject& o, BulletStatusC&) {
        auto& heal = o.AddComponent<HealingSkillC>();
        heal.hpRestore = 40;
        heal.Popup = PopupTemplate();
    });
    Frames(1);
    const int healed = Stat(hero).health - 10;
    EXPECT_GE(healed, 34);  // 85 % of 40
    // 40 at 114 % is 45.6, cut to 45.
    EXPECT_LE(healed, 45);  // 114 % of 40
    EXPECT_EQ(PopupTexts(), std::vector<std::string>{std::to_string(healed)});
    Frames(1);
    EXPECT_FALSE(burst) << "lives one frame";
}

TEST_F(PayloadTest, AHealingSkillWithNoRestoreOnlyBuffs) {
    auto& hero = Character("Hero", "Player", {0, 0, 0});
    Stat(hero).health = 50;
    Stat(hero).atk = 10;
    Attack({0, 1, 0}, "Player", &hero, 0, [&](eng::GameObject& o, BulletStatusC&) {
        auto& heal = o.AddComponent<HealingSkillC>();
        heal.buffs = HealingSkillC::buff::Brave;
        heal.statusAmount = 20;
        heal.statusDuration = 10;
        heal.Popup = PopupTemplate();
    });
    Frames(1);
    // hpRestore is left unset, so health stays at 50, and no pop-up appears although a template is
    // given.
    EXPECT_EQ(Stat(hero).health, 50);
    EXPECT_TRUE(Stat(hero).brave);
    // The boosted attack is the hero's own 10 plus the amount of 20.
    EXPECT_EQ(Stat(hero).addAtk, 30);
    EXPECT_TRUE(PopupTexts().empty());
}

TEST_F(PayloadTest, AHealingSkillWithoutAShooterIsLoggedAndRemoved) {
    eng::Ref<eng::GameObject> burst = &world().CreateObject("Burst");
    // Setting is not called on this payload, so it has no shooter and the skill has nobody to
    // heal. It must report this and remove itself rather than linger.
    burst->AddComponent<BulletStatusC>();
    burst->AddComponent<HealingSkillC>().hpRestore = 40;
    Frames(2);
    EXPECT_TRUE(world().log.Contains("Please assign Shooter"));
    EXPECT_FALSE(burst);
}

TEST_F(PayloadTest, AChildAttackInheritsItsMastersDamageAndSideButNotItsShooter) {
    auto& hero = Character("Hero", "Player", {0, 0, -5});
    // Placed 50 m away, so the master hits nothing and is still there to be read.
    auto& master = Attack({50, 0, 0}, "Enemy", &hero, 80);
    auto& child = world().CreateObject("Child");
    auto& payload = child.AddComponent<BulletStatusC>();
    child.AddComponent<game::BulletChildGetDamageC>().master = &master;
    // The child takes over its master's values during this frame; its own Setting is not called.
    Frames(1);
    EXPECT_EQ(payload.totalDamage, master.GetComponent<BulletStatusC>()->totalDamage);
    EXPECT_EQ(payload.shooterTag, "Enemy");
    // The master does have a shooter, the hero, so an empty one here shows that it was left out.
    EXPECT_FALSE(payload.shooter);
}

TEST_F(PayloadTest, TheHeroSideHitRefreshesTheShootersEnemyBar) {
    auto& hero = Character("Hero", "Player", {0, 0, -5});
    auto& bar = hero.AddComponent<game::ShowEnemyHealthC>();
    // 250 instead of the usual 100 hit points, so the bar's maximum must have come from this
    // monster.
    auto& monster = Character("Slime", "Enemy", {0, 0, 0}, 250);
    Attack({0, 1, 0}, "Player", &hero);
    Frames(2);
    EXPECT_TRUE(bar.show);
    EXPECT_EQ(bar.maxHp, 250);
    EXPECT_EQ(bar.enemyName, "Slime");
    EXPECT_EQ(bar.target.get(), &monster);
    // The bar holds the health left after the hit, so it has to be refreshed once the damage is
    // dealt, not before.
    EXPECT_EQ(bar.hp, Stat(monster).health);
}

}  // namespace
}  // namespace combat_test
