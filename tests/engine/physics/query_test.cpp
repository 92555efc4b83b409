/*
 * Checks what physics queries report: which collider a ray, a line or a sphere finds, how far
 * away, and under which layer and trigger filters. The tests place shapes through the fixture's
 * helpers and query them straight away; frames are run only in the test about colliders moved by
 * code. The expected numbers come from the geometry, usually a centre minus half a size, so moving
 * or resizing a shape means working them out again. RayShapeTest runs one body over a table of
 * shapes, and Names turns overlap results into something comparable.
 */
#include <gtest/gtest.h>

#include "engine/render/mesh.h"
#include "tests/engine/physics/physics_fixture.h"

namespace phys_test {
namespace {

class QueryTest : public PhysicsTest {};

// Keeps the order and any repeats, so comparing the result with a list of names checks the order
// of the colliders as well as which were found. The pointers must be non-null and their objects
// still alive.
std::vector<std::string> Names(const std::vector<eng::Collider*>& cs) {
    std::vector<std::string> out;
    out.reserve(cs.size());
    for (auto* c : cs) out.push_back(c->gameObject().name);
    return out;
}

TEST_F(QueryTest, RaycastReturnsTheNearestHitWithPointNormalAndDistance) {
    // Far is created first, so a query that settled for the first collider created would fail.
    Box("Far", {0, 0, 10}, {2, 2, 2});
    Box("Near", {0, 0, 5}, {2, 2, 2});
    eng::RaycastHit hit;
    // The direction has length 2, yet the distance is in world units: Near's front face is at 5 -
    // 2 / 2 = 4, not at 2 direction lengths.
    ASSERT_TRUE(physics().Raycast({0, 0, 0}, {0, 0, 2}, hit));
    EXPECT_EQ(hit.gameObject()->name, "Near");
    EXPECT_NEAR(hit.distance, 4, 1e-4f);
    EXPECT_NEAR(hit.point.z, 4, 1e-4f);
    EXPECT_NEAR(hit.normal.z, -1, 1e-5f);
    // Three misses: a limit of 3.9 ends before the face at 4, nothing lies toward -z, and a zero
    // direction simply finds nothing.
    EXPECT_FALSE(physics().Raycast({0, 0, 0}, {0, 0, 1}, hit, 3.9f));
    EXPECT_FALSE(physics().Raycast({0, 0, 0}, {0, 0, -1}, hit));
    EXPECT_FALSE(physics().Raycast({0, 0, 0}, {0, 0, 0}, hit));
}

struct ShapeCase {
    const char* name;
    float x;  // of the ray's origin
    float expectedDistance;
    // Must have unit length, because the test expects its dot product with the hit's normal to be
    // 1.
    Vec3 expectedNormal;
};

class RayShapeTest : public QueryTest, public ::testing::WithParamInterface<ShapeCase> {};

// A ray along +z from the origin against one shape of each kind, each placed at z = 5.
TEST_P(RayShapeTest, RaysHitEveryKindOfShapeWhereItsSurfaceIs) {
    // The chain below has no final else: a name it doesn't know leaves the scene empty, and the
    // Raycast assertion then fails and prints that name.
    const ShapeCase c = GetParam();
    std::string kind = c.name;
    if (kind == "box") {
        Box("Target", {0, 0, 5}, {1, 1, 1});
    } else if (kind == "rotated box") {
        Box("Target", {0, 0, 5}, {1, 1, 1}, {0, 45, 0});
    } else if (kind == "sphere") {
        Sphere("Target", {0, 0, 5}, 0.5f);
    } else if (kind == "capsule") {
        auto& k = Object("Target", {0, 0, 5}, {0, 0, 90}).AddComponent<eng::CapsuleCollider>();
        k.height = 3;  // lying along x
    } else if (kind == "character") {
        // A character's position is at its feet, so y = -1 brings the middle of the capsule up to
        // the ray at y = 0.
        Character("Target", {0, -1, 5});
    } else if (kind == "mesh") {
        // Turning by -90 degrees about x points the plane's upper face toward -z, against the ray.
        // Having no thickness, it is hit at exactly 5.
        auto& m = Object("Target", {0, 0, 5}, {-90, 0, 0}).AddComponent<eng::MeshCollider>();
        m.mesh = world().assets().TryGet<eng::Mesh>("Plane");
        ASSERT_TRUE(m.mesh);
    }
    eng::RaycastHit hit;
    ASSERT_TRUE(physics().Raycast({c.x, 0, 0}, {0, 0, 1}, hit)) << kind;
    EXPECT_EQ(hit.gameObject()->name, "Target");
    EXPECT_NEAR(hit.distance, c.expectedDistance, 1e-3f) << kind;
    EXPECT_NEAR(glm::dot(hit.normal, c.expectedNormal), 1, 1e-3f) << kind;
}

// For the rotated box, half the diagonal is 0.5 * 1.41421 = 0.70711, which puts the edge at z =
// 4.29289; at x = 0.1 the 45-degree face lies 0.1 further back, at 4.39289. The ray is shifted off
// x = 0 because two faces with different normals meet at the edge.
INSTANTIATE_TEST_SUITE_P(
    Shapes, RayShapeTest,
    ::testing::Values(ShapeCase{"box", 0, 4.5f, {0, 0, -1}},
                      // its front edge at z = 5 - 0.7071, the face right of it
                      ShapeCase{"rotated box", 0.1f, 5 - 0.70711f + 0.1f, glm::normalize(Vec3(1, 0, -1))},
                      ShapeCase{"sphere", 0, 4.5f, {0, 0, -1}}, ShapeCase{"capsule", 0, 4.5f, {0, 0, -1}},
                      ShapeCase{"character", 0, 4.5f, {0, 0, -1}}, ShapeCase{"mesh", 0, 5, {0, 0, -1}}),
    [](const auto& tp) {
        // GoogleTest doesn't accept spaces in test names, so "rotated box" becomes "rotated_box".
        std::string n = tp.param.name;
        for (char& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

TEST_F(QueryTest, RaysHitTriggersUnlessAskedNotToAndSkipIgnoreRaycastUnlessNamed) {
    // The three objects stand in one line at z = 3, 6 and 9, so the one that is hit shows which
    // nearer ones were filtered out.
    Sphere("Zone", {0, 0, 3}, 0.5f, true);
    auto& hidden = Sphere("Hidden", {0, 0, 6}, 0.5f);
    hidden.gameObject().layer = 2;
    Box("Wall", {0, 0, 9}, {2, 2, 0.2f});
    eng::RaycastHit hit;
    ASSERT_TRUE(physics().Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject()->name, "Zone");
    ASSERT_TRUE(physics().Raycast({0, 0, 0}, {0, 0, 1}, hit, eng::kInfiniteDistance, eng::kDefaultRaycastLayers,
                                  eng::QueryTriggers::Ignore));
    EXPECT_EQ(hit.gameObject()->name, "Wall");
    // The given mask replaces the default one: only layer 2 is left, so Zone is passed over
    // although triggers count again.
    ASSERT_TRUE(physics().Raycast({0, 0, 0}, {0, 0, 1}, hit, eng::kInfiniteDistance, eng::LayerMask{1u << 2}));
    EXPECT_EQ(hit.gameObject()->name, "Hidden");
    EXPECT_FALSE(physics().Raycast({0, 0, 0}, {0, 0, 1}, hit, eng::kInfiniteDistance, eng::LayerMask{1u << 9}));
}

// Raycast isn't told who is asking; the rays that must miss the hero differ from the last one only
// in where they start.
TEST_F(QueryTest, ACharactersOwnCapsuleNeverBlocksItsProbes) {
    Floor();
    auto& hero = Character("Hero", {0, 0, 0});
    Box("Wall", {0, 1, 3}, {4, 2, 0.2f});
    eng::RaycastHit hit;
    // From the hero's position (its feet) and from its middle, forward and down.
    ASSERT_TRUE(physics().Raycast(hero.transform().position(), {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject()->name, "Wall");
    ASSERT_TRUE(physics().Raycast({0, 1, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject()->name, "Wall");
    ASSERT_TRUE(physics().Raycast({0, 1, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.gameObject()->name, "Floor");
    // From outside it, the capsule is hit.
    ASSERT_TRUE(physics().Raycast({0, 1, -5}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject()->name, "Hero");
}

TEST_F(QueryTest, LinecastStopsAtItsEnd) {
    Box("Wall", {0, 0, 5}, {2, 2, 0.2f});
    eng::RaycastHit hit;
    // The wall's front face is at 5 - 0.1 = 4.9: a line ending at 4.8 falls short, one ending at 5
    // reaches it.
    EXPECT_FALSE(physics().Linecast({0, 0, 0}, {0, 0, 4.8f}, hit));
    ASSERT_TRUE(physics().Linecast({0, 0, 0}, {0, 0, 5}, hit));
    EXPECT_NEAR(hit.distance, 4.9f, 1e-4f);
}

TEST_F(QueryTest, OverlapSphereListsCollidersInCreationOrder) {
    // Measured to the nearest surface, First is 1.5 from the centre, Second 1, Zone 1 and Third
    // 1.5, all within the radius of 2; TooFar is 4.5 away.
    Sphere("First", {2, 0, 0}, 0.5f);
    Box("Second", {-1.5f, 0, 0}, {1, 1, 1});
    Sphere("Zone", {0, 0, 1.5f}, 0.5f, true);
    Sphere("TooFar", {5, 0, 0}, 0.5f);
    Character("Third", {0, -1, -2});
    Sphere("Around", {0, 0, 0}, 10);  // contains the centre: found too
    std::vector<eng::Collider*> found;
    EXPECT_EQ(physics().OverlapSphere({0, 0, 0}, 2, found), 5u);
    EXPECT_EQ(Names(found), (std::vector<std::string>{"First", "Second", "Zone", "Third", "Around"}));
    // The same vector is passed again and must hold just the new results, so the query replaces
    // its contents instead of appending.
    physics().OverlapSphere({0, 0, 0}, 2, found, eng::kDefaultRaycastLayers, eng::QueryTriggers::Ignore);
    EXPECT_EQ(Names(found), (std::vector<std::string>{"First", "Second", "Third", "Around"}));
}

TEST_F(QueryTest, LayerMasksChooseWhatQueriesSeeAmongStillMovingAndTriggerColliders) {
    auto& wall = Box("Wall", {0, 0, 0}, {1, 1, 1});
    wall.gameObject().layer = 8;
    auto& walker = Character("Walker", {1, -1, 0});
    walker.gameObject().layer = 9;
    auto& zone = Sphere("Zone", {-1, 0, 0}, 0.5f, true);
    zone.gameObject().layer = 10;
    std::vector<eng::Collider*> found;
    struct Case {
        uint32_t mask;
        std::vector<std::string> names;
    };
    for (const Case& c : {Case{1u << 8, {"Wall"}}, Case{1u << 9, {"Walker"}}, Case{1u << 10, {"Zone"}},
                          Case{(1u << 8) | (1u << 10), {"Wall", "Zone"}}, Case{1u << 3, {}}}) {
        // The last case expects an empty list, so names left by the case before it must be cleared
        // even when nothing is found.
        physics().OverlapSphere({0, 0, 0}, 2, found, eng::LayerMask{c.mask});
        EXPECT_EQ(Names(found), c.names) << "mask " << c.mask;
    }
    // A ray across a hundred metres meets the character at its far end, unless masked out.
    walker.transform().SetPosition({0, -1, 100});
    eng::RaycastHit hit;
    // The capsule's near side is at 100 - 0.5 = 99.5, which is 97.5 from the start at z = 2.
    ASSERT_TRUE(physics().Raycast({0, 0, 2}, {0, 0, 1}, hit, eng::kInfiniteDistance, eng::LayerMask{1u << 9}));
    EXPECT_EQ(hit.gameObject()->name, "Walker");
    EXPECT_NEAR(hit.distance, 97.5f, 1e-3f);
    // Wall is on layer 8 but lies behind the start of the ray, so nothing is left to hit.
    EXPECT_FALSE(physics().Raycast({0, 0, 2}, {0, 0, 1}, hit, eng::kInfiniteDistance, eng::LayerMask{1u << 8}));
}

TEST_F(QueryTest, QueriesSeeCollidersMovedByCode) {
    auto& box = Box("Door", {0, 0, 5}, {2, 2, 0.2f});
    Frames(120);  // at rest for two seconds
    box.transform().SetPosition({0, 0, 2});
    Frames(2);  // after a long rest, seen from the next physics step
    eng::RaycastHit hit;
    ASSERT_TRUE(physics().Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 1.9f, 1e-4f);
    box.transform().SetPosition({0, 0, 3});  // it moved recently: seen at once
    // No frame runs between the move and this ray, so the query itself has to pick up the new
    // position.
    ASSERT_TRUE(physics().Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 2.9f, 1e-4f);
    // A child moved with its parent.
    auto& parent = Object("Cart", {10, 0, 0});
    // Created at its world position and then attached, the crate keeps an offset of (0, 0, 4) from
    // the cart. Moving only the cart must carry the collider along, in front of the door at z = 3.
    auto& child = Box("Crate", {10, 0, 4}, {1, 1, 1});
    child.transform().SetParent(&parent.transform());
    Frames(2);
    parent.transform().SetPosition({0, 0, -3});  // the crate is now at (0, 0, 1)
    ASSERT_TRUE(physics().Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject()->name, "Crate");
    EXPECT_NEAR(hit.distance, 0.5f, 1e-4f);
}

TEST_F(QueryTest, CollidersLoadedFromDataHaveTheirCentreAndSize) {
    // The object's scale applies to the centres as well as the sizes: the sphere's -2 becomes -4,
    // hence z = 10 - 4 = 6.
    Spawn(R"({ "name": "Stall", "transform": { "position": [0, 0, 10], "scale": [2, 2, 2] },
               "components": [
                 { "type": "BoxCollider", "fields": { "center": [0, 0.5, 0], "size": [1, 1, 1] } },
                 { "type": "SphereCollider", "fields": { "isTrigger": true, "center": [0, 0, -2], "radius": 0.5 } } ] })");
    eng::RaycastHit hit;
    // The box spans z 9..11 and y 0..2; the trigger sphere (radius 1) sits at z = 6.
    ASSERT_TRUE(physics().Raycast({0, 1.5f, 0}, {0, 0, 1}, hit));
    // At y = 1.5 the ray passes above the sphere, whose top is at y = 1, and reaches the box.
    EXPECT_NEAR(hit.distance, 9, 1e-4f);
    // Both colliders belong to one object, so its name couldn't tell them apart; the trigger flag
    // does.
    EXPECT_TRUE(hit.collider->isTrigger == false);
    ASSERT_TRUE(physics().Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 5, 1e-4f);
    EXPECT_TRUE(hit.collider->isTrigger);
}

TEST_F(QueryTest, ScaledCollidersAreThatSize) {
    auto& box = Box("Big", {0, 0, 10}, {1, 1, 1});
    box.transform().SetLocalScale({4, 4, 4});
    auto& ball = Sphere("Ball", {0, 5, 0}, 0.5f);
    // Only y is stretched: the radius that way is 0.5 * 3 = 1.5, so the ray going up meets the
    // ball at 5 - 1.5 = 3.5.
    ball.transform().SetLocalScale({1, 3, 1});
    eng::RaycastHit hit;
    ASSERT_TRUE(physics().Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 8, 1e-4f);
    ASSERT_TRUE(physics().Raycast({0, 0, 0}, {0, 1, 0}, hit));
    EXPECT_NEAR(hit.distance, 3.5f, 1e-4f);
    eng::Bounds b = box.bounds();
    EXPECT_NEAR(b.size().x, 4, 1e-4f);
}

}  // namespace
}  // namespace phys_test
