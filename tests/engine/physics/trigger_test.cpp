#include <gtest/gtest.h>

#include "engine/render/mesh.h"
#include "tests/engine/physics/physics_fixture.h"

namespace phys_test {
namespace {

using Events = std::vector<std::string>;

class TriggerTest : public PhysicsTest {
protected:
    // A character walking along +z at `speed` from z = -4.
    eng::CharacterController& WalkingHero(float speed = 4) {
        auto& cc = Character("Hero", {0, 0.1f, -4});
        cc.gameObject().AddComponent<Walker>().velocity = {0, 0, speed};
        return cc;
    }
};

TEST_F(TriggerTest, WalkingThroughAVolumeEntersOnceAndExitsOnce) {
    Floor();
    auto& zone = Box("Zone", {0, 1.1f, 0}, {2, 2, 2});  // clear of the floor: touching counts
    zone.isTrigger = true;
    Recorder& zoneRec = Record(zone);
    auto& hero = WalkingHero();
    Recorder& heroRec = Record(hero);
    Seconds(3);  // from z = -4 to z = 8
    EXPECT_EQ(zoneRec.Events(), (Events{"enter:Hero", "exit:Hero"}));
    EXPECT_EQ(heroRec.Count("enter", "Zone"), 1);
    EXPECT_EQ(heroRec.Count("exit", "Zone"), 1);
    // Inside for about (2 m + 1 m of capsule) / 4 m/s = 0.75 s of 0.02 s steps.
    EXPECT_NEAR(zoneRec.Count("stay", "Hero"), 37, 3);
}

class ProjectileTest : public TriggerTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ProjectileTest, AFastTriggerProjectileDoesNotPassThroughAThinWall) {
    if (GetParam()) {  // a one-sided sheet of triangles
        auto& m = Object("Wall", {0, 1, 5}, {-90, 0, 0}).AddComponent<eng::MeshCollider>();
        m.mesh = world().assets().TryGet<eng::Mesh>("Plane");
    } else {
        Box("Wall", {0, 1, 5}, {4, 4, 0.05f});
    }
    auto& shot = Sphere("Shot", {0, 1, 0}, 0.1f, true);
    shot.gameObject().AddComponent<Flyer>().velocity = {0, 0, 150};  // 3 m per step
    Recorder& rec = Record(shot);
    Frames(6);
    EXPECT_EQ(rec.Events(), (Events{"enter:Wall", "exit:Wall"}));
}

INSTANTIATE_TEST_SUITE_P(Walls, ProjectileTest, ::testing::Values(false, true),
                         [](const auto& tp) { return tp.param ? std::string("Mesh") : std::string("Box"); });

TEST_F(TriggerTest, AProjectileMovedByItsTransformHitsACharacter) {
    Floor();
    auto& hero = Character("Hero", {0, 0, 0});
    Recorder& heroRec = Record(hero);
    auto& shot = Sphere("Shot", {0, 1, -10}, 0.1f, true);
    shot.gameObject().AddComponent<Flyer>().velocity = {0, 0, 100};  // 2 m per step, the hero is 1 m wide
    Recorder& shotRec = Record(shot);
    Frames(12);
    EXPECT_EQ(shotRec.Events(), (Events{"enter:Hero", "exit:Hero"}));
    EXPECT_EQ(heroRec.Events(), (Events{"enter:Shot", "exit:Shot"}));
    EXPECT_GT(shot.transform().position().z, 5);
}

TEST_F(TriggerTest, TriggerPairsCountAndSolidPairsDoNot) {
    auto& a = Sphere("A", {0, 0, 0}, 1, true);
    Sphere("B", {1, 0, 0}, 1, true);
    Sphere("Rock", {0, 1, 0}, 1, false);
    Sphere("Pebble", {0.5f, 1, 0}, 1, false);
    Recorder& recA = Record(a);
    Recorder& rock = Record(Sphere("Rock2", {0, -1.5f, 0}, 0.6f, false));
    Frames(2);
    EXPECT_EQ(recA.Events(), (Events{"enter:B", "enter:Rock", "enter:Pebble", "enter:Rock2"}));
    // Two solid colliders overlapping report nothing to each other.
    EXPECT_EQ(rock.Events(), (Events{"enter:A"}));
}

TEST_F(TriggerTest, DestroyingOrDeactivatingEndsAnOverlapWithoutExit) {
    auto& zone = Box("Zone", {0, 0, 0}, {4, 4, 4});
    zone.isTrigger = true;
    Recorder& rec = Record(zone);
    auto& crate = Box("Crate", {0, 0, 0}, {1, 1, 1});
    auto& rock = Sphere("Rock", {1, 0, 0}, 0.5f);
    Frames(2);
    ASSERT_EQ(rec.Events(), (Events{"enter:Crate", "enter:Rock"}));
    world().Destroy(crate.gameObject());
    rock.gameObject().SetActive(false);
    Frames(3);
    EXPECT_EQ(rec.Events(), (Events{"enter:Crate", "enter:Rock"}));
    // Active again inside the volume: a fresh entry.
    rock.gameObject().SetActive(true);
    Frames(2);
    EXPECT_EQ(rec.Events(), (Events{"enter:Crate", "enter:Rock", "enter:Rock"}));
}

TEST_F(TriggerTest, ABodyInItsDyingFrameIsNoLongerInAnyStep) {
    auto& zone = Box("Zone", {0, 0, 0}, {4, 4, 4});
    zone.isTrigger = true;
    Recorder& rec = Record(zone);
    auto& rock = Sphere("Rock", {0, 0, 0}, 0.5f);
    world().Destroy(rock.gameObject());  // goes at the end of this frame, after its two physics steps
    world().Step(0.05f);
    EXPECT_TRUE(rec.Events().empty());
}

TEST_F(TriggerTest, CollidersSwitchedOffAndMadeTriggersAtRunTime) {
    Floor();
    auto& gate = Box("Gate", {0, 1, 0}, {4, 2, 0.5f});
    Recorder& gateRec = Record(gate);
    auto& hero = WalkingHero();
    Seconds(1.5f);
    EXPECT_LT(hero.transform().position().z, -0.5f);  // the solid gate blocks
    gate.isTrigger = true;
    Seconds(0.25f);  // now inside it
    EXPECT_EQ(gateRec.Count("enter", "Hero"), 1);
    gate.SetEnabled(false);
    EXPECT_FALSE(gate.inPhysicsWorld());
    Seconds(1);
    EXPECT_GT(hero.transform().position().z, 1.0f);  // walked on through
    EXPECT_EQ(gateRec.Count("exit", "Hero"), 0);     // switched off: no exit
}

TEST_F(TriggerTest, TheLayerMatrixAndIgnoreCollisionFilterPairs) {
    auto& zone = Sphere("Zone", {0, 0, 0}, 2, true);
    Recorder& rec = Record(zone);
    auto& a = Sphere("OnLayer9", {0, 0, 0}, 0.5f);
    a.gameObject().layer = 9;
    auto& b = Sphere("Ignored", {0.5f, 0, 0}, 0.5f);
    zone.gameObject().layer = 8;
    physics().IgnoreLayerCollision(8, 9);
    physics().IgnoreCollision(zone, b);
    Sphere("Plain", {-0.5f, 0, 0}, 0.5f);
    Frames(2);
    EXPECT_EQ(rec.Events(), (Events{"enter:Plain"}));
    EXPECT_TRUE(physics().GetIgnoreLayerCollision(9, 8));
    EXPECT_TRUE(physics().GetIgnoreCollision(b, zone));
    // Restoring a pair gives a fresh entry.
    physics().IgnoreLayerCollision(8, 9, false);
    physics().IgnoreCollision(zone, b, false);
    Frames(2);
    EXPECT_EQ(rec.Events(), (Events{"enter:Plain", "enter:OnLayer9", "enter:Ignored"}));
    // Ignoring an overlapping pair ends it silently.
    physics().IgnoreCollision(zone, a);
    Frames(2);
    EXPECT_EQ(rec.Count("exit"), 0);
}

TEST_F(TriggerTest, PairsWhereNeitherSideListensAreNeverTested) {
    Sphere("Zone", {0, 0, 0}, 2, true);
    auto& rock = Sphere("Rock", {0.5f, 0, 0}, 0.5f);
    Sphere("Other", {-0.2f, 0, 0}, 0.5f, true);
    physics().SetProfiling(true);
    Frames(3);
    EXPECT_EQ(physics().profile().triggerTests, 0u);
    EXPECT_EQ(physics().stats().triggerPairs, 0u);
    // A listener added at run time hears the overlaps from the next step, as entries;
    // the two triggers still pair with nobody listening to either.
    Recorder& rec = Record(rock);
    Frames(2);
    EXPECT_EQ(rec.Events(), (Events{"enter:Zone", "enter:Other"}));
    EXPECT_EQ(physics().stats().triggerPairs, 2u);
}

// Destroys its object and spawns another trigger where it was, on entering.
class Respawner : public eng::Component {
public:
    int* spawned = nullptr;  // counts outside the object, which goes
    void OnTriggerEnter(eng::Collider&) override {
        auto& o = world().CreateObject("Child");
        o.transform().SetPosition(transform().position());
        o.AddComponent<eng::SphereCollider>().isTrigger = true;
        o.AddComponent<Recorder>();
        ++*spawned;
        world().Destroy(gameObject());
    }
};

TEST_F(TriggerTest, CreatingAndDestroyingInsideCallbacksIsSafe) {
    world().registry().Add<Respawner>("TestRespawner");
    auto& rock = Sphere("Rock", {0, 0, 0}, 1);
    Recorder& rockRec = Record(rock);
    int spawned[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        auto& s = Sphere("Spawner", {0.1f * float(i), 0, 0}, 0.5f, true);
        s.gameObject().AddComponent<Respawner>().spawned = &spawned[i];
    }
    world().Step(0.03f);  // one physics step
    for (int n : spawned) EXPECT_EQ(n, 1);
    Frames(2);
    // Each spawner entered once; each child entered the rock in a later step.
    EXPECT_EQ(rockRec.Count("enter", "Spawner"), 3);
    EXPECT_EQ(rockRec.Count("enter", "Child"), 3);
    EXPECT_EQ(rockRec.Count("exit"), 0);
    auto children = world().FindObjectsOfType<Recorder>();
    int childEntries = 0;
    for (auto* r : children)
        if (r->gameObject().name == "Child") childEntries += r->Count("enter", "Rock");
    EXPECT_EQ(childEntries, 3);
}

TEST_F(TriggerTest, AVolumeRidingOnAMovingParentFollowsIt) {
    auto& rock = Sphere("Rock", {10, 0, 0}, 0.5f);
    Recorder& rec = Record(rock);
    auto& carrier = Object("Carrier", {0, 0, 0});
    auto& child = Object("Aura", {0, 0, 0});
    child.transform().SetParent(&carrier.transform());
    child.AddComponent<eng::SphereCollider>().isTrigger = true;
    carrier.AddComponent<Flyer>().velocity = {5, 0, 0};
    Seconds(3);
    EXPECT_EQ(rec.Events(), (Events{"enter:Aura", "exit:Aura"}));
}

}  // namespace
}  // namespace phys_test
