// One journey on the keys: in the camp the hero rides the strider out to the mere,
// gets off, climbs to the jetty, jumps in and swims out and back, climbs out, hires the
// paddle boat and paddles off; the road to the city takes it off the boat; in the city
// it takes the runabout, drives it into a slime (which is hurt) and sits on the park bench.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/world.h"
#include "engine/input/session.h"
#include "game/combat/status.h"
#include "game/control/cameras.h"
#include "game/control/underwater.h"
#include "game/core/global_condition.h"
#include "game/core/hero.h"
#include "game/events/dialogue.h"
#include "game/vehicles/mount_controller.h"
#include "tests/scenarios/key_player.h"
#include "tests/support/builders.h"
#include "tests/support/fixture.h"

namespace {

using eng::Vec3;

class VehiclesJourney : public scenario::SceneTest {
protected:
    void SetUp() override {
        Open("BaseCamp");
    }
    game::RideController& Ride(const char* name) { return *world().Find(name)->GetComponent<game::RideController>(); }
    // The follow camera looks along `yaw`, turned with the mouse.
    void LookAlong(float yaw) {
        pilot.LookAlong(yaw);
        Frames(2);
    }
    // Presses E until the talk of the spot `name` finishes (a page takes a press to type
    // out, one to turn); false when it does not within `presses`.
    bool TalkThrough(const char* name, int presses) {
        eng::GameObject* spot = world().Find(name);
        auto* talk = spot ? spot->GetComponent<game::Dialogue>() : nullptr;
        if (!talk) return false;
        for (int i = 0; i < presses && !talk->talkFinish; ++i) {
            pilot.Tap("e");
            Seconds(0.1f);
        }
        return talk->talkFinish;
    }
    float Health(eng::GameObject& o) { return float(o.GetComponent<game::StatusC>()->health); }

    scenario::Pilot pilot{world()};
};

TEST_F(VehiclesJourney, RideSwimPaddleDriveAndSit) {
    // ---- the strider: walk up to its flank from the east and press F.
    game::RideController& strider = Ride("Strider");
    ASSERT_TRUE(pilot.Go(*hero, {-3.6f, 0, -7.8f}, 0.4f, 600));
    LookAlong(270);  // the hero faces where the camera looks
    ASSERT_TRUE(pilot.Go(*hero, {-4.6f, 0, -7.8f}, 0.3f, 200));
    pilot.Tap("f");
    ASSERT_TRUE(strider.onRiding) << "facing the strider within reach";
    Seconds(1);

    // ---- ride out between the tents and the fire, through the north gap and round to the mere.
    for (const Vec3 waypoint : {Vec3{-5.2f, 0, -5.5f}, Vec3{-4.9f, 0, 3}, Vec3{0.8f, 0, 5.2f}, Vec3{1.2f, 0, 10},
                                Vec3{0.5f, 0, 16}, Vec3{-9, 0, 27}, Vec3{-18, 0, 29}, Vec3{-18, 0, 44.5f}})
        ASSERT_TRUE(pilot.Go(strider.gameObject(), waypoint, 1.2f, 900)) << waypoint.x << ", " << waypoint.z;
    EXPECT_GT(strider.transform().position().z, 40) << "far out of the camp";
    EXPECT_LT(glm::length(hero->transform().position() - strider.mountPoint->transform().position()), 0.01f);
    pilot.Tap("space");
    Seconds(1);
    EXPECT_FALSE(game::GlobalConditionC::freezePlayer) << "off and on its own feet";

    // ---- up the ramp, along the wall, onto the jetty and off its end into the water.
    auto& water = *world().Find("Mere Water")->GetComponent<game::UnderwaterC>();
    for (const Vec3 waypoint : {Vec3{-17.2f, 0, 48.4f}, Vec3{-22.8f, 0, 48.4f}, Vec3{-22.0f, 0, 50.4f},
                                Vec3{-21, 0, 52.5f}})
        ASSERT_TRUE(pilot.Go(*hero, waypoint, 0.35f, 600)) << waypoint.x << ", " << waypoint.z;
    EXPECT_GT(hero->transform().position().y, 2) << "on the jetty";
    ASSERT_TRUE(pilot.Go(*hero, {-21, 0, 56}, 0.5f, 300));
    Seconds(2);
    ASSERT_TRUE(water.onUnderwater) << "splashed in and swimming";

    // ---- swim out to the far wall and back to the landing step, then rise out.
    LookAlong(0);
    const float startZ = hero->transform().position().z;
    pilot.HoldFor({"w"}, 50);
    EXPECT_GT(hero->transform().position().z, startZ + 2.5f) << "swam north";
    LookAlong(180);
    ASSERT_TRUE(pilot.Go(*hero, {-21, 0, 54.8f}, 0.4f, 300));
    pilot.HoldFor({"space", "w"}, 40);
    Seconds(0.5f);
    EXPECT_FALSE(water.onUnderwater) << "climbed out";
    ASSERT_TRUE(pilot.Go(*hero, {-21, 0, 52.2f}, 0.35f, 300));
    EXPECT_GT(hero->transform().position().y, 2) << "back on the jetty";

    // ---- hire the boat: its talk swaps the moored boat for the drivable one and boards it.
    ASSERT_TRUE(TalkThrough("Boat Hire", 8));
    game::RideController& boat = Ride("Boat");
    ASSERT_TRUE(boat.onRiding) << "in the boat";
    EXPECT_EQ(world().Find("Moored Boat"), nullptr);
    Seconds(1);
    const Vec3 moored = boat.transform().position();
    pilot.HoldFor({"d"}, 60);  // the camera looks south: d paddles west, out over the water
    EXPECT_GT(glm::length(boat.transform().position() - moored), 2) << "paddled off";
    EXPECT_NEAR(boat.transform().position().y, moored.y, 0.05f) << "afloat";

    // ---- the road to the city: leaving the camp takes the hero out of the boat first.
    hero->GetComponent<game::StatusC>()->spawnPointName = "PlayerSpawnPointC";
    ASSERT_TRUE(world().LoadScene("City"));
    Seconds(1);
    ASSERT_EQ(game::FindHero(world()), hero) << "the same hero, not unloaded with the boat";
    EXPECT_FALSE(game::GlobalConditionC::freezePlayer);

    // ---- the runabout: talk at its kerb, drive north up the street into a slime.
    for (const Vec3 waypoint : {Vec3{-2, 0, -20}, Vec3{-5, 0, -29.8f}})
        ASSERT_TRUE(pilot.Go(*hero, waypoint, 0.4f, 900));
    ASSERT_TRUE(TalkThrough("Keys", 8));
    game::RideController& car = Ride("Runabout");
    ASSERT_TRUE(car.onRiding) << "at the wheel";
    Seconds(1);
    eng::GameObject& slime = test::SpawnMonster(world(), "Slime", car.transform().position() + Vec3(0, 0, 9));
    const float full = Health(slime);
    const Vec3 kerb = car.transform().position();
    pilot.Go(car.gameObject(), kerb + Vec3(0, 0, 11), 1.0f, 180);  // the slime may stop it short
    EXPECT_GT(car.transform().position().z, kerb.z + 5) << "drove up the street";
    EXPECT_LT(Health(slime), full) << "run over";
    pilot.Tap("space");
    Seconds(1);
    EXPECT_FALSE(game::GlobalConditionC::freezePlayer);

    // ---- the park bench across the street: up to it from the west; F facing it.
    game::RideController& bench = Ride("Park Bench");
    for (const Vec3 waypoint : {Vec3{-6.5f, 0, -13.5f}, Vec3{0, 0, -12}, Vec3{3.2f, 0, -14}})
        ASSERT_TRUE(pilot.Go(*hero, waypoint, 0.4f, 900)) << waypoint.x << ", " << waypoint.z;
    LookAlong(90);
    ASSERT_TRUE(pilot.Go(*hero, {4.3f, 0, -14}, 0.3f, 200));
    pilot.Tap("f");
    ASSERT_TRUE(bench.onRiding) << "seated";
    Seconds(1);
    pilot.HoldFor({"w"}, 30);
    EXPECT_TRUE(bench.onRiding) << "the stick does not move a seat";
    pilot.Tap("r");
    Seconds(1);
    EXPECT_FALSE(bench.onRiding);
    EXPECT_FALSE(game::GlobalConditionC::freezePlayer);
}

}  // namespace
