// Teleporters: the hero held for 1.1 s and sent to the destination's spawn point, each
// variant's step before the load, and the teleports they refuse.
#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "game/combat/status.h"
#include "game/control/mouse_move.h"
#include "game/flow/teleporter.h"
#include "tests/game/flow/flow_fixture.h"

namespace {

using namespace flow_test;

// A mount stand-in until mounts exist: it leaves when told "DestroySelf".
class MountStandIn : public eng::Component {
public:
    // Removes the whole object and not just this component, which is what lets the mount test
    // check its Refs to the objects.
    void DestroySelf() { world().Destroy(gameObject()); }
    // Lists the method under its name, so that a message sent as "DestroySelf" can reach it.
    static void Reflect(eng::Reflector<MountStandIn>& r) { ENG_METHODS(r, DestroySelf); }
};

// A test builds the two scenes, makes a hero with Walker(), puts it in the ring with StepIn() and
// then waits out the hold. Scenes() must come first, as loading "Camp" afterwards would replace
// what had been spawned.
class TeleporterTest : public FlowWorld {
protected:
    // "Camp" with a teleporter of `type` at (10, 0, 0) to `to`; "Arena" with a spawner
    // making "t/arena_hero" and the spawn point "Gate".
    void Scenes(const std::string& type, const std::string& to = "Arena") {
        AddFile("templates/t/arena_hero.json",
                R"({"name": "ArenaHero", "tag": "Player", "components": [{"type": "StatusC"}]})");
        // "Arena" is loaded before "Camp" so that it is known as a destination while "Camp" ends
        // up as the active scene.
        LoadSceneJson("Arena", R"({"objects": [{"name": "Gate", "transform": {"position": [-3, 0, 7]}},
            {"name": "Spawner", "components": [{"type": "SpawnPlayerC", "fields": {"player": "template:t/arena_hero"}}]}]})");
        LoadSceneJson("Camp", R"({"objects": [
            {"name": "Floor", "components": [{"type": "BoxCollider", "fields": {"center": [0, -0.5, 0], "size": [60, 1, 60]}}]},
            {"name": "Ring", "transform": {"position": [10, 0, 0]}, "components": [
                {"type": "BoxCollider", "fields": {"isTrigger": true, "center": [0, 1, 0], "size": [2, 2, 2]}},
                {"type": ")" + type +
                                  R"(", "fields": {"teleportToMap": ")" + to + R"(", "spawnPointName": "Gate"}}]}]})");
    }
    // `extra` is pasted into the component list after the collider, so it must begin with a comma.
    // The keep-alive component lets the hero outlast the load, which the arrival checks depend on.
    eng::GameObject& Walker(const std::string& extra = "") {
        eng::GameObject& h = test::SpawnCharacter(
            world(), {.name = "Walker",
                      .tag = "Player",
                      .components = R"({"type": "DontDestroyOnloadC"},
            {"type": "CapsuleCollider", "fields": {"center": [0, 0.9, 0], "height": 1.8, "radius": 0.4}})" + extra});
        Frames(1);
        return h;
    }
    // The ring's trigger reaches from 9 to 11 in x and from -1 to 1 in z, so this is its middle.
    // The three frames already count towards the 1.1 s hold, and the waits after it leave room for
    // them.
    void StepIn(eng::GameObject& hero) {
        hero.transform().SetPosition({10, 0, 0});
        Frames(3);
    }
};

TEST_F(TeleporterTest, AClickMovingHeroStopsAtOnceStaysFrozenAndArrivesAtTheSpawnPoint) {
    Scenes("TeleporterC");
    eng::GameObject& hero = Walker(R"(, {"type": "CharacterMouseMoveC"})");
    auto* mouse = hero.GetComponent<game::CharacterMouseMoveC>();
    // A goal far beyond the ring: a hero that was not stopped would walk on towards it during the
    // hold.
    mouse->moveDestination = {40, 0, 0};
    mouse->moving = true;
    StepIn(hero);
    EXPECT_FALSE(mouse->moving);
    // Clearing `moving` is not enough; the old goal must go too, so the destination becomes the
    // place where the hero stands.
    EXPECT_EQ(mouse->moveDestination, hero.transform().position());
    EXPECT_TRUE(Status(hero).freeze);
    // The spawn point's name travels on the hero, where the destination's spawner reads it.
    EXPECT_EQ(Status(hero).spawnPointName, "Gate");
    Seconds(1.0f);
    EXPECT_TRUE(Status(hero).freeze) << "held for 1.1 s";
    EXPECT_EQ(world().activeScene(), "Camp");
    Seconds(0.2f);
    EXPECT_EQ(world().activeScene(), "Arena");
    // Time for the spawner in "Arena" to start and place the hero.
    Frames(2);
    EXPECT_FALSE(Status(hero).freeze);
    EXPECT_EQ(hero.transform().position(), eng::Vec3(-3, 0, 7));
    EXPECT_EQ(world().FindGameObjectsWithTag("Player").size(), 1u) << "the arriving hero is placed, not doubled";
}

TEST_F(TeleporterTest, AnythingNotTaggedPlayerDoesNothing) {
    Scenes("TeleporterC");
    eng::GameObject& rock = Walker();
    // The same body with another tag, so nothing but the tag can be the reason for the refusal.
    rock.SetTag("Enemy");
    StepIn(rock);
    EXPECT_FALSE(Status(rock).freeze);
    Seconds(1.5f);
    EXPECT_EQ(world().activeScene(), "Camp");
}

TEST_F(TeleporterTest, TeleporterODropsTheHeroAndTheDestinationMakesItsOwn) {
    Scenes("TeleporterO");
    eng::GameObject& cam = Spawn(R"({"name": "Cam", "tag": "MainCamera"})");
    // Kept across the load, so the camera can only be gone if the teleporter removed it.
    world().DontDestroyOnLoad(cam);
    eng::Ref<eng::GameObject> hero = &Walker();
    // Shows that the speed is set back to 1 on the way. The wait below is long enough even for a
    // hold counted in slowed time: 2.5 * 0.5 = 1.25 s, above 1.1.
    world().time.timeScale = 0.5f;
    StepIn(*hero);
    Seconds(2.5f);
    EXPECT_EQ(world().activeScene(), "Arena");
    Frames(2);
    EXPECT_FALSE(hero);
    EXPECT_EQ(world().FindWithTag("MainCamera"), nullptr);
    EXPECT_EQ(world().time.timeScale, 1);
    auto heroes = world().FindGameObjectsWithTag("Player");
    ASSERT_EQ(heroes.size(), 1u);
    // The name tells the spawner's hero from the one that walked in, which was called "Walker".
    EXPECT_EQ(heroes[0]->name, "ArenaHero(Clone)");
}

TEST_F(TeleporterTest, TeleporterGSendsEveryMountAwayBeforeTheLoad) {
    Scenes("TeleporterG");
    // The type has to be registered before the JSON below can name it.
    ENG_COMPONENT(world().registry(), MountStandIn);
    // Kept across the load, so only the message can remove them.
    std::vector<eng::Ref<eng::GameObject>> mounts;
    // Two mounts, since with one the test could not tell a message to every mount from a message
    // to the first found.
    for (int i = 0; i < 2; ++i) {
        eng::GameObject& m = Spawn(R"({"name": "Horse", "tag": "Mount", "components": [{"type": "MountStandIn"}]})");
        world().DontDestroyOnLoad(m);
        mounts.push_back(&m);
    }
    StepIn(Walker());
    Seconds(1.3f);
    EXPECT_EQ(world().activeScene(), "Arena");
    for (auto& m : mounts) EXPECT_FALSE(m) << "a mount that answers DestroySelf is gone";
}

TEST_F(TeleporterTest, OneTeleportIsInFlightAndAHeroGoneMeanwhileEndsIt) {
    Scenes("TeleporterC");
    eng::GameObject& hero = Walker();
    StepIn(hero);
    auto* ring = world().Find("Ring")->GetComponent<game::Teleporter>();
    ring->OnTriggerEnter(*hero.GetComponent<eng::Collider>());  // a second touch while in flight
    // Destroyed during the hold, so the teleporter has to notice at its end that the hero is gone.
    world().Destroy(hero);
    Seconds(1.5f);
    EXPECT_EQ(world().activeScene(), "Camp") << "no hero left to send";
}

TEST_F(TeleporterTest, ADestinationOutsideTheBuildListIsRefusedAndTheHeroFreed) {
    // No scene of this name is ever added. The refusal comes after the hold, so the hero has been
    // frozen by then and must be let go where it stands.
    Scenes("TeleporterC", "Atlantis");
    eng::GameObject& hero = Walker();
    StepIn(hero);
    Seconds(1.3f);
    EXPECT_EQ(world().activeScene(), "Camp");
    EXPECT_FALSE(Status(hero).freeze);
    EXPECT_EQ(hero.transform().position(), eng::Vec3(10, 0, 0));
    EXPECT_TRUE(LogHas("no scene \"Atlantis\""));
}

}  // namespace
