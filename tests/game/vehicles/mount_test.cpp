// Mounts and seats with the shipped stick hero: boarding by the look-ahead ray, riding
// with the stick, getting off and the walk to the exit point, "DestroySelf", and
// everything that must leave the hero free after a ride ends early.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "game/combat/attack_trigger.h"
#include "game/combat/status.h"
#include "game/control/character_motor.h"
#include "game/core/global_condition.h"
#include "game/core/hero.h"
#include "game/core/interaction.h"
#include "game/vehicles/mount_activator.h"
#include "game/vehicles/mount_controller.h"
#include "tests/support/builders.h"
#include "tests/support/fixture.h"

namespace {

using eng::Vec3;
using game::GlobalConditionC;
using game::RideController;

// Puts the hero on a mount or seat and follows the ride from boarding through steering to release.
// Start lays the floor and spawns the hero, Mount places something to ride ahead of it, and Ride
// boards by a direct GetOn and waits until the controller is no longer frozen. A test then looks
// at both sides: the controller's own flags, and what the ride took from the hero, namely its
// motor, its prompt and the class-wide freezePlayer flag. Because that flag belongs to no single
// mount, loops over several cases must end each ride before the next begins.
class MountTest : public test::WorldTest {
protected:
    static constexpr const char* kFloor = R"({"objects": [{"name": "Floor", "transform": {"position": [0, -0.5, 0]},
        "components": [{"type": "BoxCollider", "fields": {"size": [200, 1, 200]}}]}]})";
    MountTest() { Start(); }
    // Kept apart from the constructor so that WithAnotherScene can run it again; the hero pointer
    // is replaced on each run.
    void Start() {
        Spawn(R"({"name": "Floor", "transform": {"position": [0, -0.5, 0]},
                  "components": [{"type": "BoxCollider", "fields": {"size": [200, 1, 200]}}]})");
        hero = &test::SpawnHero(world());
        Frames(2);
    }
    // A fresh world that has a scene "Elsewhere" to change to; the hero made again.
    void WithAnotherScene() {
        ASSERT_TRUE(LoadSceneJson("Elsewhere", kFloor));
        // The meadow is loaded last, so the tests begin there and have "Elsewhere" left to change
        // to. Start has to follow both loads, or the hero pointer would be stale.
        ASSERT_TRUE(LoadSceneJson("Meadow", R"({"objects": []})"));
        Start();
    }
    eng::Input& input() { return world().Get<eng::Input>(); }

    // A mount (or a seat) whose near side is `gap` metres ahead of the hero's centre.
    RideController& Mount(float gap, const std::string& type = "MountControllerC") {
        // Must equal the radius in the JSON below: a gap of 1.4 puts the centre at z = 1.9 and the
        // near side at 1.4.
        const float radius = 0.5f;
        std::string json = R"({"name": "Mount", "tag": "Mount", "components": [
              {"type": "CharacterController", "fields": {"center": [0, 0.9, 0], "height": 1.8, "radius": 0.5}},
              {"type": "CharacterMotorC"},
              {"type": "TYPE", "fields": {"getOnPosition": "obj:Mount/Seat", "mountPoint": "obj:Mount/Seat",
                  "getOffPosition": "obj:Mount/Exit", "legacyAnimationSet": {"getOnAnimation": "clip:humanoid/getOn",
                  "getOffAnimation": "clip:humanoid/getOff", "ridingAnimation": "clip:humanoid/riding"}}}],
            "children": [{"name": "Seat", "transform": {"position": [0, 1, 0]}},
                         {"name": "Exit", "transform": {"position": [3, 0, 0]}}]})";
        // The search is case-sensitive, so it passes over the "type" keys and hits the one
        // placeholder.
        json.replace(json.find("TYPE"), 4, type);
        eng::GameObject& m = Spawn(json);
        m.transform().SetPosition({0, 0, gap + radius});
        return *m.GetComponent<RideController>();
    }
    game::MountActivatorC& Activator() {
        // Relies on the hero template having a child named "MountProbe" that carries the
        // activator; neither lookup is checked.
        return *hero->transform().Find("MountProbe")->gameObject().GetComponent<game::MountActivatorC>();
    }
    // Holds `key` for one frame.
    void Press(const char* key) {
        // The second frame lets the release be seen, so that another Press counts as a new one.
        input().KeyDown(key);
        Frames(1);
        input().KeyUp(key);
        Frames(1);
    }
    // Gets on and waits out the boarding clip.
    void Ride(RideController& m) {
        m.GetOn();
        Seconds(1.2f);
        // A fatal assertion leaves only this helper, and the calling test would carry on.
        ASSERT_FALSE(m.freeze);
    }
    std::string Prompt() { return game::PromptOf(*hero)->prompt(); }
    bool MotorOn() { return hero->GetComponent<game::CharacterMotorC>()->enabled(); }

    eng::GameObject* hero = nullptr;
};

TEST_F(MountTest, Fire1BoardsAMountWithinReachAndNothingHappensOrShowsBeyondIt) {
    struct Case {
        float gap;
        bool boards;
    };
    // The two gaps lie 0.1 to either side of 1.5, so a small change of the reach in either
    // direction fails one of them.
    for (const Case c : {Case{1.4f, true}, Case{1.6f, false}}) {
        SCOPED_TRACE(c.gap);
        RideController& m = Mount(c.gap);
        Frames(2);
        EXPECT_EQ(Activator().showUi, c.boards) << "the prompt shows only in reach";
        input().KeyDown("f");
        Frames(1);
        EXPECT_EQ(m.onRiding, c.boards);
        EXPECT_EQ(GlobalConditionC::freezePlayer, c.boards);
        input().KeyUp("f");
        if (c.boards) {
            EXPECT_LT(glm::length(hero->transform().position() - m.mountPoint->transform().position()), 1e-3f);
            EXPECT_FALSE(MotorOn());
            EXPECT_TRUE(hero->GetComponent<game::StatusC>()->stability);
            EXPECT_EQ(Prompt(), "[E] Get Off");
            // Clears the shared freeze, which the second case expects to find off.
            m.Deactivate();
        }
        world().Destroy(m.gameObject());
        Frames(2);
    }
}

TEST_F(MountTest, TheStickDrivesTheMountAtItsRunSpeedWithTheHeroOnTheMountPointAndJumpGetsOff) {
    RideController& m = Mount(1);
    Ride(m);
    const Vec3 start = m.transform().position();
    input().KeyDown("w");
    // The first stretch lets the mount get up to speed; only the half second after it is measured,
    // where 9 m/s means 4.5 m.
    Seconds(1.5f);
    const Vec3 a = m.transform().position();
    Seconds(0.5f);
    const Vec3 b = m.transform().position();
    input().KeyUp("w");
    EXPECT_GT(glm::length(a - start), 5) << "the mount moved";
    EXPECT_NEAR(glm::length(b - a) / 0.5f, 9, 0.5f) << "at runSpeed";
    EXPECT_LT(glm::length(hero->transform().position() - m.mountPoint->transform().position()), 1e-3f);

    // Read before the jump as the target to compare the walk with: the exit is a child of the
    // mount, 3 m to its side.
    const Vec3 exit = m.getOffPosition->transform().position();
    input().KeyDown("space");
    Frames(1);
    input().KeyUp("space");
    EXPECT_FALSE(m.onRiding);
    EXPECT_TRUE(MotorOn());
    EXPECT_EQ(Prompt(), "") << "the mount is no longer the hero's activator";
    Seconds(0.55f);  // the getOff clip, 0.5 s
    EXPECT_TRUE(m.onGetOff);
    const Vec3 before = hero->transform().position();
    // Covers the whole walk: 15 m/s for 0.12 s is 1.8 m, inside the bounds of 1.2 and 2.2 below,
    // and short of the exit.
    Seconds(0.15f);
    EXPECT_FALSE(m.onGetOff);
    EXPECT_FALSE(GlobalConditionC::freezePlayer);
    const float walked = glm::length(hero->transform().position() - before);
    EXPECT_GT(walked, 1.2f) << "15 m/s toward the exit for 0.12 s";
    EXPECT_LT(walked, 2.2f);
    EXPECT_LT(glm::length(hero->transform().position() - exit), glm::length(before - exit));
}

TEST_F(MountTest, ASeatIgnoresTheStickAndRideJumpOrFire3GetTheHeroOff) {
    for (const char* key : {"r", "space", "left shift"}) {
        SCOPED_TRACE(key);
        RideController& seat = Mount(1, "SitControllerC");
        Ride(seat);
        const Vec3 at = seat.transform().position();
        input().KeyDown("w");
        input().KeyDown("d");
        Seconds(0.5f);
        input().KeyUp("w");
        input().KeyUp("d");
        // Compared exactly, since a seat must not creep even slightly under the stick.
        EXPECT_EQ(seat.transform().position(), at);
        EXPECT_EQ(seat.moveVertical, 0);
        Press(key);
        EXPECT_FALSE(seat.onRiding);
        // Long enough for the getting-off clip and the walk, so the next key starts with a free
        // hero.
        Seconds(2);
        EXPECT_FALSE(GlobalConditionC::freezePlayer);
        world().Destroy(seat.gameObject());
        Frames(2);
    }
}

TEST_F(MountTest, DestroySelfRemovesAFreeMountButNotARiddenOne) {
    RideController& free = Mount(4);
    // The plain reference dangles once the mount is destroyed; the Ref can still be asked whether
    // it lives.
    eng::Ref<eng::GameObject> freeRef(&free.gameObject());
    RideController& ridden = Mount(1);
    Ride(ridden);
    // The message goes to both mounts, so what spares the ridden one is its own state and not the
    // choice of receiver.
    for (eng::GameObject* m : world().FindGameObjectsWithTag("Mount")) m->SendMessage("DestroySelf");
    Frames(1);
    EXPECT_FALSE(freeRef);
    EXPECT_TRUE(ridden.onRiding);
    EXPECT_FALSE(ridden.gameObject().destroying());
}

TEST_F(MountTest, AfterARideTheHerosPromptTakesOtherOffersAgainAndGetOffIsIgnoredWhenNotRidden) {
    RideController& m = Mount(1);
    m.GetOn();
    m.gameObject().SendMessage("GetOff");  // the press that boarded, seen again by the hero's prompt
    EXPECT_TRUE(m.onRiding) << "getting on is not undone while its clip plays";
    Seconds(1.2f);
    eng::GameObject& sign = world().CreateObject("Sign");
    game::OfferInteraction(*hero, sign, "Activate", "Read");
    EXPECT_EQ(Prompt(), "[E] Get Off") << "a mount is never displaced while ridden";
    Press("space");
    Seconds(2);
    // The same offer that was refused during the ride is now accepted, so the ride has let go of
    // the prompt.
    game::OfferInteraction(*hero, sign, "Activate", "Read");
    EXPECT_EQ(Prompt(), "[E] Read");

    m.gameObject().SendMessage("GetOff");
    EXPECT_FALSE(m.freeze) << "no dismount starts on a free mount";
    EXPECT_EQ(Prompt(), "[E] Read");
}

// Every way a ride ends early leaves the hero whole, free and on its own feet.
TEST_F(MountTest, DeactivateASceneChangeAndADestroyedMountEachReleaseTheRider) {
    enum class End { Deactivate, SceneChange, Destroyed };
    WithAnotherScene();
    for (const End end : {End::Deactivate, End::SceneChange, End::Destroyed}) {
        SCOPED_TRACE(int(end));
        RideController& m = Mount(1);
        Ride(m);
        // Both refs are taken before the ride ends, as the mount is gone afterwards and the hero
        // might be too.
        eng::Ref<eng::GameObject> mount(&m.gameObject());
        const eng::Ref<eng::GameObject> heroRef(hero);
        switch (end) {
            case End::Deactivate: m.Deactivate(); break;
            // The last case therefore runs in "Elsewhere", which is why that scene has a floor of
            // its own.
            case End::SceneChange: ASSERT_TRUE(world().LoadScene("Elsewhere")); break;
            case End::Destroyed: world().Destroy(m.gameObject()); break;
        }
        Frames(2);
        // Holds for all three endings: Deactivate too removes the mount's object and not just its
        // rider.
        EXPECT_FALSE(mount);
        ASSERT_TRUE(heroRef) << "the hero was not taken with its mount";
        ASSERT_EQ(game::FindHero(world()), hero);
        EXPECT_TRUE(MotorOn());
        EXPECT_FALSE(hero->GetComponent<game::StatusC>()->stability) << "knock-backs reach the hero again";
        EXPECT_EQ(Prompt(), "");
        EXPECT_FALSE(GlobalConditionC::freezePlayer);
    }
}

TEST_F(MountTest, AColliderTaggedMountWithoutAControllerIsSkippedAndItsNameLoggedOncePerPress) {
    // The post is 1 deep and centred at z = 1.5, so its near face is 1 m ahead, a distance at
    // which a real mount would be boarded.
    eng::GameObject& post = Spawn(R"({"name": "Hitching Post", "tag": "Mount", "transform": {"position": [0, 1, 1.5]},
        "components": [{"type": "BoxCollider", "fields": {"size": [1, 2, 1]}}]})");
    Frames(1);
    EXPECT_FALSE(Activator().showUi);
    const auto logged = [&] { return world().log.Count(post.name); };
    input().KeyDown("f");
    // The key stays down for ten frames, so logging on each held frame would give ten lines
    // instead of one.
    Frames(10);
    input().KeyUp("f");
    Frames(1);
    EXPECT_EQ(logged(), 1);
    EXPECT_FALSE(GlobalConditionC::freezePlayer);
    Press("f");
    EXPECT_EQ(logged(), 2) << "a new press is a new attempt";
}

}  // namespace
