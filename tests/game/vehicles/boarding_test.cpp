// Boarding cars and boats by talking to their spot, and running monsters over.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/world.h"
#include "game/combat/status.h"
#include "game/core/hero.h"
#include "game/core/interaction.h"
#include "game/vehicles/enter_vehicle.h"
#include "tests/support/builders.h"
#include "tests/support/fixture.h"

namespace {

// Plays whole boardings and run-overs frame by frame and checks what is left standing afterwards.
// A boarding goes from the hero standing in a spot's trigger, through NextPage calls, to
// talkFinish and the swap of the objects held in hilang and muncul. Spot and hero share the
// origin, and a couple of frames must pass before the volume has noticed the hero and the talk can
// start. The run-over test uses no spot, only a kinematic trigger moved by hand across the line
// where the bodies stand.
class BoardingTest : public test::WorldTest {
protected:
    // The box is 1 high and centred at -0.5, so its top face lies at height 0, the level the
    // bodies are placed on.
    BoardingTest() {
        Spawn(R"({"name": "Floor", "transform": {"position": [0, -0.5, 0]},
                  "components": [{"type": "BoxCollider", "fields": {"size": [200, 1, 200]}}]})");
    }
    // A bare object is enough, because the swap is read from activeSelf alone.
    eng::GameObject& Thing(const char* name, bool active) {
        eng::GameObject& o = world().CreateObject(name);
        o.SetActive(active);
        return o;
    }
    // A spot of `type` with two pages, the hero in its volume.
    game::Boarding& Spot(const char* type) {
        eng::GameObject& s = Spawn(std::string(R"({"name": "Spot", "components": [
            {"type": "SphereCollider", "fields": {"radius": 2, "isTrigger": true}},
            {"type": ")") + type + R"(", "fields": {"message": [{"textLine1": "Keys in it."}, {"textLine1": "Drive?"}]}}]})");
        // Looking up the base type finds whichever kind of boarding was spawned.
        return *s.GetComponent<game::Boarding>();
    }
    // Steps the talk until it finishes; false when it never does.
    bool TalkThrough(game::Boarding& spot) {
        // The limit of 20 turns a talk that never ends into a failed assertion instead of a hang.
        // The frame after the closing page still runs, so callers see the world one frame after
        // the swap.
        for (int i = 0; i < 20 && !spot.talkFinish; ++i) {
            spot.NextPage();
            Frames(1);
        }
        return spot.talkFinish;
    }
};

TEST_F(BoardingTest, ACarSpotOfTwoPagesSwapsInTheFrameTheLastPageClosesAndTimeRunsAgain) {
    eng::GameObject& hero = test::SpawnHero(world());
    game::Boarding& spot = Spot("EnterCarC");
    eng::GameObject& parked = Thing("Parked", true);
    eng::GameObject& car = Thing("Car", false);
    spot.hilang = &parked;
    spot.muncul = &car;
    Frames(2);
    ASSERT_TRUE(spot.enter) << "the hero stands in the volume";
    spot.NextPage();
    Frames(1);
    EXPECT_EQ(world().time.timeScale, 0) << "a page pauses the game";
    // TalkThrough would step a frame after the closing page and hide a late swap, so this loop
    // breaks out before that frame.
    for (int i = 0; i < 20 && !spot.talkFinish; ++i) {
        spot.NextPage();
        if (spot.talkFinish) break;
        Frames(1);
    }
    ASSERT_TRUE(spot.talkFinish);
    EXPECT_FALSE(parked.activeSelf()) << "in the same frame";
    EXPECT_TRUE(car.activeSelf());
    EXPECT_EQ(world().time.timeScale, 1);
    EXPECT_FALSE(spot.enter);
    Frames(2);
    EXPECT_EQ(game::PromptOf(hero)->prompt(), "") << "no talk button until the hero comes back";
    // Ten metres is well outside the radius of 2, so coming back counts as a new entry.
    hero.transform().SetPosition({0, 0, 10});
    Frames(3);
    hero.transform().SetPosition({0, 0, 0});
    Frames(3);
    EXPECT_EQ(game::PromptOf(hero)->prompt(), "[E] Talk") << "back in the volume";
}

TEST_F(BoardingTest, ABoatSpotSwapsBothPairsAndWithOnlyOnePairActsAsACar) {
    struct Case {
        bool secondPair;
    };
    for (const Case c : {Case{true}, Case{false}}) {
        SCOPED_TRACE(c.secondPair);
        test::SpawnHero(world());
        // The cast holds because the type name passed to Spot is the one cast to; the second pair
        // is set through it.
        auto& spot = static_cast<game::EnterBoatC&>(Spot("EnterBoatC"));
        eng::GameObject& moored = Thing("Moored", true);
        eng::GameObject& rope = Thing("Rope", true);
        eng::GameObject& boat = Thing("Boat", false);
        eng::GameObject& wake = Thing("Wake", false);
        spot.hilang = &moored;
        spot.muncul = &boat;
        if (c.secondPair) {
            spot.hilang2 = &rope;
            spot.muncul2 = &wake;
        }
        Frames(2);
        ASSERT_TRUE(TalkThrough(spot));
        EXPECT_FALSE(moored.activeSelf());
        EXPECT_TRUE(boat.activeSelf());
        // With the second pair set, the rope goes and the wake comes; without it both keep the
        // state they were made in.
        EXPECT_EQ(rope.activeSelf(), !c.secondPair);
        EXPECT_EQ(wake.activeSelf(), c.secondPair);
        // Both cases share one world, so the hero, the spot and the props must be gone before the
        // next round makes its own.
        for (eng::GameObject* o : {&moored, &rope, &boat, &wake, &spot.gameObject()}) world().Destroy(*o);
        world().Destroy(*game::FindHero(world()));
        Frames(1);
    }
}

TEST_F(BoardingTest, AHeroHiddenInACarIsFoundByTagAndASceneChangeBringsItOutWithoutASecondHero) {
    ASSERT_TRUE(LoadSceneJson("Street", R"({"objects": [
        {"name": "Floor", "transform": {"position": [0, -0.5, 0]},
         "components": [{"type": "BoxCollider", "fields": {"size": [200, 1, 200]}}]},
        {"name": "PlayerSpawnPointC", "components": [{"type": "SpawnPlayerC", "fields": {"player": "template:heroes/HeroStick"}}]}]})"));
    // The garage is loaded last and is the scene the ride starts in; the street only has to be
    // known for the change later.
    ASSERT_TRUE(LoadSceneJson("Garage", R"({"objects": [
        {"name": "Floor", "transform": {"position": [0, -0.5, 0]},
         "components": [{"type": "BoxCollider", "fields": {"size": [200, 1, 200]}}]}]})"));
    eng::GameObject& hero = test::SpawnHero(world());
    game::Boarding& spot = Spot("EnterCarC");
    eng::GameObject& car = Thing("Car", false);
    // The hero itself is the object to hide, so the swap leaves it inactive.
    spot.hilang = &hero;
    spot.muncul = &car;
    Frames(2);
    ASSERT_TRUE(TalkThrough(spot));
    ASSERT_FALSE(hero.activeSelf());
    EXPECT_EQ(game::FindHero(world()), &hero);

    ASSERT_TRUE(world().LoadScene("Street"));
    Frames(2);
    EXPECT_TRUE(hero.activeSelf());
    // The street has a spawn point with a hero template, so failing to find the hidden hero would
    // show up here as a second tagged object.
    EXPECT_EQ(world().FindGameObjectsWithTag("Player").size(), 1u);
}

TEST_F(BoardingTest, ACarTakesFiftyBeforeDefenceFromEachMonsterOrTalkerItMeetsOncePerEntry) {
    eng::GameObject& car = Spawn(R"({"name": "Car", "components": [
        {"type": "BoxCollider", "fields": {"center": [0, 0.8, 0], "size": [2, 1.6, 4], "isTrigger": true}},
        {"type": "Rigidbody", "fields": {"isKinematic": true}},
        {"type": "DamageCarC"}]})");
    car.transform().SetPosition({0, 0, -20});
    eng::GameObject& slime = test::SpawnMonster(world(), "Slime", {0, 0, 0});
    const auto body = [&](const char* tag, float x) -> eng::GameObject& {
        return test::SpawnCharacter(
            world(), {.name = "Body", .tag = tag, .at = {x, 0, 0}, .mover = test::Capsule{1.8f, 0.4f}});
    };
    eng::GameObject& townsman = body("NPC", 6);
    eng::GameObject& bystander = body("Ally", -6);
    for (eng::GameObject* o : {&slime, &townsman, &bystander}) {
        auto* s = o->GetComponent<game::StatusC>();
        // Pinning these figures makes a hit cost exactly 50 - 10 = 40, whatever the builders gave
        // the body.
        s->maxHealth = s->health = 1000;
        s->def = 10;
        s->addDef = s->buffDef = 0;
        s->elementEffective[0].effective = 100;
    }
    Frames(1);
    const auto health = [](eng::GameObject& o) { return o.GetComponent<game::StatusC>()->health; };
    // A moved trigger sweeps from where it was, so the car comes round over the top to the
    // start of each pass instead of jumping back through the line of bodies.
    const auto driveOver = [&](float x) {
        const eng::Vec3 parked = car.transform().position();
        car.transform().SetPosition({parked.x, 30, parked.z});
        Frames(1);
        car.transform().SetPosition({x, 30, -6});
        Frames(1);
        // The car is 4 long, so it overlaps a body at z = 0 for many of these half-metre steps,
        // and a hit per frame would cost far more than 40.
        for (float z = -6; z <= 6; z += 0.5f) {
            car.transform().SetPosition({x, 0, z});
            Frames(1);
        }
        car.transform().SetPosition({x, 0, 20});
        Frames(2);
    };
    driveOver(0);
    EXPECT_EQ(health(slime), 1000 - (50 - 10)) << "one hit for the whole pass";
    driveOver(0);
    EXPECT_EQ(health(slime), 1000 - 2 * (50 - 10)) << "a new entry is a new hit";
    // The lanes are 6 apart and the car reaches 1 to either side, so a pass touches one body only.
    driveOver(6);
    EXPECT_EQ(health(townsman), 1000 - (50 - 10));
    driveOver(-6);
    EXPECT_EQ(health(bystander), 1000) << "only the tagged and talkers are hurt";
}

}  // namespace
