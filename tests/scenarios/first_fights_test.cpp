// A new player's first minutes in the base camp: a level 1 hero walks out of the camp
// with the keys, goes for the nearest monster it sees and swings at it with "j" (no
// skills, no potions, no pulling tricks), and wins its first three fights. Monsters
// come one or two at a time.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/input/session.h"
#include "engine/nav/nav_world.h"
#include "game/combat/status.h"
#include "game/enemies/ai_enemy.h"
#include "tests/scenarios/key_player.h"
#include "tests/support/fixture.h"

namespace {

// Plays a seeded world frame by frame with held keys chosen from what the world contains, then
// judges the run by its tallies. Decide picks a living monster, follows a path to it and strikes
// within reach, while Count tallies new corpses and engaged monsters. The test loop watches the
// kills to know when to stop. One plain world step has to come before the player's own, since the
// hero does not exist right after loading.
class NewPlayer : public scenario::KeyPlayer {
public:
    explicit NewPlayer(eng::World& world) : KeyPlayer(world) {}

    int kills = 0;
    int mostAtOnce = 0;  // monsters chasing or striking the hero in one frame

    game::StatusC* status() {
        eng::GameObject* h = world_.FindWithTag("Player");
        return h ? h->GetComponent<game::StatusC>() : nullptr;
    }

private:
    static constexpr float kReach = 2.0f;

    void Decide(eng::InputSession& in) override {
        eng::GameObject* h = world_.FindWithTag("Player");
        if (!h) return Hold(in, {});
        const eng::Vec3 at = h->transform().position();
        eng::GameObject* foe = target_.get();
        // The counter is lowered only while the target lives, so a dead or missing one is replaced
        // at once. After a choice sets it to 20, the next 19 calls keep the target and the 20th
        // chooses again. With no living monster around, each call searches.
        if (!Alive(foe) || --repath_ <= 0) {
            foe = Nearest(at);
            target_ = foe;
            repath_ = 20;
            path_.clear();
            if (foe) world_.Get<eng::NavWorld>().CalculatePath(at, foe->transform().position(), path_);
        }
        if (!foe) return Hold(in, {});
        eng::Vec3 d = foe->transform().position() - at;
        // Height is left out of the reach test, so a slope between the two cannot keep the hero
        // from striking.
        d.y = 0;
        if (glm::length(d) < kReach) return Hold(in, {"j"});
        Hold(in, Steer(NextCorner(at, foe->transform().position()) - at));
    }

    static bool Alive(eng::GameObject* m) {
        auto* s = m ? m->GetComponent<game::StatusC>() : nullptr;
        return s && !s->dead && !m->destroying();
    }

    eng::GameObject* Nearest(eng::Vec3 at) {
        eng::GameObject* best = nullptr;
        float bestDistance = 1e9f;
        for (eng::GameObject* m : world_.FindGameObjectsWithTag("Enemy")) {
            const float d = glm::length(m->transform().position() - at);
            if (Alive(m) && d < bestDistance) best = m, bestDistance = d;
        }
        return best;
    }

    void Count() override {
        // The mark moves only after the loop, so the list need not be in creation order. With the
        // mark at 10 and new objects listed as 12, 11, raising it at once would skip 11.
        uint64_t newest = lastSeen_;
        for (eng::GameObject* o : world_.objects()) {
            if (o->creationOrder() <= lastSeen_) continue;
            newest = std::max(newest, o->creationOrder());
            if (o->name.ends_with("Corpse(Clone)")) ++kills;
        }
        lastSeen_ = newest;
        eng::GameObject* h = world_.FindWithTag("Player");
        int engaged = 0;
        for (game::AIenemyC* brain : world_.FindObjectsOfType<game::AIenemyC>())
            if (h && brain->followTarget.get() == h && brain->followState != game::AIenemyC::AIState::Idle) ++engaged;
        mostAtOnce = std::max(mostAtOnce, engaged);
    }

    eng::Ref<eng::GameObject> target_;
    int repath_ = 0;
    uint64_t lastSeen_ = 0;
};

class FirstFights : public ::testing::TestWithParam<uint64_t> {};

TEST_P(FirstFights, ANewLevelOneHeroWalksOutOfTheCampAndWinsItsFirstThreeFightsWithKeysOnly) {
    auto world = test::MakeWorld(GetParam());
    ASSERT_TRUE(world->LoadScene("BaseCamp"));
    NewPlayer player(*world);
    world->Step(1.0f / 60);  // the spawner makes the hero
    game::StatusC* start = player.status();
    ASSERT_NE(start, nullptr);
    ASSERT_EQ(start->level, 1);
    const eng::Ref<eng::GameObject> hero = &start->gameObject();
    // At 60 steps a second this is 10,800 steps, or 180 seconds.
    for (int frame = 0; frame < 3 * 60 * 60 && player.kills < 3; ++frame) {
        player.Step();
        ASSERT_TRUE(hero) << "the hero died at " << world->time.time << " s after " << player.kills << " wins";
    }
    // At least three, not exactly: two corpses appearing in one step can take the tally from 2 to
    // 4.
    EXPECT_GE(player.kills, 3) << "in three minutes";
    EXPECT_LE(player.mostAtOnce, 2) << "monsters at once";
    EXPECT_GT(player.status()->health, 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, FirstFights, ::testing::Values(1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u));

}  // namespace
