/*
 * Drives single characters through small scenes built in code and checks where they end up, which
 * collision flags Move returns and which callbacks the objects hear. Most scenes first settle the
 * character on the ground, then repeat one small move and compare the resting place with the
 * scene's geometry, usually a face position less radius and skin width. Expected distances thus
 * depend on the number of moves times the step. The last part runs a whole crowd, gathers its
 * positions, callbacks and world hash into one record, and demands that two runs match exactly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "engine/core/hash.h"
#include "engine/core/math.h"
#include "engine/render/mesh.h"
#include "tests/engine/physics/physics_fixture.h"

namespace phys_test {
namespace {

using eng::CollisionFlags;

class CharacterControllerTest : public PhysicsTest {};

TEST_F(CharacterControllerTest, WalkingIntoAWallSlidesAlongIt) {
    Floor();
    Box("Wall", {0, 1, 2}, {20, 2, 0.2f});
    auto& cc = Character("Hero", {0, 0.2f, 0});
    Recorder& rec = Record(cc);
    Settle(cc);
    CollisionFlags last = CollisionFlags::None;
    // Forty moves ask for 4 m along both x and z. The wall cuts z short, while x should arrive
    // nearly whole, so 3.8 leaves only a little room for loss while sliding.
    for (int i = 0; i < 40; ++i) last = cc.Move(Vec3(0.1f, -0.05f, 0.1f));
    Vec3 p = cc.transform().position();
    // Stopped by the wall's face at z = 1.9, kept going along it.
    EXPECT_NEAR(p.z, 1.9f - cc.radius - cc.skinWidth, 0.01f);
    EXPECT_GT(p.x, 3.8f);
    EXPECT_NEAR(p.y, cc.skinWidth, 0.01f);
    // The last move still presses into the wall and the floor, so both flags must come from that
    // single call.
    EXPECT_TRUE(Has(last, CollisionFlags::Sides));
    EXPECT_TRUE(Has(last, CollisionFlags::Below));
    EXPECT_TRUE(cc.isGrounded);
    // Without this the loop below could pass on an empty log.
    ASSERT_GT(rec.Count("hit", "Wall"), 0);
    for (auto& e : rec.log)
        if (e.other == "Wall") {
            EXPECT_NEAR(e.normal.z, -1, 1e-3f);
            EXPECT_NEAR(e.point.z, 1.9f, 1e-3f);
        }
}

// A ledge height and whether a character with a 0.4 m step offset should get onto it.
struct StepCase {
    float height;
    bool climbs;
};

class StepTest : public CharacterControllerTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(StepTest, StepsOntoLedgesUpToItsStepOffset) {
    const StepCase c = GetParam();
    Floor();
    // Centring the box at half its height puts its bottom on the floor, so its top is at exactly
    // c.height.
    Box("Step", {0, c.height / 2, 3}, {6, c.height, 4});  // front face at z = 1
    auto& cc = Character("Hero", {0, 0.2f, 0});
    cc.stepOffset = 0.4f;
    Settle(cc);
    // Sixty moves ask for 3 m forward. A climber ends near z = 3, still over the box, which
    // reaches to z = 5; a blocked one stays in front of the face at z = 1.
    for (int i = 0; i < 60; ++i) cc.Move(Vec3(0, -0.1f, 0.05f));
    Vec3 p = cc.transform().position();
    if (c.climbs) {
        EXPECT_NEAR(p.y, c.height + cc.skinWidth, 0.01f);
        EXPECT_GT(p.z, 2.8f);  // on top and walking on (a little is lost going over the edge)
    } else {
        EXPECT_NEAR(p.y, cc.skinWidth, 0.01f);
        EXPECT_NEAR(p.z, 1 - cc.radius - cc.skinWidth, 0.01f);
    }
    EXPECT_TRUE(cc.isGrounded);
}

// The two heights lie on either side of the 0.4 m offset set in the test.
INSTANTIATE_TEST_SUITE_P(Heights, StepTest, ::testing::Values(StepCase{0.3f, true}, StepCase{0.6f, false}));

// A slope rising toward +z, its surface through (0, 0, 2); returns its normal.
Vec3 MakeSlope(eng::BoxCollider& box, float degrees) {
    // A surface rising toward +z has a normal leaning toward -z. The sign of the pitch is
    // therefore settled by looking at the resulting normal and turning the other way if it leans
    // toward +z.
    box.transform().SetEulerAngles({-degrees, 0, 0});
    Vec3 n = box.transform().up();
    if (n.z > 0) {
        box.transform().SetEulerAngles({degrees, 0, 0});
        n = box.transform().up();
    }
    box.size = {6, 1, 30};
    // The box is 1 m thick, so its centre goes half a metre below the surface point, measured
    // along the normal.
    box.transform().SetPosition(Vec3(0, 0, 2) - n * 0.5f);
    return n;
}

TEST_F(CharacterControllerTest, StaysPutOnAWalkableSlopeUnderADownwardMove) {
    Floor();
    auto& slope = Box("Slope", {0, 0, 0}, {1, 1, 1});
    Vec3 n = MakeSlope(slope, 30);
    ASSERT_NEAR(n.y, std::cos(30 * eng::kDeg2Rad), 1e-4f);
    // Above a point of the slope at z = 5 (height 3 tan 30).
    auto& cc = Character("Hero", {0, 3, 5});
    Recorder& rec = Record(cc);
    // The slope is about 1.73 m high here, leaving a gap of roughly 1.27 m under the feet; the 1.5
    // m that Settle pushes down is enough to close it.
    Settle(cc);
    Vec3 rest = cc.transform().position();
    // Drops the hits heard while landing, so the checks below see only those of the repeated
    // downward moves.
    rec.log.clear();
    for (int i = 0; i < 20; ++i) {
        CollisionFlags f = cc.Move({0, -0.2f, 0});
        EXPECT_TRUE(Has(f, CollisionFlags::Below));
    }
    Vec3 p = cc.transform().position();
    // The pushes add up to 4 m downward, and none of it may turn into sliding along the slope.
    EXPECT_NEAR(glm::length(p - rest), 0, 1e-4f);
    ASSERT_GT(rec.Count("hit", "Slope"), 0);
    const auto& hit = rec.log.back();
    EXPECT_NEAR(hit.normal.x, n.x, 1e-3f);
    EXPECT_NEAR(hit.normal.y, n.y, 1e-3f);
    EXPECT_NEAR(hit.normal.z, n.z, 1e-3f);
    EXPECT_LT(hit.direction.y, 0);
}

TEST_F(CharacterControllerTest, WalksUpAWalkableSlope) {
    Floor();
    auto& slope = Box("Slope", {0, 0, 0}, {1, 1, 1});
    MakeSlope(slope, 30);
    auto& cc = Character("Hero", {0, 0.2f, 0});
    Settle(cc);
    // Eighty moves ask for 4 m, of which the last 2 m lie past the foot of the slope at z = 2. The
    // surface at z = 4 is 2 tan 30, about 1.15 m, above the floor.
    for (int i = 0; i < 80; ++i) cc.Move(Vec3(0, -0.1f, 0.05f));
    Vec3 p = cc.transform().position();
    EXPECT_NEAR(p.z, 4, 0.02f);  // as far as on the flat
    // On the slope: the capsule's lowest point rests above the surface under it.
    EXPECT_GT(p.y, (p.z - 2) * std::tan(30 * eng::kDeg2Rad) - 0.05f);
    EXPECT_TRUE(cc.isGrounded);
}

TEST_F(CharacterControllerTest, CannotWalkUpASlopeSteeperThanItsLimitWhichBlocksLikeAWall) {
    Floor();
    auto& slope = Box("Slope", {0, 0, 0}, {1, 1, 1});
    MakeSlope(slope, 60);
    auto& cc = Character("Hero", {0, 0.2f, 0});
    Settle(cc);
    CollisionFlags last = CollisionFlags::None;
    float furthest = 0;
    for (int i = 0; i < 80; ++i) {
        last = cc.Move(Vec3(0, -0.1f, 0.05f));
        // The maximum is kept over all moves because a character that climbed and slid back would
        // look right at the end.
        furthest = std::max(furthest, cc.transform().position().z);
    }
    Vec3 p = cc.transform().position();
    EXPECT_LT(p.y, cc.skinWidth + 0.02f);
    // The moves ask for 4 m in total, so staying short of the slope's foot line at z = 2 shows
    // blocking, and passing 1 shows that the character did get up to it.
    EXPECT_LT(furthest, 2.0f);
    EXPECT_GT(furthest, 1.0f);
    EXPECT_TRUE(Has(last, CollisionFlags::Sides));
}

TEST_F(CharacterControllerTest, WalksOnAMeshFloorAndStopsAtItsMeshWall) {
    auto& floor = Object("Terrain", {0, 0, 0}).AddComponent<eng::MeshCollider>();
    floor.mesh = world().assets().TryGet<eng::Mesh>("Plane");  // 10 x 10 m, facing up
    ASSERT_TRUE(floor.mesh);
    // The same flat mesh, turned a quarter about x, stands upright at z = 3. It has no thickness,
    // so the expected stop below subtracts only radius and skin width.
    auto& wall = Object("Cliff", {0, 0, 3}, {-90, 0, 0}).AddComponent<eng::MeshCollider>();
    wall.mesh = floor.mesh;
    auto& cc = Character("Hero", {0, 0.2f, 0});
    Settle(cc);
    EXPECT_NEAR(cc.transform().position().y, cc.skinWidth, 0.01f);
    // Asks for 2 m on x and 4 m on z; only the z part may be cut short by the wall.
    for (int i = 0; i < 40; ++i) cc.Move({0.05f, -0.1f, 0.1f});
    Vec3 p = cc.transform().position();
    EXPECT_NEAR(p.y, cc.skinWidth, 0.01f);
    EXPECT_NEAR(p.z, 3 - cc.radius - cc.skinWidth, 0.01f);
    EXPECT_NEAR(p.x, 2, 0.02f);
    EXPECT_TRUE(cc.isGrounded);
}

TEST_F(CharacterControllerTest, FallsUnderGravityOntoTheGround) {
    Floor();
    auto& cc = Character("Hero", {0, 5, 0});
    auto& w = cc.gameObject().AddComponent<Walker>();
    // The walker's velocity stays zero, so the whole motion comes from the gravity in SimpleMove.
    w.way = Walker::Way::Simple;
    Seconds(0.5f);
    float fallen = 5 - cc.transform().position().y;
    // Half of g times t squared gives about 1.23 m after half a second; the tolerance allows for
    // motion made in discrete steps.
    EXPECT_NEAR(fallen, 0.5f * 9.81f * 0.25f, 0.15f);
    EXPECT_FALSE(cc.isGrounded);
    Seconds(1.5f);
    EXPECT_TRUE(cc.isGrounded);
    EXPECT_NEAR(cc.transform().position().y, cc.skinWidth, 0.01f);
    // A 5 m fall takes about one second and reaches nearly 10 m/s, so this checks that the speed
    // does not remain once the character has landed.
    EXPECT_NEAR(cc.velocity.y, 0, 0.5f);
}

TEST_F(CharacterControllerTest, DoesNotTunnelThroughAThinWallAtHighSpeed) {
    Floor();
    Box("Wall", {0, 1, 5}, {20, 2, 0.05f});
    auto& cc = Character("Hero", {0, 0.2f, 0});
    Settle(cc);
    // The target lies far beyond a wall only 5 cm thick, so testing the end position alone would
    // miss it.
    cc.Move({0, 0, 50});  // one 50 m move
    EXPECT_NEAR(cc.transform().position().z, 5 - 0.025f - cc.radius - cc.skinWidth, 0.01f);
    // Pushes again from contact, now at an angle. The 5 m asked along x stay within the wall's 10
    // m half width, so the character cannot simply go round its end.
    for (int i = 0; i < 10; ++i) cc.Move({0.5f, 0, 30});
    EXPECT_LT(cc.transform().position().z, 5 - 0.025f - cc.radius);
}

TEST_F(CharacterControllerTest, CharactersBlockEachOther) {
    Floor();
    auto& a = Character("A", {0, 0, 0});
    auto& b = Character("B", {0, 0, 3});
    Settle(a);
    Settle(b);
    for (int i = 0; i < 30; ++i) a.Move({0, -0.05f, 0.1f});
    float gap = b.transform().position().z - a.transform().position().z;
    // The gap is both radii plus the skin width of the moving character only. The 3 m asked for
    // would otherwise put A right where B stands.
    EXPECT_NEAR(gap, a.radius + b.radius + a.skinWidth, 0.01f);
    EXPECT_NEAR(b.transform().position().z, 3, 1e-5f);
}

TEST_F(CharacterControllerTest, IgnoredPairsAndLayersLetACharacterPassThrough) {
    Floor();
    auto& ghostWall = Box("GhostWall", {0, 1, 2}, {20, 2, 0.2f});
    auto& layerWall = Box("LayerWall", {0, 1, 4}, {20, 2, 0.2f});
    Box("Wall", {0, 1, 6}, {20, 2, 0.2f});
    auto& cc = Character("Hero", {0, 0.2f, 0});
    // Each of the first two walls is let through in a different way: this one by its pair, the
    // next by its layer. The third has neither exception and must still stop the character, which
    // shows that the filters do not reach too far.
    physics().IgnoreCollision(cc, ghostWall);
    layerWall.gameObject().layer = 9;
    cc.gameObject().layer = 8;
    physics().IgnoreLayerCollision(8, 9);
    Settle(cc);
    for (int i = 0; i < 80; ++i) cc.Move({0, -0.05f, 0.1f});
    EXPECT_NEAR(cc.transform().position().z, 5.9f - cc.radius - cc.skinWidth, 0.01f);
}

TEST_F(CharacterControllerTest, AnOverlappingCharacterIsPushedOut) {
    Floor();
    Box("Crate", {0, 0.5f, 0.6f}, {1, 1, 1});  // spawned half inside it
    auto& cc = Character("Hero", {0, 0.01f, 0});
    // The move has no horizontal part, so a change in z can only come from resolving the overlap.
    // The crate's near face is at z = 0.1, which puts the centre at -0.4 or further back.
    cc.Move({0, -0.1f, 0});
    EXPECT_LE(cc.transform().position().z, 0.6f - 0.5f - cc.radius + 1e-3f);
}

TEST_F(CharacterControllerTest, TouchingAnObjectSendsItOneCollisionEnterPerTouch) {
    Floor();
    auto& wall = Box("Wall", {0, 1, 2}, {20, 2, 0.2f});
    Recorder& wallRec = Record(wall);
    auto& cc = Character("Hero", {0, 0, 0});
    Recorder& heroRec = Record(cc);
    auto& w = cc.gameObject().AddComponent<Walker>();
    w.velocity = {0, 0, 3};
    // At 3 m/s the wall is reached in about half a second, leaving about a second of pressing. The
    // hero hears a hit again and again during that time, the wall a single collision.
    Seconds(1.5f);  // reaches the wall and keeps pressing
    EXPECT_EQ(wallRec.Count("collision", "Hero"), 1);
    EXPECT_GT(heroRec.Count("hit", "Wall"), 10);
    EXPECT_EQ(heroRec.Count("collision"), 0);
    // Walk away and back: a second touch.
    w.velocity = {0, 0, -3};
    // Half a second moves the hero about 1.5 m off, enough to end the touch, and the following
    // second brings it back.
    Seconds(0.5f);
    w.velocity = {0, 0, 3};
    Seconds(1.0f);
    EXPECT_EQ(wallRec.Count("collision", "Hero"), 2);
    const auto& c = wallRec.log.back();
    // The sign is opposite to that of the hit normal a character hears, which points from the wall
    // toward it.
    EXPECT_NEAR(c.normal.z, 1, 1e-3f);  // from the hero toward the wall
}

TEST_F(CharacterControllerTest, AJumpHitsTheCeilingAndReportsAbove) {
    Floor();
    Box("Ceiling", {0, 3, 0}, {10, 0.2f, 10});  // underside at 2.9
    auto& cc = Character("Hero", {0, 0.2f, 0});
    Settle(cc);
    CollisionFlags f = cc.Move({0, 2, 0});
    EXPECT_TRUE(Has(f, CollisionFlags::Above));
    // The capsule's centre is half its height above the feet, so position plus height is the top
    // of the head.
    EXPECT_NEAR(cc.transform().position().y + cc.height, 2.9f - cc.skinWidth, 0.01f);
    EXPECT_FALSE(cc.isGrounded);
}

TEST_F(CharacterControllerTest, ADisabledControllerDoesNotMove) {
    Floor();
    auto& cc = Character("Hero", {0, 0, 0});
    cc.SetEnabled(false);
    EXPECT_EQ(cc.Move({1, 0, 0}), CollisionFlags::None);
    // Compared exactly, since a disabled controller must not change the position at all.
    EXPECT_EQ(cc.transform().position(), Vec3(0, 0, 0));
}

// A crowd walking among boxes and flying triggers, its moves made `way`, the queued
// ones planned on `threads` threads: every position after 240 frames, every hit every
// character heard, in order, and the world's hash.
struct CrowdRun {
    // Three floats per character, in creation order.
    std::vector<float> positions;
    std::vector<std::string> heard;
    uint64_t hash = 0;  // of the whole world
};

CrowdRun RunCrowd(Walker::Way way = Walker::Way::Move, int threads = 1) {
    auto world = test::MakeWorld(7);
    world->registry().Add<Walker>("TestWalker");
    world->registry().Add<Flyer>("TestFlyer");
    world->registry().Add<Recorder>("TestRecorder");
    world->Get<eng::PhysicsWorld>().SetThreads(threads);
    auto box = [&](Vec3 p, Vec3 s) {
        auto& o = world->CreateObject("Box");
        o.transform().SetPosition(p);
        o.AddComponent<eng::BoxCollider>().size = s;
    };
    box({0, -0.5f, 0}, {60, 1, 60});
    // Six boxes in a row at z = 3, from x = -10 to 10, standing among the characters' starting
    // grid.
    for (int i = 0; i < 6; ++i) box({float(i * 4 - 10), 1, 3}, {2, 2, 0.5f});
    std::vector<eng::CharacterController*> ccs;
    std::vector<Recorder*> recorders;
    for (int i = 0; i < 96; ++i) {  // a few chunks of queued moves
        auto& o = world->CreateObject("C" + std::to_string(i));
        o.transform().SetPosition({float(i % 12) * 2 - 11, 0.1f, float(i / 12) * 2 - 8});
        auto& cc = o.AddComponent<eng::CharacterController>();
        cc.center = {0, 1, 0};
        auto& w = o.AddComponent<Walker>();
        // Velocities depend only on the index, so every run starts from the same scene while the
        // characters head in different directions and meet.
        w.velocity = {std::sin(float(i)) * 4, 0, std::cos(float(i) * 0.7f) * 5};
        w.way = way;
        ccs.push_back(&cc);
        recorders.push_back(&o.AddComponent<Recorder>());
    }
    for (int i = 0; i < 8; ++i) {
        auto& o = world->CreateObject("T" + std::to_string(i));
        o.transform().SetPosition({float(i) * 2 - 8, 1, -10});
        auto& s = o.AddComponent<eng::SphereCollider>();
        s.isTrigger = true;
        o.AddComponent<Flyer>().velocity = {0, 0, 8};
    }
    for (int f = 0; f < 240; ++f) world->Step(1.0f / 60);
    CrowdRun run;
    run.hash = eng::HashWorld(*world);
    for (auto* cc : ccs) {
        Vec3 p = cc->transform().position();
        run.positions.insert(run.positions.end(), {p.x, p.y, p.z});
    }
    // Grouped by character, then in the order heard, so a change in callback order makes the lists
    // differ.
    for (size_t i = 0; i < recorders.size(); ++i)
        for (const auto& e : recorders[i]->log)
            run.heard.push_back(std::to_string(i) + " " + e.what + " " + e.other + " " + std::to_string(e.point.x) +
                                " " + std::to_string(e.point.z));
    return run;
}

void ExpectSame(const CrowdRun& a, const CrowdRun& b) {
    // Checked first because memcmp below reads as many bytes from b as a holds.
    ASSERT_EQ(a.positions.size(), b.positions.size());
    // Compares bits, not values: 0 and -0 would be equal as floats but are a difference here.
    EXPECT_EQ(std::memcmp(a.positions.data(), b.positions.data(), a.positions.size() * sizeof(float)), 0);
    EXPECT_EQ(a.heard, b.heard);
    EXPECT_EQ(a.hash, b.hash);
}

TEST(CharacterControllerDeterminism, TheSameSceneSteppedTwiceGivesBitIdenticalPositions) {
    ExpectSame(RunCrowd(), RunCrowd());
}

TEST(CharacterControllerDeterminism, QueuedMovesComeOutBitIdenticalOnAnyNumberOfThreads) {
    const CrowdRun one = RunCrowd(Walker::Way::Queued, 1);
    // Two runs in which hardly anything touched would match too easily.
    EXPECT_GT(one.heard.size(), 100u) << "the crowd runs into things";
    ExpectSame(RunCrowd(Walker::Way::Queued, 4), one);
}

}  // namespace
}  // namespace phys_test
