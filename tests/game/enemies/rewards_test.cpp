// What a corpse gives: experience, one drop from its loot windows, a respawn at a
// spawn point, and its own removal.
#include <gtest/gtest.h>

#include <map>

#include "game/enemies/rewards.h"
#include "tests/game/enemies/enemy_fixture.h"
#include "tests/support/builders.h"

namespace {

using enemy_test::Vec3;

// Checks what a dead monster leaves behind: experience for hero and ally, at most one item from a
// loot table, a fresh monster at a spawn point, and the removal of the corpse. Apart from the
// shipped monsters at the end, which are killed and leave their own corpse, the tests spawn a bare
// corpse with a single reward component, step the world so it acts, then count objects by name or
// read `exp`. Random results are judged over many corpses against a tolerance.
class RewardTest : public enemy_test::EnemyWorld {};

struct ExpCase {
    const char* name;
    const char* otherTag;  // a second character next to the hero
    int heroExp, otherExp;
};

class GainExpTest : public RewardTest, public ::testing::WithParamInterface<ExpCase> {};

TEST_P(GainExpTest, TheHeroAndTheFirstAllyEachGainTheFullAmount) {
    auto& hero = Target({0, 0, 0});
    auto& other = Target({3, 0, 0}, GetParam().otherTag, "Other");
    Spawn(R"({"name": "Corpse", "components": [{"type": "GainEXPC", "fields": {"expGain": 20}}]})");
    Frames(1);
    EXPECT_EQ(Status(hero).exp, GetParam().heroExp);
    EXPECT_EQ(Status(other).exp, GetParam().otherExp);
}

// Of the ally tags only "Ally" earns the 20; "Ally2" and "Ally3" get 0, though the hero is paid in
// each case.
INSTANTIATE_TEST_SUITE_P(Cases, GainExpTest,
                         ::testing::Values(ExpCase{"ally", "Ally", 20, 20}, ExpCase{"ally2", "Ally2", 20, 0},
                                           ExpCase{"ally3", "Ally3", 20, 0}, ExpCase{"npc", "NPC", 20, 0}),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(RewardTest, ACorpseWithNoHeroAroundGivesNothingAndDoesNotFail) {
    auto& ally = Target({3, 0, 0}, "Ally", "Ally");
    // No expGain is set, so the 20 checked below is the component's default.
    Spawn(R"({"name": "Corpse", "components": [{"type": "GainEXPC"}]})");
    Frames(1);
    EXPECT_EQ(Status(ally).exp, 20) << "the ally still gains";
}

class DropTest : public RewardTest {
protected:
    // Coin has a 90 degree turn of its own and the corpses have none, so a pickup found at 90 must
    // have taken it from the template.
    DropTest() {
        Template(R"({"name": "Coin", "transform": {"rotation": [0, 90, 0]}})", "test/Coin");
        Template(R"({"name": "Gem"})", "test/Gem");
    }
    // A corpse whose loot table is the JSON array `entries`, rolled against `max`.
    void Corpse(const std::string& entries, int max, Vec3 at = {0, 0, 0}) {
        Spawn(R"({"name": "Corpse", "transform": {"position": )" + test::JsonVec(at) +
              R"(}, "components": [{"type": "DropItemC", "fields": {"dropPercentMax": )" + std::to_string(max) +
              R"(, "itemDrop": )" + entries + "}}]}");
    }
};

struct WindowCase {
    const char* name;
    const char* entries;
    int max;
    int coins, gems;
};

class DropWindowTest : public DropTest, public ::testing::WithParamInterface<WindowCase> {};

// A roll runs from 0 to `max` - 1 and both window ends count as inside. With `max` 1 the roll is
// 0: the window -5..0 holds it, 1..1 doesn't. The first entry that matches ends the search, even
// when its item is unset.
TEST_P(DropWindowTest, TheRollFallsInTheFirstMatchingWindowOrInAGap) {
    Corpse(GetParam().entries, GetParam().max);
    Frames(1);
    EXPECT_EQ(CountNamed("Coin(Clone)"), GetParam().coins);
    EXPECT_EQ(CountNamed("Gem(Clone)"), GetParam().gems);
}

// With dropPercentMax 1 the roll is always 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, DropWindowTest,
    ::testing::Values(
        WindowCase{"roll_on_the_window_top", R"([{"itemPrefab": "template:test/Coin", "dropRateMin": -5, "dropRateMax": 0}])", 1, 1, 0},
        WindowCase{"roll_of_the_exclusive_bound_never_comes", R"([{"itemPrefab": "template:test/Coin", "dropRateMin": 1, "dropRateMax": 1}])", 1, 0, 0},
        WindowCase{"overlap_earlier_wins", R"([{"itemPrefab": "template:test/Gem", "dropRateMin": 0, "dropRateMax": 5},
                                              {"itemPrefab": "template:test/Coin", "dropRateMin": 0, "dropRateMax": 5}])", 1, 0, 1},
        WindowCase{"unset_pickup_drops_nothing_and_stops", R"([{"dropRateMin": 0, "dropRateMax": 5},
                                              {"itemPrefab": "template:test/Coin", "dropRateMin": 0, "dropRateMax": 5}])", 1, 0, 0}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(DropTest, WindowsOfTenAndThirtyDropTenAndThirtyPercentAndLeaveTheRestEmpty) {
    const int corpses = 2000;
    // Both window ends count, so 0..9 holds 10 of the 100 rolls and 10..39 holds 30; a roll of
    // 40..99 falls in no window.
    for (int i = 0; i < corpses; ++i)
        Corpse(R"([{"itemPrefab": "template:test/Coin", "dropRateMin": 0, "dropRateMax": 9},
                   {"itemPrefab": "template:test/Gem", "dropRateMin": 10, "dropRateMax": 39}])", 100);
    Frames(1);
    double coins = CountNamed("Coin(Clone)") / double(corpses);
    double gems = CountNamed("Gem(Clone)") / double(corpses);
    // Over 2000 rolls the standard deviation is about 0.007 here and 0.010 for the gems, so both
    // margins are wider than three of them.
    EXPECT_NEAR(coins, 0.10, 0.025);
    EXPECT_NEAR(gems, 0.30, 0.035);
}

TEST_F(DropTest, ThePickupAppearsAtTheCorpseWithItsOwnRotation) {
    Corpse(R"([{"itemPrefab": "template:test/Coin", "dropRateMin": 0, "dropRateMax": 0}])", 1, {4, 1, -2});
    Frames(1);
    eng::GameObject* coin = world().Find("Coin(Clone)");
    ASSERT_NE(coin, nullptr);
    Vec3 p = coin->transform().position();
    EXPECT_NEAR(p.x, 4, 1e-5f);
    EXPECT_NEAR(p.y, 1, 1e-5f);
    EXPECT_NEAR(p.z, -2, 1e-5f);
    EXPECT_NEAR(coin->transform().eulerAngles().y, 90, 1e-3f);
}

class RespawnTest : public RewardTest {
protected:
    RespawnTest() {
        Template(R"({"name": "Slime", "components": [{"type": "StatusC", "fields": {"maxHealth": 80, "health": 80}}]})",
                 "test/Slime");
    }
    // Respawning goes by the tag; the name is free, and the tests use "P" and "P0" to "P4".
    eng::GameObject& Point(Vec3 p, const std::string& name) {
        return Spawn(R"({"name": ")" + name + R"(", "tag": "SpawnPoint", "transform": {"position": )" +
                     test::JsonVec(p) + "}}");
    }
    eng::GameObject& Respawner(float delay = 3) {
        return Spawn(R"({"name": "Corpse", "components": [{"type": "RespawnMonsterC", "fields": {"enemy": "template:test/Slime", "delay": )" +
                     std::to_string(delay) + "}}]}");
    }
};

TEST_F(RespawnTest, AFreshMonsterComesBackAfterTheDelayWithTheTemplatesNameAndStatistics) {
    Point({10, 2, -5}, "P");
    // The Ref turns empty once the object is gone, where a plain reference would dangle.
    eng::Ref<eng::GameObject> corpse = &Respawner(3);
    Seconds(2.9f);
    EXPECT_EQ(world().Find("Slime"), nullptr);
    EXPECT_TRUE(corpse);
    Seconds(0.2f);
    // The monster is found as "Slime", without the "(Clone)" that dropped pickups carry.
    eng::GameObject* slime = world().Find("Slime");
    ASSERT_NE(slime, nullptr);
    EXPECT_EQ(Status(*slime).health, 80);
    EXPECT_EQ(Status(*slime).maxHealth, 80);
    Vec3 p = slime->transform().position();
    // The point is a corner, not the centre: 0 to 10 m is added in x and z, so 10 gives 10..20 and
    // -5 gives -5..5.
    EXPECT_GE(p.x, 10);
    EXPECT_LE(p.x, 20);
    EXPECT_FLOAT_EQ(p.y, 2) << "at the spawn point's height";
    EXPECT_GE(p.z, -5);
    EXPECT_LE(p.z, 5);
    Frames(1);
    EXPECT_FALSE(corpse) << "the respawner removes its object";
}

TEST_F(RespawnTest, EachOfFiveSpawnPointsIsChosenAboutAFifthOfTheTimeWithinItsSquare) {
    const Vec3 points[5] = {{0, 0, 0}, {100, 0, 0}, {200, 0, 0}, {300, 0, 0}, {400, 0, 0}};
    for (int i = 0; i < 5; ++i) Point(points[i], "P" + std::to_string(i));
    const int monsters = 1000;
    for (int i = 0; i < monsters; ++i) Respawner(0.5f);
    Seconds(0.6f);
    std::map<int, int> perPoint;
    int outside = 0;
    for (eng::GameObject* o : world().objects()) {
        if (o->name != "Slime") continue;
        Vec3 p = o->transform().position();
        // Points stand 100 m apart and the offset is at most 10, so the division names the point:
        // x = 203.7 gives 2.
        int i = int(p.x / 100);
        Vec3 corner = points[i];
        if (p.x < corner.x || p.x > corner.x + 10 || p.z < corner.z || p.z > corner.z + 10) ++outside;
        ++perPoint[i];
    }
    EXPECT_EQ(outside, 0);
    int total = 0;
    for (int i = 0; i < 5; ++i) {
        // With 1000 draws at 0.2 the standard deviation is about 0.013, so 0.04 allows roughly
        // three of them.
        EXPECT_NEAR(perPoint[i] / double(monsters), 0.2, 0.04) << "point " << i;
        total += perPoint[i];
    }
    EXPECT_EQ(total, monsters);
}

TEST_F(RespawnTest, WithoutASpawnPointTheRespawnerRemovesItselfAtOnce) {
    eng::Ref<eng::GameObject> corpse = &Respawner(3);
    // Two frames are far short of the 3 s delay, so this can't be the timed removal; the later
    // wait passes that delay to show that nothing spawns.
    Frames(2);
    EXPECT_FALSE(corpse);
    Seconds(3.5f);
    EXPECT_EQ(world().Find("Slime"), nullptr);
}

TEST_F(RewardTest, DestroyObjectRemovesItsObjectAfterItsDuration) {
    eng::Ref<eng::GameObject> corpse = &Spawn(R"({"name": "Corpse", "components": [{"type": "DestroyObjectC"}]})");
    // The JSON sets no duration, so the two checks place the default between 1.45 and 1.55 s.
    Seconds(1.45f);
    EXPECT_TRUE(corpse);
    Seconds(0.1f);
    EXPECT_FALSE(corpse);
}

}  // namespace

namespace {

// The shipped monsters, killed: each leaves its corpse, whose experience reaches the hero.
struct ShippedCase {
    const char* monster;
    int exp;  // its corpse's GainEXPC.expGain
};
class ShippedMonsterRewardTest : public RewardTest, public ::testing::WithParamInterface<ShippedCase> {};

TEST_P(ShippedMonsterRewardTest, AKilledMonstersCorpseGivesTheHeroItsExperience) {
    auto& hero = Target({20, 0, 0});
    eng::GameObject& monster = test::SpawnMonster(world(), GetParam().monster);
    Frames(1);
    // Calling Death() directly keeps attack and defence out of the test.
    Status(monster).Death();
    // Leaves room for the corpse to appear and then for its reward component to run.
    Frames(2);
    EXPECT_EQ(Status(hero).exp, GetParam().exp);
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedMonsterRewardTest,
                         ::testing::Values(ShippedCase{"Slime", 25}, ShippedCase{"Ogre", 70}, ShippedCase{"Shade", 40}),
                         [](const auto& tc) { return std::string(tc.param.monster); });

}  // namespace
