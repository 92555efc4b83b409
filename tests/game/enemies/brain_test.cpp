// The monster and non-player character brains on a real world: noticing, chasing,
// giving up, attacking on their cadence, flinching, walls and target choice.
#include <gtest/gtest.h>

#include "engine/physics/character_controller.h"
#include "engine/nav/nav_world.h"
#include "game/combat/bullet_status.h"
#include "tests/game/enemies/enemy_fixture.h"

namespace {

using enemy_test::Vec3;
using game::EnemyBrain;
using AIState = EnemyBrain::AIState;

// Puts a monster or character brain, a target and sometimes a wall into a live world, lets a
// number of frames or seconds pass, and reads the brain's state and the attack objects it spawned.
// The fixture registers an attack template, Bite, and tests count its clones to see how many
// attacks went off. Times are chosen around the end of a wind-up or a repeat, and distances just
// inside and outside a limit, so a changed default in the brain can move a test's expected result.
class BrainTest : public enemy_test::EnemyWorld {
protected:
    BrainTest() { Template(R"({"name": "Bite"})", "test/Bite"); }
};

struct NoticeCase {
    const char* name;
    Vec3 hero;  // the monster stands at the origin
    AIState expected;
};

class NoticeTest : public BrainTest, public ::testing::WithParamInterface<NoticeCase> {};

// Distance is judged on the flat: the first case is 15.43 away in a straight line and still
// noticed, while 15.1 at the same height is not. Height has its own limit of 4, either up or down.
TEST_P(NoticeTest, AnUnhurtIdleMonsterNoticesOnlyWithinRangeAndHeight) {
    auto& monster = Monster({0, 0, 0});
    Target(GetParam().hero);
    Frames(2);
    EXPECT_EQ(Brain(monster).followState, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NoticeTest,
    ::testing::Values(NoticeCase{"near_and_four_above", {14.9f, 4, 0}, AIState::Moving},
                      NoticeCase{"near_and_four_below", {0, -4, 14.9f}, AIState::Moving},
                      NoticeCase{"near_but_four_point_one_above", {14.9f, 4.1f, 0}, AIState::Idle},
                      NoticeCase{"beyond_detect_range", {15.1f, 0, 0}, AIState::Idle}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(BrainTest, AMonsterHitFromBeyondDetectRangeChasesAnyway) {
    auto& monster = Monster({0, 0, 0});
    Target({60, 0, 0});
    Frames(2);
    ASSERT_EQ(Brain(monster).followState, AIState::Idle);
    // Health is lowered directly, with no damage call, so the brain must notice the hit from the
    // number alone.
    Status(monster).health -= 1;
    Frames(1);
    EXPECT_EQ(Brain(monster).followState, AIState::Moving);
}

TEST_F(BrainTest, AChaseGivesUpWithAFullHealAtLostSight) {
    auto& monster = Monster({0, 0, 0});
    auto& hero = Target({5, 0, 0});
    Frames(2);
    ASSERT_EQ(Brain(monster).followState, AIState::Moving);
    Status(monster).health = 10;
    // Either side of a lostSight of about 100: at 99.5 the chase goes on, at 100.5 it ends and the
    // 10 hit points go back to the maximum.
    hero.transform().SetPosition({0, 0, 99.5f});
    Frames(1);
    EXPECT_EQ(Brain(monster).followState, AIState::Moving) << "still short of lostSight";
    hero.transform().SetPosition({0, 0, 100.5f});
    Frames(1);
    EXPECT_EQ(Brain(monster).followState, AIState::Idle);
    EXPECT_EQ(Status(monster).health, Status(monster).maxHealth);
}

TEST_F(BrainTest, AChasingMonsterRunsAtItsSpeedAndTurnsToTheTarget) {
    Ground();
    auto& monster = Monster({0, 0, 0});
    Target({12, 0, 0});
    Frames(60);  // one second
    Vec3 p = monster.transform().position();
    EXPECT_NEAR(p.x, 4, 0.3f);
    EXPECT_NEAR(p.z, 0, 0.05f);
    EXPECT_NEAR(p.y, 0, 0.1f) << "stands on the ground";
    Vec3 f = monster.transform().forward();
    EXPECT_NEAR(f.x, 1, 1e-3f);
}

TEST_F(BrainTest, WithTheNavigationAgentTheMonsterWalksAroundAWallToItsTarget) {
    Ground(30);
    // The block spans x 4.5 to 5.5 and z -4 to 4, across the straight path to x 10, so the walk
    // has to pass beyond 4 on either side.
    Spawn(R"({"name": "Block", "transform": {"position": [5, 1, 0]},
              "components": [{"type": "BoxCollider", "fields": {"size": [1, 2, 8]}}]})");
    // Baked after the ground and the block exist, so that the mesh has the block in it, and before
    // the agent needs a path.
    ASSERT_TRUE(world().Get<eng::NavWorld>().Bake());
    auto& monster = Monster({0, 0, 0}, R"("useNavMeshAgent": true, "bulletPrefab": "template:test/Bite")", "AIenemyC",
                            R"(, {"type": "NavMeshAgent", "fields": {"speed": 4}})");
    Target({10, 0, 0});
    Seconds(1.5f);
    EXPECT_GT(std::abs(monster.transform().position().z), 1) << "goes round the block";
    Seconds(3.5f);
    Vec3 p = monster.transform().position();
    EXPECT_LT(glm::length(Vec3(p.x - 10, 0, p.z)), 2.5f);
    EXPECT_EQ(Brain(monster).followState, AIState::Pausing);
}

TEST_F(BrainTest, AMonsterInRangeAttacksEveryCastPlusDelay) {
    auto& monster = Monster({0, 0, 0}, R"("bulletPrefab": "template:test/Bite")");
    Target({1.5f, 0, 0});
    Frames(1);
    EXPECT_EQ(Brain(monster).followState, AIState::Moving);
    Frames(1);  // reaches striking distance and starts the wind-up
    EXPECT_EQ(Brain(monster).followState, AIState::Pausing);
    EXPECT_TRUE(Brain(monster).attacking);
    // Counted from the start of the wind-up, the checks fall at 0.25, 0.35, 1.15 and 1.95 seconds
    // and expect 0, 1, 2 and 3 bites.
    Seconds(0.25f);
    EXPECT_EQ(CountNamed("Bite(Clone)"), 0) << "still winding up";
    Seconds(0.1f);
    EXPECT_EQ(CountNamed("Bite(Clone)"), 1);
    Seconds(0.8f);
    EXPECT_EQ(CountNamed("Bite(Clone)"), 2);
    Seconds(0.8f);
    EXPECT_EQ(CountNamed("Bite(Clone)"), 3);
}

TEST_F(BrainTest, TheAttackObjectCarriesTheMonstersBaseAttackAndTheEnemySide) {
    Template(R"({"name": "Claw", "components": [{"type": "BulletStatusC", "fields": {"damage": 0, "damageMax": 0, "variance": 1}}]})",
             "test/Claw");
    auto& monster = Monster({0, 0, 0}, R"("bulletPrefab": "template:test/Claw")");
    Target({1.5f, 0, 0});
    Frames(2);
    Status(monster).atk = 40;  // the brain keeps the attack it read on its first frame
    Seconds(0.35f);
    eng::GameObject* claw = world().Find("Claw(Clone)");
    ASSERT_NE(claw, nullptr);
    auto* payload = claw->GetComponent<game::BulletStatusC>();
    EXPECT_EQ(payload->shooterTag, "Enemy");
    EXPECT_EQ(payload->shooter.get(), &monster);
    // 7 is the attack read before atk was set to 40, so a later change in StatusC does not reach
    // the shot.
    EXPECT_EQ(payload->playerAttack, 7);
}

TEST_F(BrainTest, AFlinchDuringTheWindUpSpawnsNoAttackObject) {
    Ground();
    auto& monster = Monster({0, 0, 0}, R"("bulletPrefab": "template:test/Bite")");
    Target({1.0f, 0, 0});
    Frames(2);
    ASSERT_TRUE(Brain(monster).attacking);
    // The flinch begins 0.1 seconds in and the first check comes at 0.4, when an undisturbed
    // monster would have bitten once already.
    Seconds(0.1f);
    Status(monster).Flinch({-1, 0, 0});
    Seconds(0.3f);  // the wind-up ended while flinching: that attack is dropped
    EXPECT_EQ(CountNamed("Bite(Clone)"), 0);
    Seconds(0.5f);
    EXPECT_EQ(CountNamed("Bite(Clone)"), 1) << "the next attack goes ahead";
}

TEST_F(BrainTest, AFlinchingMonsterIsPushedBackAlongItsFacingAndChases) {
    Ground();
    auto& monster = Monster({0, 0, 0});
    Target({50, 0, 0});  // out of notice range: the monster stands facing +z
    Frames(2);
    ASSERT_EQ(Brain(monster).followState, AIState::Idle);
    Status(monster).Flinch({0, 0, -1});
    Frames(3);  // 0.05 s of the 0.1 s flinch
    EXPECT_EQ(Brain(monster).followState, AIState::Moving);
    // Pushed at 5 units a second for 3 frames of 1/60 second: 5 * 3 / 60 is 0.25, backwards and so
    // negative.
    EXPECT_NEAR(monster.transform().position().z, -5 * 3 / 60.0f, 0.03f);
}

struct WallCase {
    const char* name;
    bool notAttackBehindWall;
    int bites;  // after 2 s
};

class WallTest : public BrainTest, public ::testing::WithParamInterface<WallCase> {};

TEST_P(WallTest, AWallBetweenMonsterAndTargetStopsTheAttackOnlyWhenAsked) {
    // The fence is 0.1 thick at x 0.9, halfway between the monster at 0 and the target at 1.8, and
    // it carries the Wall tag.
    Spawn(R"({"name": "Fence", "tag": "Wall", "transform": {"position": [0.9, 1, 0]},
              "components": [{"type": "BoxCollider", "fields": {"size": [0.1, 2, 3]}}]})");
    std::string fields = R"("bulletPrefab": "template:test/Bite", "notAttackBehindWall": )" +
                         std::string(GetParam().notAttackBehindWall ? "true" : "false");
    auto& monster = Monster({0, 1, 0}, fields);
    Target({1.8f, 1, 0});
    Frames(2);
    Seconds(2);
    // Even when it refuses to attack, the monster has arrived and stands in striking distance, so
    // the state is Pausing in both cases and only the bites tell them apart.
    EXPECT_EQ(Brain(monster).followState, AIState::Pausing);
    EXPECT_EQ(CountNamed("Bite(Clone)"), GetParam().bites);
}

INSTANTIATE_TEST_SUITE_P(Cases, WallTest,
                         ::testing::Values(WallCase{"refusing", true, 0}, WallCase{"not_refusing", false, 3}),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(BrainTest, OnEqualDistancesTheTagOrderDecidesNotTheCreationOrder) {
    auto& monster = Monster({0, 0, 0});
    // Both targets are 5 away, as 3 and 4 make 5. The ally is created first, so picking the
    // earliest object would choose it and fail the check.
    Target({-3, 0, -4}, "Ally", "Ally");
    auto& hero = Target({3, 0, 4}, "Player", "Hero");
    Frames(1);
    EXPECT_EQ(Brain(monster).followTarget.get(), &hero);
}

TEST_F(BrainTest, TheNearestCandidateIsChosenEveryFrame) {
    auto& monster = Monster({0, 0, 0});
    Target({10, 0, 0});
    auto& ally = Target({0, 0, 12}, "Ally3", "Ally");
    Frames(1);
    EXPECT_EQ(Brain(monster).followTarget->name, "Hero");
    ally.transform().SetPosition({0, 0, 9});
    Frames(1);
    EXPECT_EQ(Brain(monster).followTarget.get(), &ally);
}

struct CandidateCase {
    const char* brain;
    const char* allyTag;
    bool choosesAlly;
};

class CandidateTest : public BrainTest, public ::testing::WithParamInterface<CandidateCase> {};

TEST_P(CandidateTest, EachBrainChoosesAmongItsOwnCandidateTags) {
    auto& monster = Monster({0, 0, 0}, "", GetParam().brain);
    // The ally at 1 is far nearer than the hero at 40, so the hero is followed only if the brain
    // does not count the ally's tag. A Player has to be present, since without one no target is
    // chosen again.
    Target({40, 0, 0});
    auto& ally = Target({1, 0, 0}, GetParam().allyTag, "Ally");
    Frames(1);
    EXPECT_EQ(Brain(monster).followTarget.get() == &ally, GetParam().choosesAlly);
}

INSTANTIATE_TEST_SUITE_P(Cases, CandidateTest,
                         ::testing::Values(CandidateCase{"AIenemyC", "Ally", true},
                                           CandidateCase{"AIenemyC", "Ally2", true},
                                           CandidateCase{"AIenemyC", "Ally3", true},
                                           CandidateCase{"AInpcC", "Ally", true},
                                           CandidateCase{"AInpcC", "Ally2", false},
                                           CandidateCase{"AInpcC", "Ally3", false}),
                         [](const auto& tc) { return std::string(tc.param.brain) + "_" + tc.param.allyTag; });

TEST_F(BrainTest, TheTwoBrainsStartFromTheirOwnDefaults) {
    auto& monster = Monster({0, 0, 0});
    auto& npc = Monster({50, 0, 0}, "", "AInpcC");
    Frames(1);
    EXPECT_EQ(monster.tag(), "Enemy");
    EXPECT_EQ(npc.tag(), "NPC");
    const EnemyBrain& a = Brain(monster);
    const EnemyBrain& b = Brain(npc);
    EXPECT_FALSE(a.useMecanim);
    EXPECT_TRUE(b.useMecanim);
    EXPECT_FLOAT_EQ(a.approachDistance, 2);
    EXPECT_FLOAT_EQ(b.approachDistance, 0.01f);
    EXPECT_FLOAT_EQ(b.detectRange, 0.01f);
    EXPECT_FLOAT_EQ(b.lostSight, 0.02f);
    EXPECT_FLOAT_EQ(a.speed, 4);
    EXPECT_FLOAT_EQ(b.speed, 2);
    EXPECT_EQ(a.atk, 7);
    EXPECT_EQ(a.matk, 3);
    EXPECT_TRUE(Status(npc).useMecanim) << "written back into StatusC";
}

TEST_F(BrainTest, WithoutAnyPlayerTheChosenTargetStays) {
    auto& monster = Monster({0, 0, 0});
    auto& hero = Target({20, 0, 0});
    auto& ally = Target({30, 0, 0}, "Ally", "Ally");
    auto& ally2 = Target({40, 0, 0}, "Ally2", "Ally2");
    Frames(1);
    ASSERT_EQ(Brain(monster).followTarget.get(), &hero);
    ally.transform().SetPosition({5, 0, 0});
    Frames(1);
    ASSERT_EQ(Brain(monster).followTarget.get(), &ally);
    world().Destroy(hero);
    // ally2 is now the nearest at 2 against 5, so keeping ally shows that no new choice was made.
    ally2.transform().SetPosition({2, 0, 0});
    Frames(2);
    EXPECT_EQ(Brain(monster).followTarget.get(), &ally) << "no Player: the target is not chosen again";
}

TEST_F(BrainTest, AMonsterWhoseTargetIsDestroyedGoesIdleAfterItsAttack) {
    auto& monster = Monster({0, 0, 0}, R"("bulletPrefab": "template:test/Bite")");
    auto& hero = Target({1.5f, 0, 0});
    Frames(2);
    ASSERT_TRUE(Brain(monster).attacking);
    world().Destroy(hero);
    // The attack already winding up still spawns its bite; the brain then falls back to Idle, with
    // no second attack.
    Seconds(1);
    EXPECT_EQ(Brain(monster).followState, AIState::Idle);
    EXPECT_EQ(CountNamed("Bite(Clone)"), 1);
}

TEST_F(BrainTest, ASkillIsCastOnlyInRangeAndNotWhileSilenced) {
    Template(R"({"name": "Spit"})", "test/Spit");
    auto& monster = Monster({0, 0, 0});
    Target({40, 0, 0});  // out of notice range: the monster stays idle and can cast
    Frames(1);
    EnemyBrain& brain = Brain(monster);
    eng::TemplateRef spit = world().templates().TryGet("test/Spit");
    // The last argument is the reach. The 1.2 seconds that follow outlast the two times of 0.5, so
    // a cast that had begun would have spawned its object by the check.
    brain.StartRoutine(brain.UseSkill(spit, 0.5f, 0.5f, "cast", 30));
    Seconds(1.2f);
    EXPECT_EQ(CountNamed("Spit(Clone)"), 0) << "the target is 40 away, the skill reaches 30";
    brain.StartRoutine(brain.UseSkill(spit, 0.5f, 0.5f, "cast", 50));
    // StartRoutine runs the routine up to its first wait at once, so both flags are set with no
    // frame in between.
    EXPECT_TRUE(brain.castSkill);
    EXPECT_TRUE(brain.freeze);
    // 0.6 seconds pass the cast time of 0.5 and spawn the object; 0.5 more pass the second 0.5,
    // which ends the cast and clears both flags.
    Seconds(0.6f);
    EXPECT_EQ(CountNamed("Spit(Clone)"), 1);
    Seconds(0.5f);
    EXPECT_FALSE(brain.castSkill);
    EXPECT_FALSE(brain.freeze);
    Status(monster).silence = true;
    brain.StartRoutine(brain.UseSkill(spit, 0.5f, 0.5f, "cast", 50));
    EXPECT_FALSE(brain.castSkill);
}

}  // namespace
