// The ally brain on a real world: following, engaging within its ranges, the combo's
// timing, breaking off from a far master, the hurt reaction, the long chase, and which
// side its payloads hurt.
#include <gtest/gtest.h>

#include <vector>

#include "game/combat/bullet_status.h"
#include "tests/game/companions/companion_fixture.h"

namespace {

using namespace companion_test;

// Places a hero, a companion and a motionless monster at chosen distances, lets frames run, and
// reads the brain's followState, its freeze flag and the count of marker payloads. The positions
// select the rule under test, since the brain weighs its distance to the monster against its
// distance to the master. Tests that move someone in mid-run do it between frames, so the
// following frame shows the decision.
class AllyBrainTest : public CompanionWorld {
protected:
    // The game times (since the first frame) at which marker payloads appeared.
    std::vector<float> SpawnTimes(float seconds) {
        std::vector<float> times;
        int seen = Hits();
        for (float t = 0; t < seconds; t += dt) {
            Frames(1);
            for (int now = Hits(); seen < now; ++seen) times.push_back(world().time.time);
        }
        return times;
    }
};

// The companion stops about 3 m from the monster, so it runs 7 of the 10 m. With the 0.5 s cast,
// the first payload is due near 2.25 s, the second 1.3 s later and the third 2.3 s after that,
// well inside the 9 s.
TEST_F(AllyBrainTest, AChaseEndsInReachAndTwoClipsHitOnTheComboTiming) {
    Ground();
    Hero({0, 0, 1.5f});  // beside the companion, a step toward the monster: the chase stays within 7 of it
    auto& ally = Companion({1, 0, 0});
    Monster({1, 0, 10});
    std::vector<float> t = SpawnTimes(9);
    ASSERT_GE(t.size(), 3u);
    EXPECT_NEAR(t[1] - t[0], 0.8f + 0.5f, 2 * dt) << "hit 1's clip starts 0.8 s after hit 0's payload";
    EXPECT_NEAR(t[2] - t[1], 0.8f + 1 + 0.5f, 2 * dt) << "the combo's pause, then the next combo's cast";
    EXPECT_LE(glm::length(ally.transform().position() - eng::Vec3(1, 0, 10)), 3.05f) << "stopped within reach";
    EXPECT_EQ(Brain(ally).followState, AIStatef::Pausing);
    // The chase of 7 m at 4 m/s took about 1.75 s before the first cast.
    EXPECT_NEAR(t[0], 1.75f + 0.5f, 0.2f);
    // Mana starts at 100 here, so four hits would leave 60.
    EXPECT_EQ(Status(ally).mana, 100 - 10 * int(t.size())) << "each hit costs manaCost";
}

TEST_F(AllyBrainTest, PayloadsAreStampedOnTheHerosSideWithTheCompanionsPowers) {
    Ground();
    Hero({0, 0, 0});
    auto& ally = Companion({1, 0, 0});
    Monster({1, 0, 3});
    SpawnTimes(1.2f);
    game::BulletStatusC* payload = nullptr;
    for (eng::GameObject* o : world().objects())
        if (o->name == "Hit(Clone)") payload = o->GetComponent<game::BulletStatusC>();
    ASSERT_NE(payload, nullptr);
    // The companion is spawned without this tag; its payload carries the hero's side all the same,
    // while the shooter remains the companion.
    EXPECT_EQ(payload->shooterTag, "Player");
    EXPECT_EQ(payload->shooter.get(), &ally);
    EXPECT_EQ(payload->playerAttack, 9) << "the companion's atk";
}

// Distance is measured along z from the companion, height along y; expected is the state one frame
// after the monster appears.
struct EngageCase {
    const char* name;
    float distance, height;
    AIStatef expected;
};
class EngageTest : public AllyBrainTest, public ::testing::WithParamInterface<EngageCase> {};

TEST_P(EngageTest, AnIdleCompanionEngagesOnlyWithinDetectRangeAndThreeOfHeight) {
    Hero({0, 0, 0});
    auto& ally = Companion({1, 0, 0});
    // Lets the companion, 1 m from the hero, settle into Idle before there is anything to engage.
    Frames(2);
    ASSERT_EQ(Brain(ally).followState, AIStatef::Idle);
    // Shares the companion's x of 1, so the flat distance is the case's number itself: 14.9
    // engages and 15.1 does not.
    Monster({1, GetParam().height, GetParam().distance});
    Frames(1);
    EXPECT_EQ(Brain(ally).followState, GetParam().expected);
}

// The rows sit on both sides of each limit. A height of exactly 3 still engages, and 3.1 is
// refused both above and below, so the difference is taken without its sign.
INSTANTIATE_TEST_SUITE_P(Cases, EngageTest,
                         ::testing::Values(EngageCase{"near", 14.9f, 0, AIStatef::Moving},
                                           EngageCase{"beyond_detect_range", 15.1f, 0, AIStatef::Idle},
                                           EngageCase{"three_above", 10, 3, AIStatef::Moving},
                                           EngageCase{"more_than_three_above", 10, 3.1f, AIStatef::Idle},
                                           EngageCase{"more_than_three_below", 10, -3.1f, AIStatef::Idle}),
                         [](const auto& tc) { return std::string(tc.param.name); });

struct LeashCase {
    const char* name;
    float master;  // the master's distance from the fighting companion
    AIStatef expected;
};
class LeashTest : public AllyBrainTest, public ::testing::WithParamInterface<LeashCase> {};

// The master stands off along x and the monster 2 m away along z, so changing the leash distance
// leaves the monster in reach in both cases.
TEST_P(LeashTest, AFightInReachBreaksOffOnlyBeyondTwelveFromTheMaster) {
    Hero({-GetParam().master, 0, 0});
    auto& ally = Companion({0, 0, 0});
    Monster({0, 0, 2});
    Frames(1);
    auto& brain = Brain(ally);
    // Puts the brain between two combos by hand. The running routine is stopped first so it cannot
    // change the state later, and freeze is cleared here because that routine will no longer do
    // it.
    brain.StopAllRoutines();
    brain.freeze = false;
    brain.followState = AIStatef::Pausing;
    Frames(1);
    EXPECT_EQ(brain.followState, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, LeashTest,
                         ::testing::Values(LeashCase{"within", 11.5f, AIStatef::Pausing},
                                           LeashCase{"beyond", 12.5f, AIStatef::FollowMaster}),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(AllyBrainTest, AHeroWalkingAwayDrawsTheCompanionBackAndItEngagesAgainOnlyNearby) {
    Ground();
    auto& hero = Hero({0, 0, 0});
    auto& ally = Companion({1, 0, 0});
    auto& monster = Monster({1, 0, 2.5f});
    Frames(30);
    ASSERT_EQ(Brain(ally).followState, AIStatef::Pausing);
    // Leaves the companion about 31 m from its master, far past the 12 m at which a fight is
    // broken off.
    hero.transform().SetPosition({-30, 0, 0});
    Seconds(12);
    EXPECT_LE(Flat(ally, hero), 3.1f) << "ran back to the master";
    EXPECT_EQ(Brain(ally).followState, AIStatef::Idle) << "the monster is 30 m away: not engaged";
    // 12 m from the hero, whom the companion has rejoined, so the monster is again inside the 15 m
    // detection range.
    monster.transform().SetPosition({-30, 0, 12});
    Frames(1);
    EXPECT_EQ(Brain(ally).followState, AIStatef::Moving);
}

// The flinch comes while the 0.5 s cast is still running, before a payload exists. After 0.6 s an
// uncut cast would have produced one, so a count of 0 proves the cut. The later wait fits one new
// cast but not a second hit, hence exactly 1.
TEST_F(AllyBrainTest, AHitMidComboCutsItWithoutThatPayloadStaggersAndTheFightGoesOn) {
    Ground();
    Hero({0, 0, 0});
    auto& ally = Companion({1, 0, 0});
    Monster({1, 0, 2.5f});
    Frames(3);  // following ends at once, Idle engages, Moving finds it in reach
    ASSERT_TRUE(Brain(ally).freeze) << "a combo runs";
    const eng::Vec3 before = ally.transform().position();
    // Taken before the flinch, so the stagger is measured against the facing at the moment of the
    // hit.
    const eng::Vec3 back = -ally.transform().forward();
    Status(ally).Flinch({0, 0, 1});
    Frames(6);  // 0.1 s of stagger
    const eng::Vec3 moved = ally.transform().position() - before;
    EXPECT_NEAR(glm::dot(moved, back), 5 * 0.1f, 0.1f) << "backward at 5 m/s";
    Seconds(0.5f);
    EXPECT_EQ(Hits(), 0) << "the cut hit spawned nothing";
    Seconds(1.6f);  // the recovery (1 s), then a fresh combo's cast (0.5 s)
    EXPECT_EQ(Hits(), 1) << "a cut combo decides again and attacks the monster still in reach";
}

// The monster is near enough to be noticed but too far to be reached inside the leash: reach
// begins about 9 m out, while the chase may go 7 m from the master. Without a memory of the
// break-off, Idle would engage again each time.
TEST_F(AllyBrainTest, BrokenOffByTheLeashItWaitsByAStillMasterUntilTheMonsterComesCloser) {
    Ground();
    Hero({0, 0, 0});
    auto& ally = Companion({1, 0, 0});
    auto& monster = Monster({1, 0, 12});  // engaged from Idle, out of reach within the 7 m leash
    int chases = 0;
    AIStatef was = Brain(ally).followState;
    for (float t = 0; t < 12; t += dt) {
        Frames(1);
        const AIStatef now = Brain(ally).followState;
        // Counts entries into Moving, not frames spent in it, so one long chase adds 1.
        chases += now == AIStatef::Moving && was != AIStatef::Moving;
        was = now;
    }
    EXPECT_EQ(chases, 1) << "one chase, one break-off, then no running out and back";
    EXPECT_EQ(Brain(ally).followState, AIStatef::Idle);
    monster.transform().SetPosition({1, 0, 10.5f});
    Frames(1);
    EXPECT_EQ(Brain(ally).followState, AIStatef::Idle) << "1.5 m closer is not enough";
    monster.transform().SetPosition({1, 0, 9.5f});
    Frames(1);
    EXPECT_EQ(Brain(ally).followState, AIStatef::Moving) << "come 2 m closer, it is taken up again";
}

TEST_F(AllyBrainTest, AChaseThatReachesLostSightHealsAndIdles) {
    auto& hero = Hero({0, 0, 0});
    auto& ally = Companion({1, 0, 0});
    auto& monster = Monster({1, 0, 10});
    Frames(2);
    ASSERT_EQ(Brain(ally).followState, AIStatef::Moving);
    Status(ally).health = 40;
    // Keeps the master beside the companion, so the leash cannot end the chase before the distance
    // to the monster does.
    hero.transform().SetPosition(ally.transform().position());
    monster.transform().SetPosition(ally.transform().position() + eng::Vec3(0, 0, 99.5f));
    // The limit lies between the two placements: at 99.5 m the chase goes on, at 100.5 m it ends
    // and health goes from 40 to the full 300.
    Frames(1);
    EXPECT_EQ(Brain(ally).followState, AIStatef::Moving);
    monster.transform().SetPosition(ally.transform().position() + eng::Vec3(0, 0, 100.5f));
    Frames(1);
    EXPECT_EQ(Brain(ally).followState, AIStatef::Idle);
    EXPECT_EQ(Status(ally).health, 300);
}

TEST_F(AllyBrainTest, WithoutMonstersTheCompanionStaysIdleWithinThreeOfTheHero) {
    Ground();
    auto& hero = Hero({0, 0, 0});
    auto& ally = Companion({9, 0, 0});
    // The hero jumps about 13 m and then 22 m, so the companion has to catch up from different
    // directions within 7 s each time.
    for (eng::Vec3 spot : {eng::Vec3(0, 0, 0), eng::Vec3(-12, 0, 6), eng::Vec3(5, 0, 20)}) {
        hero.transform().SetPosition(spot);
        Seconds(7);
        EXPECT_LE(Flat(ally, hero), 3.05f);
        EXPECT_EQ(Brain(ally).followState, AIStatef::Idle);
    }
}

// Hero and second companion stand on either side of the line to the monster, nearer to the
// attacker than the monster is, so a swing that reached the monster without sorting targets by
// side would be expected to hurt them too.
TEST_F(AllyBrainTest, ItsPayloadsHurtMonstersOnlyNeverTheHeroOrOtherCompanions) {
    Ground();
    auto& hero = Hero({0.6f, 0, 1.2f});
    // The fixture appends this field after its own attackPrefab, so the test relies on the later
    // of the two equal keys winning.
    auto& ally = Companion({0, 0, 0}, R"("attackPrefab": "template:attacks/hero/SwordSwing")");
    auto& other = Body("Elise", "Ally2", {-0.6f, 0, 1.2f});
    auto& monster = Monster({0, 0, 1.6f});
    SpawnTimes(0.8f);
    EXPECT_LT(Status(monster).health, 100);
    EXPECT_EQ(Status(hero).health, 100);
    EXPECT_EQ(Status(other).health, 100);
    EXPECT_EQ(Status(ally).health, 300);
}

TEST_F(AllyBrainTest, AnEmptyAttackClipIsSaidOnceAndItsPayloadStillSpawns) {
    Hero({0, 0, 0});
    auto& ally = test::SpawnCharacter(
        world(), {.name = "Plain",
                  .at = {1, 0, 0},
                  .mover = test::Capsule{.height = 1.8f},
                  .components = R"({"type": "AIfriendC", "fields": {"attackPrefab": "template:test/Hit"}})"});
    Monster({1, 0, 2});
    // The payloads fall near 0.5 s and 2.8 s; a third would need about 5.1 s.
    Seconds(4.5f);  // two combos of one hit: 0.5 + 0.8 + 1, twice
    EXPECT_EQ(Brain(ally).continueAttack, 1);
    EXPECT_EQ(Hits(), 2);
    // Two payloads but one message: the warning is not repeated with each hit.
    EXPECT_EQ(world().log.Count("Please assign Attack Animation"), 1);
}

TEST_F(AllyBrainTest, AMonsterDestroyedDuringACombo) {
    Hero({0, 0, 0});
    auto& ally = Companion({1, 0, 0});
    auto& monster = Monster({1, 0, 2});
    Frames(3);
    ASSERT_TRUE(Brain(ally).freeze);
    // Three frames are far less than the 0.5 s cast, so the monster vanishes before the first
    // payload appears.
    world().Destroy(monster);
    Seconds(4);
    EXPECT_EQ(Hits(), 1) << "the hit under way lands; the next one has no monster to turn to";
    // The combo must release freeze even though its target is gone, or the companion would stay
    // locked and not return to Idle.
    EXPECT_FALSE(Brain(ally).freeze);
    EXPECT_EQ(Brain(ally).followState, AIStatef::Idle);
}

}  // namespace
