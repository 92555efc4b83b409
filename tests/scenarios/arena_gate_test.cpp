// The arena's gate in the base camp: its doors stand flat against the towers, so a
// hero beside a door is no safe spot and no trap: a monster from inside the arena
// walks out through the gate to reach it, and the hero walks along the door freely.
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "game/combat/status.h"
#include "game/enemies/ai_enemy.h"
#include "tests/support/fixture.h"

namespace {

using eng::Vec3;

class ArenaGate : public test::WorldTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(world().LoadScene("BaseCamp"));
        Frames(1);
        hero_ = world().FindWithTag("Player");
        ASSERT_NE(hero_, nullptr);
        // The camp's own monsters would join in: only the test's are about.
        for (eng::GameObject* m : world().FindGameObjectsWithTag("Enemy")) world().Destroy(*m);
        hero_->transform().SetPosition(kByTheDoor);
        Frames(2);
    }
    static constexpr Vec3 kByTheDoor{-3, 0.05f, 29.7f};  // outside, against the left door
    eng::GameObject* hero_ = nullptr;
};

TEST_F(ArenaGate, AMonsterInsideReachesAHeroStandingByAnOpenDoor) {
    eng::GameObject* slime =
        world().Instantiate(world().templates().TryGet("monsters/Slime"), {-5, 0, 37}, eng::kIdentity);
    ASSERT_NE(slime, nullptr);
    auto& status = *slime->GetComponent<game::StatusC>();
    status.health = status.maxHealth - 1;  // hurt: it chases at once
    auto& brain = *slime->GetComponent<game::AIenemyC>();
    float closest = 1e9f;
    for (int i = 0; i < 10 * 60 && brain.followState != game::AIenemyC::AIState::Pausing; ++i) {
        Frames(1);
        Vec3 d = slime->transform().position() - hero_->transform().position();
        closest = std::min(closest, std::hypot(d.x, d.z));
    }
    EXPECT_EQ(brain.followState, game::AIenemyC::AIState::Pausing) << "closest " << closest << " m";
    EXPECT_LE(closest, 2.0f);
}

TEST_F(ArenaGate, TheHeroWalksAlongTheDoorWithoutCatching) {
    auto& input = world().Get<eng::Input>();
    for (const char* key : {"a", "d"}) {
        const Vec3 from = hero_->transform().position();
        input.KeyDown(key);
        Seconds(1.5f);
        input.KeyUp(key);
        Seconds(0.3f);
        const Vec3 d = hero_->transform().position() - from;
        EXPECT_GT(std::hypot(d.x, d.z), 5.0f) << key;
    }
}

}  // namespace
