// Wandering while the brain is idle.
#include <gtest/gtest.h>

#include "game/enemies/patrolling_ai.h"
#include "tests/game/enemies/enemy_fixture.h"

namespace {

using enemy_test::Vec3;

// Runs a monster with a wandering component on flat ground and checks that it stands, walks on one
// heading and stands again, and that wandering leaves a chasing brain alone. `state` is 0 while it
// stands and 1 while it walks.
class PatrolTest : public enemy_test::EnemyWorld {};

TEST_F(PatrolTest, AnIdleMonsterStandsThenWalksOnARandomHeadingThenStandsAgain) {
    Ground();
    auto& monster = Monster({0, 0, 0}, "", "AIenemyC", R"(, {"type": "PatrollingAiC"})");
    auto& patrol = *monster.GetComponent<game::PatrollingAiC>();
    Seconds(1.9f);
    EXPECT_EQ(patrol.state, 0);
    EXPECT_NEAR(glm::length(monster.transform().position()), 0, 1e-4f);
    Seconds(0.2f);
    ASSERT_EQ(patrol.state, 1);
    Vec3 heading = monster.transform().forward();
    Seconds(2.0f);
    Vec3 p = monster.transform().position();
    EXPECT_NEAR(glm::length(Vec3(p.x, 0, p.z)), 4 * 2.0f, 0.3f) << "walking at 4 m/s";
    EXPECT_GT(glm::dot(glm::normalize(Vec3(p.x, 0, p.z)), heading), 0.99f);
    Seconds(1.1f);
    EXPECT_EQ(patrol.state, 0);
    Vec3 stopped = monster.transform().position();
    Seconds(1.0f);
    EXPECT_NEAR(glm::length(monster.transform().position() - stopped), 0, 0.01f);
}

TEST_F(PatrolTest, ABrainThatChasesIsNotDisturbedByWandering) {
    Ground();
    // With an idle time of 0, wandering would begin at once if the chase didn't hold it back. The
    // hero lies straight along x, so a random heading would show as movement in z.
    auto& monster = Monster({0, 0, 0}, "", "AIenemyC", R"(, {"type": "PatrollingAiC", "fields": {"idleDuration": 0}})");
    Target({10, 0, 0});
    Seconds(1.0f);
    Vec3 p = monster.transform().position();
    EXPECT_NEAR(p.z, 0, 0.05f) << "only the chase moves it";
    EXPECT_GT(p.x, 3);
}

TEST_F(PatrolTest, TheNpcWandererWalksAtItsOwnSlowerDefault) {
    game::PatrollingAiB npc;
    game::PatrollingAiC monster;
    EXPECT_FLOAT_EQ(npc.speed, 2);
    EXPECT_FLOAT_EQ(monster.speed, 4);
}

}  // namespace
