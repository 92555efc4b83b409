// The trigger pair set persists between steps and follows what moved; the transforms
// that changed are synced at once; the search gives the same callbacks on any number
// of threads.
#include <gtest/gtest.h>

#include <string>

#include "tests/engine/physics/physics_fixture.h"

namespace phys_test {
namespace {

using Events = std::vector<std::string>;
constexpr float kStep = 0.02f;  // one physics step per frame

class PairSetTest : public PhysicsTest {};

TEST_F(PairSetTest, PairsOfCollidersThatStayPutAreNotTestedAgainButStillStay) {
    auto& zone = Sphere("Zone", {0, 0, 0}, 1, true);
    Recorder& rec = Record(zone);
    Sphere("Rock", {0.5f, 0, 0}, 0.5f);
    Frames(2, kStep);
    physics().SetProfiling(true);
    Frames(10, kStep);
    EXPECT_EQ(physics().profile().triggerTests, 0u);
    EXPECT_EQ(rec.Count("stay", "Rock"), 11);
    EXPECT_EQ(physics().stats().triggerPairs, 1u);

    // Moving either side looks again: out of reach (past the end of its path), the pair ends.
    zone.transform().SetPosition({5, 0, 0});
    Frames(2, kStep);
    EXPECT_GT(physics().profile().triggerTests, 0u);
    EXPECT_EQ(rec.Events(), (Events{"enter:Rock", "exit:Rock"}));
}

TEST_F(PairSetTest, ATriggerThatJumpedThroughAWallAndStoppedExitsAtTheNextStep) {
    Box("Wall", {0, 1, 5}, {4, 4, 0.05f});
    auto& shot = Sphere("Shot", {0, 1, 3}, 0.1f, true);
    Recorder& rec = Record(shot);
    Frames(2, kStep);
    shot.transform().SetPosition({0, 1, 7});  // swept through the wall in one step
    Frames(1, kStep);
    EXPECT_EQ(rec.Events(), (Events{"enter:Wall"}));
    Frames(3, kStep);  // at rest beyond it
    EXPECT_EQ(rec.Events(), (Events{"enter:Wall", "exit:Wall"}));
}

TEST_F(PairSetTest, ATriggerMovedBeforeItsFirstStepDidNotSweepFromWhereItWasCreated) {
    Box("Wall", {0, 1, 5}, {4, 4, 0.05f});
    auto& shot = Sphere("Shot", {0, 1, 3}, 0.1f, true);  // created here, placed beyond the wall
    Recorder& rec = Record(shot);
    shot.transform().SetPosition({0, 1, 7});
    Frames(3, kStep);
    EXPECT_TRUE(rec.Events().empty());
}

class LiftedFilterTest : public PairSetTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LiftedFilterTest, LiftingAFilterFindsTheOverlapOfCollidersThatStayedPut) {
    const bool byLayer = GetParam();
    auto& zone = Sphere("Zone", {0, 0, 0}, 1, true);
    auto& rock = Sphere("Rock", {0.5f, 0, 0}, 0.5f);
    rock.gameObject().layer = 9;
    Recorder& rec = Record(zone);
    if (byLayer)
        physics().IgnoreLayerCollision(0, 9);
    else
        physics().IgnoreCollision(zone, rock);
    Frames(5, kStep);
    EXPECT_TRUE(rec.Events().empty());
    if (byLayer)
        physics().IgnoreLayerCollision(0, 9, false);
    else
        physics().IgnoreCollision(zone, rock, false);
    Frames(1, kStep);
    EXPECT_EQ(rec.Events(), (Events{"enter:Rock"}));
}

INSTANTIATE_TEST_SUITE_P(Filters, LiftedFilterTest, ::testing::Values(false, true), [](const auto& tp) {
    return tp.param ? std::string("IgnoreLayerCollision") : std::string("IgnoreCollision");
});

TEST_F(PairSetTest, AColliderStillForLongIsFoundAtOnceWhereCodeMovedIt) {
    auto& box = Box("Crate", {0, 0, 10}, {1, 1, 1});
    Seconds(3, kStep);
    box.transform().SetPosition({0, 0, 3});
    eng::RaycastHit hit;
    ASSERT_TRUE(physics().Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject(), &box.gameObject());
    EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);

    // Riding on a parent that moved counts too.
    auto& carrier = Object("Carrier", {0, 0, 0});
    auto& sphere = Sphere("Ball", {0, 0, 0}, 0.5f);
    sphere.transform().SetParent(&carrier.transform(), false);
    Seconds(3, kStep);
    carrier.transform().SetPosition({0, 0, 1.5f});
    std::vector<eng::Collider*> found;
    physics().OverlapSphere({0, 0, 1.5f}, 0.1f, found);
    EXPECT_EQ(found, std::vector<eng::Collider*>{&sphere});
}

// Hundreds of moving triggers (more than one worker's share) over still and walking
// colliders, half of the triggers listening, for 60 steps on `threads` threads; returns
// everything every recorder heard, object by object in creation order.
std::vector<std::string> CrowdHeard(int threads) {
    auto world = test::MakeWorld(3);
    eng::World& w = *world;
    w.registry().Add<Recorder>("TestRecorder");
    w.registry().Add<Walker>("TestWalker");
    w.registry().Add<Flyer>("TestFlyer");
    auto& physics = w.Get<eng::PhysicsWorld>();
    physics.SetThreads(threads);
    EXPECT_EQ(physics.threads(), threads);
    auto object = [&](const std::string& name, Vec3 at) -> eng::GameObject& {
        eng::GameObject& o = w.CreateObject(name);
        o.transform().SetPosition(at);
        return o;
    };
    object("Floor", {0, -0.5f, 0}).AddComponent<eng::BoxCollider>().size = {60, 1, 60};
    for (int i = 0; i < 40; ++i)
        object("Post" + std::to_string(i), {float(i % 8) * 3 - 12, 1, float(i / 8) * 3 - 6})
            .AddComponent<eng::BoxCollider>()
            .size = {0.4f, 2, 0.4f};
    for (int i = 0; i < 30; ++i) {
        eng::GameObject& o = object("Walker" + std::to_string(i), {float(i % 6) * 4 - 10, 0.1f, float(i / 6) * 4 - 8});
        o.AddComponent<eng::CharacterController>().center = {0, 1, 0};
        o.AddComponent<Walker>().velocity = {float(i % 3) - 1, 0, float(i % 5) - 2};
        if (i % 2) o.AddComponent<Recorder>();
    }
    for (int i = 0; i < 400; ++i) {
        eng::GameObject& o =
            object("Spark" + std::to_string(i), {float(i % 20) - 10, 0.5f + float(i % 3), float(i / 20) - 10});
        auto& s = o.AddComponent<eng::SphereCollider>();
        s.radius = 0.3f;
        s.isTrigger = true;
        o.AddComponent<Flyer>().velocity = {float(i % 7) - 3, 0, float(i % 11) - 5};
        if (i % 2 == 0) o.AddComponent<Recorder>();
    }
    for (int i = 0; i < 60; ++i) w.Step(kStep);
    std::vector<std::string> all;
    for (eng::GameObject* o : w.objects())
        if (auto* r = o->GetComponent<Recorder>())
            for (const auto& e : r->log) all.push_back(o->name + " " + e.what + " " + e.other);
    return all;
}

TEST(PairSetThreads, SeveralThreadsHearWhatOneThreadHears) {
    const std::vector<std::string> one = CrowdHeard(1);
    EXPECT_GT(one.size(), 1000u);
    EXPECT_EQ(CrowdHeard(4), one);
}

}  // namespace
}  // namespace phys_test
