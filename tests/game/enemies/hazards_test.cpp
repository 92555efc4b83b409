// Traps, damage zones and turrets with real trigger volumes.
#include <gtest/gtest.h>

#include "game/combat/bullet_status.h"
#include "game/combat/damage_popup.h"
#include "game/core/global_condition.h"
#include "game/enemies/damage_zone.h"
#include "game/enemies/trap_shot.h"
#include "game/enemies/turret.h"
#include "tests/game/enemies/enemy_fixture.h"

namespace {

using enemy_test::Vec3;
using game::BulletStatusC;
using game::TurretC;

// Puts traps, damage zones and turrets into a simulated world and checks when they act, whom they
// hit and what their shots carry. Each test spawns objects from JSON, steps time with Seconds() or
// Frames(), then reads component state or the clones found by Shots(). The shot template has to
// exist before anything fires, so the constructor registers it. Zones are tested by moving a body
// in and out of a trigger, turrets by following `state` from 0 in flight to 1 once planted.
class HazardTest : public enemy_test::EnemyWorld {
protected:
    HazardTest() {
        // Clones take this name plus "(Clone)", and Shots() filters on exactly that, so a rename
        // here must be made there too.
        Template(
            R"({"name": "Shot", "components": [{"type": "BulletStatusC", "fields": {"damage": 0, "damageMax": 0}}]})",
            "test/Shot");
    }
    // A character with a capsule mover, tagged `tag`, `def` defence.
    eng::GameObject& Body(Vec3 p, const std::string& tag, int def = 0, bool status = true) {
        // Unlike Target(), this gives the character a capsule, so trigger volumes can notice it.
        // With `status` false it has no StatusC, and Status() must not be called on it.
        return test::SpawnCharacter(world(), {.name = "Body",
                                              .tag = tag,
                                              .at = p,
                                              .status = status,
                                              .statistics = R"("def": )" + std::to_string(def),
                                              .mover = test::Capsule{}});
    }
    std::vector<BulletStatusC*> Shots() {
        std::vector<BulletStatusC*> out;
        // A turret carries a BulletStatusC of its own, so searching by type alone would count the
        // turret as a shot.
        for (auto* b : world().FindObjectsOfType<BulletStatusC>())
            if (b->gameObject().name == "Shot(Clone)" && !b->gameObject().destroying()) out.push_back(b);
        return out;
    }
};

// ---- Traps ----------------------------------------------------------------------------

TEST_F(HazardTest, ATrapWithDelayOneFiresAfterOneSecondAndThenEverySecond) {
    auto& trap = Spawn(R"({"name": "Trap", "transform": {"position": [0, 1, 0]},
        "components": [{"type": "TrapShotC", "fields": {"trapPrefab": "template:test/Shot", "delay": 1, "damage": 30}}]})");
    struct Check {
        float at;  // seconds since the trap appeared
        size_t shots;
    } checks[] = {{0.95f, 0}, {1.1f, 1}, {1.95f, 1}, {2.12f, 2}, {2.95f, 2}, {3.15f, 3}};
    float now = 0;
    for (const Check& c : checks) {
        Seconds(c.at - now);
        now = c.at;
        EXPECT_EQ(Shots().size(), c.shots) << "at " << c.at << " s";
    }
    BulletStatusC* shot = Shots().front();
    EXPECT_EQ(shot->shooterTag, "Enemy");
    EXPECT_EQ(shot->shooter.get(), &trap);
    EXPECT_EQ(shot->playerAttack, 30) << "damage is the shot's power";
}

// ---- Damage zones -----------------------------------------------------------------------

struct ZoneCase {
    const char* name;
    const char* zone;  // component JSON
    const char* tag;   // of the body walking in
    int def;
    // Damage less `def`, but at least 1 when the tag matches: 50 - 10 = 40, while 50 - 80 = -30
    // becomes 1. A body of another tag loses 0.
    int expectedLoss;  // per entry
};

class ZoneTest : public HazardTest, public ::testing::WithParamInterface<ZoneCase> {};

TEST_P(ZoneTest, AZoneHurtsItsTagOncePerEntryAfterDefenceWithNoPopup) {
    const ZoneCase& c = GetParam();
    Ground();
    Spawn(std::string(R"({"name": "Zone", "transform": {"position": [0, 0.5, 0]}, "components": [
        {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [4, 1, 4]}}, )") +
          c.zone + "]}");
    // The trigger reaches 2 m from the origin in x, so at x = 10 the body starts outside and its
    // first move is a true entry.
    auto& body = Body({10, 0, 0}, c.tag, c.def);
    auto& status = Status(body);
    int full = status.health;
    Frames(2);
    body.transform().SetPosition({0, 0, 0});
    // Two seconds inside would add up to many hits if the zone hurt per frame, so the exact loss
    // shows one hit per entry.
    Seconds(2);  // standing in it
    EXPECT_EQ(full - status.health, c.expectedLoss);
    body.transform().SetPosition({10, 0, 0});
    // The physics must see the body outside for some frames, or the next move would count as
    // staying in the zone.
    Frames(3);
    body.transform().SetPosition({0.5f, 0, 0});
    Frames(3);
    EXPECT_EQ(full - status.health, 2 * c.expectedLoss) << "a second entry hurts again";
    EXPECT_TRUE(world().FindObjectsOfType<game::DamagePopupC>().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ZoneTest,
    ::testing::Values(
        ZoneCase{"area_hurts_the_hero", R"({"type": "DamageAreaC", "fields": {"damage": 50}})", "Player", 10, 40},
        ZoneCase{"area_at_least_one", R"({"type": "DamageAreaC", "fields": {"damage": 50}})", "Player", 80, 1},
        ZoneCase{"area_ignores_allies", R"({"type": "DamageAreaC", "fields": {"damage": 50}})", "Ally", 0, 0},
        ZoneCase{"event_hurts_its_tag", R"({"type": "DamageEventC", "fields": {"damage": 20}})", "Ally", 5, 15},
        ZoneCase{"event_of_enemy_tag", R"({"type": "DamageEventC", "fields": {"damage": 20, "receivertag": "Enemy"}})",
                 "Enemy", 0, 20},
        ZoneCase{"event_ignores_the_hero", R"({"type": "DamageEventC", "fields": {"damage": 20}})", "Player", 0, 0}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(HazardTest, AZoneSkipsABodyOfItsTagWithoutStatus) {
    Ground();
    Spawn(R"({"name": "Zone", "transform": {"position": [0, 0.5, 0]}, "components": [
        {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [4, 1, 4]}}, {"type": "DamageAreaC"}]})");
    auto& bare = Body({10, 0, 0}, "Player", 0, false);
    auto& hero = Body({12, 0, 0}, "Player");
    Frames(2);
    bare.transform().SetPosition({0, 0, 0});
    hero.transform().SetPosition({1, 0, 0});
    Frames(3);
    EXPECT_EQ(Status(hero).health, Status(hero).maxHealth - 50) << "the zone still works for the next body";
}

// ---- Turrets ----------------------------------------------------------------------------

class TurretTest : public HazardTest {
protected:
    // A turret whose own payload carries `side`; `fields` is extra TurretC JSON.
    eng::GameObject& Turret(Vec3 p, const std::string& side, const std::string& fields, bool withShooter = true) {
        // `fields` is pasted after "radius", so it must begin with a comma. It may repeat a key
        // set before it, such as "speed": 0 after "speed": 2, and the tests count on the later
        // value.
        auto& turret = Spawn(R"({"name": "Turret", "transform": {"position": )" + test::JsonVec(p) + R"(}, "components": [
            {"type": "SphereCollider", "fields": {"isTrigger": true, "radius": 0.3}},
            {"type": "BulletStatusC", "fields": {"shooterTag": ")" +
                             side + R"(", "penetrate": true}},
            {"type": "TurretC", "fields": {"bullet1": "template:test/Shot", "startDelay": 0.5, "speed": 2,
                                           "duration": 6, "radius": 10)" +
                             fields + "}}]}");
        if (withShooter) turret.GetComponent<TurretC>()->shooter = &turret;
        return turret;
    }
    static TurretC& Of(eng::GameObject& o) { return *o.GetComponent<TurretC>(); }
};

TEST_F(TurretTest, ASidePicksItsTargetsAndStampsTheShots) {
    struct Case {
        const char* side;
        const char* target;
    } cases[] = {{"Enemy", "Player"}, {"Ally", "Enemy"}, {"Player", "Enemy"}};
    for (const Case& c : cases) {
        auto& hero = Body({4, 0, 0}, "Player");
        auto& monster = Body({-4, 0, 0}, "Enemy");
        // Speed 0 keeps the turret midway between the two bodies, 4 m from each along x, so
        // distance can't decide the choice; the side must.
        auto& turret = Turret({0, 1, 0}, c.side, R"(, "lockon": true, "speed": 0)");
        Seconds(1.6f);  // planted at 0.5 s; the first check of its fire routine came before any aim
        EXPECT_EQ(Of(turret).state, 1);
        EXPECT_EQ(Of(turret).targetTag, c.target);
        eng::GameObject* expected = std::string(c.target) == "Player" ? &hero : &monster;
        EXPECT_EQ(Of(turret).lockTarget.get(), expected) << c.side;
        ASSERT_FALSE(Shots().empty()) << c.side;
        EXPECT_EQ(Shots().front()->shooterTag, c.side);
        EXPECT_EQ(Shots().front()->playerAttack, 100);
        // The bodies lie on opposite sides, so the sign alone tells them apart: for the hero the
        // offset is (4, -1, 0), and facing +x gives a positive product where facing -x gives a
        // negative one.
        EXPECT_GT(glm::dot(turret.transform().forward(), expected->transform().position() - Vec3(0, 1, 0)), 0)
            << "faces its target";
        // The next case reuses the same places, so leftovers could be found as targets or counted
        // as its shots.
        for (auto* o : {&hero, &monster, &turret}) world().Destroy(*o);
        for (auto* s : Shots()) world().Destroy(s->gameObject());
        Frames(1);
    }
}

TEST_F(TurretTest, ATurretFiresBurstsOfContinousShotsThenPausesAttackDelay) {
    Body({4, 0, 0}, "Player");
    Turret({0, 1, 0}, "Enemy", R"(, "speed": 0, "continous": 3, "continueDelay": 0.2, "attackDelay": 1)");
    // Shots fall at about 1.5, 1.7 and 1.9 s, so the check at 1.52 s sees one and the next, at
    // 1.97 s, sees three.
    Seconds(1.52f);  // planted at 0.5 s with no target yet: the first burst one attackDelay later
    EXPECT_EQ(Shots().size(), 1u);
    Seconds(0.45f);
    EXPECT_EQ(Shots().size(), 3u);
    Seconds(0.9f);
    EXPECT_EQ(Shots().size(), 3u) << "pausing between bursts";
    // Steps from 2.87 to 3.17 s, where the pause ends and the fourth shot opens a new burst.
    Seconds(0.3f);
    EXPECT_EQ(Shots().size(), 4u);
}

TEST_F(TurretTest, WithNoTargetInRangeATurretFiresNothingAndKeepsChecking) {
    auto& hero = Body({15, 0, 0}, "Player");
    auto& turret = Turret({0, 1, 0}, "Enemy", R"(, "speed": 0, "attackDelay": 1)");
    Seconds(3);
    EXPECT_TRUE(Shots().empty());
    EXPECT_FALSE(Of(turret).lockTarget);
    hero.transform().SetPosition({5, 0, 0});
    // The checks come 1 s apart, so 1.1 s holds at least one of them wherever in the interval the
    // hero moved.
    Seconds(1.1f);
    EXPECT_FALSE(Shots().empty()) << "the next check after attackDelay finds the hero";
}

TEST_F(TurretTest, ATurretWithoutLockonFiresWithoutATarget) {
    Turret({0, 1, 0}, "Enemy", R"(, "lockon": false)");
    Seconds(0.6f);
    EXPECT_EQ(Shots().size(), 1u);
}

TEST_F(TurretTest, ASummonedTurretWithoutShooterTakesItsPayloadsShooter) {
    auto& caster = Body({-3, 0, 0}, "Enemy");
    Body({4, 0, 0}, "Player");
    // The JSON gives the payload the side "Player"; Setting() then changes it to "Enemy", so the
    // last check proves that the stamp, not the JSON, reaches the shots.
    auto& turret = Turret({0, 1, 0}, "Player", R"(, "speed": 0)", false);
    turret.GetComponent<BulletStatusC>()->Setting(10, 10, "Enemy", &caster);  // as a skill stamps it
    Seconds(1.6f);
    EXPECT_EQ(Of(turret).shooter.get(), &caster);
    ASSERT_FALSE(Shots().empty());
    EXPECT_EQ(Shots().front()->shooter.get(), &caster);
    EXPECT_EQ(Shots().front()->shooterTag, "Enemy");
}

TEST_F(TurretTest, APlacedTurretWithoutAnyShooterNeverFires) {
    Body({4, 0, 0}, "Player");
    Turret({0, 1, 0}, "Enemy", R"(, "speed": 0)", false);
    Seconds(3);
    EXPECT_TRUE(Shots().empty());
}

TEST_F(TurretTest, ATurretDropsATargetThatNoLongerExists) {
    auto& hero = Body({4, 0, 0}, "Player");
    auto& turret = Turret({0, 1, 0}, "Enemy", R"(, "speed": 0, "attackDelay": 0.3)");
    // With an attackDelay of 0.3 the first burst is due near 0.8 s, so at 0.6 s the target is
    // locked but not yet fired at.
    Seconds(0.6f);
    ASSERT_EQ(Of(turret).lockTarget.get(), &hero);
    world().Destroy(hero);
    Frames(1);
    for (auto* s : Shots()) world().Destroy(s->gameObject());
    Seconds(2);
    EXPECT_FALSE(Of(turret).lockTarget);
    EXPECT_TRUE(Shots().empty());
}

TEST_F(TurretTest, AFlyingTurretMovesAlongItsDirectionAndPlantsOnAWall) {
    auto& free = Turret({0, 1, 0}, "Player", R"(, "speed": 2, "startDelay": 1)");
    auto& blocked = Turret({0, 1, 10}, "Player", R"(, "speed": 2, "startDelay": 1)");
    // The wall's near face is at z = 10.9 and the turret's trigger has radius 0.3, so contact
    // comes near z = 10.6, about 0.3 s into the flight at 2 m/s.
    Spawn(R"({"name": "Wall", "tag": "Wall", "transform": {"position": [0, 1, 11]},
              "components": [{"type": "BoxCollider", "fields": {"size": [4, 4, 0.2]}}]})");
    Seconds(0.3f);
    EXPECT_NEAR(free.transform().position().z, 0.6f, 0.05f);
    EXPECT_EQ(Of(free).state, 0);
    Seconds(0.3f);
    EXPECT_EQ(Of(blocked).state, 1) << "touched the wall before its start delay ran out";
    float stopped = blocked.transform().position().z;
    Seconds(0.6f);
    // By now 1.2 s have passed, but the flight ended with the start delay: 2 m/s for 1 s gives 2
    // m.
    EXPECT_NEAR(free.transform().position().z, 2.0f, 0.1f);
    EXPECT_EQ(Of(free).state, 1);
    EXPECT_FLOAT_EQ(blocked.transform().position().z, stopped);
}

TEST_F(TurretTest, ATurretIsRemovedAfterItsDurationAndFiresNothingUnderTheWorldFreeze) {
    Body({4, 0, 0}, "Player");
    // The flag is static and not part of this world, so it has to be lowered again before the test
    // ends. It is raised before the turret plants at 0.5 s.
    game::GlobalConditionC::freezeAll = true;
    Turret({0, 1, 0}, "Enemy", R"(, "speed": 0, "duration": 2)");
    Seconds(1);
    game::GlobalConditionC::freezeAll = false;  // too late: its fire routine already ended
    Seconds(1);
    EXPECT_TRUE(Shots().empty());
    EXPECT_EQ(CountNamed("Turret"), 1);
    Seconds(0.6f);
    EXPECT_EQ(CountNamed("Turret"), 0);
}

}  // namespace
