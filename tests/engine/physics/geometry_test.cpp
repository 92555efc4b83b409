/*
 * Checks the shape queries on cores, which are points, segments, triangles and boxes, some of them
 * with a radius around them. Distances, overlaps, sweeps, penetration and ray hits are compared
 * with results worked out by hand. One test instead sends random shapes through two different
 * routes that must agree. Queries that return a bool hand their details back through reference
 * arguments, which the tests read only after a success.
 */
#include "engine/physics/geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace eng::geo {
namespace {

// Core::Box takes half extents, so this cube is 2 m wide: two of them 5 m apart leave a distance
// of 3.
Core UnitBox(Vec3 c, Quat r = kIdentity) {
    return Core::Box(c, r, {1, 1, 1});
}

struct DistanceCase {
    const char* what;
    Core a, b;
    float distance;
};

TEST(Geometry, ClosestPointsGiveTheDistanceBetweenShapes) {
    // A cube turned 45 degrees about z reaches sqrt(2) along x instead of 1, so the gap is 5 - 1 -
    // sqrt(2).
    const float s2 = std::sqrt(2.0f);
    DistanceCase cases[] = {
        {"boxes apart on x", UnitBox({0, 0, 0}), UnitBox({5, 0, 0}), 3},
        {"box turned 45 degrees", UnitBox({0, 0, 0}), UnitBox({5, 0, 0}, AngleAxis(45, {0, 0, 1})), 4 - s2},
        {"boxes overlapping", UnitBox({0, 0, 0}), UnitBox({1.5f, 0.5f, 0}), 0},
        {"segment above a triangle", Core::Segment({0.2f, 2, 0.2f}, {0.2f, 3, 0.2f}, 0),
         Core::Triangle({0, 0, 0}, {1, 0, 0}, {0, 0, 1}), 2},
        {"segment beside a triangle edge", Core::Segment({2, -1, 0}, {2, 1, 0}, 0),
         Core::Triangle({0, 0, -1}, {1, 0, 0}, {0, 0, 1}), 1},
        {"segment through a box", Core::Segment({-3, 0, 0}, {3, 0, 0}, 0), UnitBox({0, 0, 0}), 0},
        {"triangle over a box", Core::Triangle({-5, 3, -5}, {5, 3, -5}, {0, 3, 5}), UnitBox({0, 0, 0}), 2},
        {"point off a box corner", Core::Point({2, 2, 2}, 0), UnitBox({0, 0, 0}), std::sqrt(3.0f)},
        {"crossed segments", Core::Segment({-1, 0, 0}, {1, 0, 0}, 0), Core::Segment({0, 1, -1}, {0, 1, 1}, 0), 1},
    };
    for (const auto& c : cases) {
        Closest r = ClosestPoints(c.a, c.b);
        EXPECT_NEAR(r.distance, c.distance, 1e-4f) << c.what;
        // Overlapping shapes have no single pair of nearest points, so the points are checked only
        // when there is a gap.
        if (c.distance > 0) {
            EXPECT_NEAR(glm::length(r.onA - r.onB), c.distance, 1e-4f) << c.what;
        }
    }
}

// The general (GJK) path against the closed forms, on shapes given to it in a form
// the closed forms do not take.
TEST(Geometry, TheGeneralDistanceAgreesWithClosedFormsOnRandomShapes) {
    // A fixed seed repeats the same shapes on each run, so a reported case number can be found
    // again.
    std::mt19937 rng(12345);
    std::uniform_real_distribution<float> u(-3, 3);
    auto vec = [&] { return Vec3(u(rng), u(rng), u(rng)); };
    for (int i = 0; i < 2000; ++i) {
        Vec3 p = vec();
        Quat r = glm::normalize(Quat(u(rng), u(rng), u(rng), u(rng)));
        // Half extents run from 0.05 to 1.55 and the centre stays near the origin, so the box is
        // never flat and points fall both inside and outside it.
        Core box = Core::Box(vec() * 0.3f, r, glm::abs(vec()) * 0.5f + Vec3(0.05f));
        // A segment of length zero is a point, but takes the general path.
        float general = ClosestPoints(Core::Segment(p, p, 0), box).distance;
        float closed = ClosestPoints(Core::Point(p, 0), box).distance;
        ASSERT_NEAR(general, closed, 2e-3f) << "case " << i;

        // A segment along one of the box's axes takes a closed form; as a flat triangle, GJK.
        Vec3 along = r * Vec3(0, 1, 0);
        Vec3 s0 = p, s1 = p + along * (0.2f + std::fabs(u(rng)));
        // The added 0.2 keeps the segment from shrinking to a point.
        float upright = ClosestPoints(Core::Segment(s0, s1, 0), box).distance;
        float flat = ClosestPoints(Core::Triangle(s0, s1, s1), box).distance;
        ASSERT_NEAR(upright, flat, 2e-3f) << "case " << i;

        Vec3 a = vec(), b = vec(), c = vec(), d = vec();
        // A triangle with two equal corners is a segment.
        float viaTriangle = ClosestPoints(Core::Triangle(a, b, b), Core::Segment(c, d, 0)).distance;
        float s, t;
        Vec3 c1, c2;
        // The function returns the squared distance, hence the root.
        float direct = std::sqrt(SegmentSegmentSq(a, b, c, d, s, t, c1, c2));
        ASSERT_NEAR(viaTriangle, direct, 2e-3f) << "case " << i;
    }
}

TEST(Geometry, ASweptShapeCoversItsWholePath) {
    Core shot = Core::Point({0, 0, 0}, 0.1f);
    Core wall = Core::Box({0, 0, 5}, kIdentity, {2, 2, 0.01f});
    EXPECT_FALSE(Overlap(shot, wall));
    // The ball is clear of the thin wall at both ends of this path, so only the stretch between
    // can overlap it.
    shot.sweep = {0, 0, 10};
    EXPECT_TRUE(Overlap(shot, wall));
    // This path runs parallel to the wall, nearly 5 m from it.
    shot.sweep = {10, 0, 0};
    EXPECT_FALSE(Overlap(shot, wall));
}

TEST(Geometry, SweepsStopAtTheGapAndIgnoreWhatTheyMoveAwayFrom) {
    Core capsule = Core::Segment({0, 0.5f, 0}, {0, 1.5f, 0}, 0.5f);
    Core wall = Core::Box({0, 1, 3}, kIdentity, {5, 2, 0.1f});
    SweepHit h;
    ASSERT_TRUE(Sweep(capsule, {0, 0, 1}, 10, wall, 0.05f, h));
    // From the distance of 3 come off the wall's half thickness, the capsule's radius and the gap,
    // leaving 2.35. The reported point lies on the wall itself, not at the gap.
    EXPECT_NEAR(h.t, 3 - 0.1f - 0.5f - 0.05f, 2e-4f);
    EXPECT_NEAR(h.normal.z, -1, 1e-4f);
    EXPECT_NEAR(h.point.z, 2.9f, 1e-4f);
    EXPECT_FALSE(Sweep(capsule, {0, 0, 1}, 1, wall, 0.05f, h));    // too short
    EXPECT_FALSE(Sweep(capsule, {0, 0, -1}, 10, wall, 0.05f, h));  // away
    // Resting within the gap: moving along the surface is free, moving into it is not.
    capsule.Translate({0, 0, 2.36f});
    // The shift of 2.36 is 0.01 past that stop, so the capsule is 0.04 from the wall, already
    // inside the 0.05 gap.
    EXPECT_FALSE(Sweep(capsule, {1, 0, 0}, 10, wall, 0.05f, h));
    ASSERT_TRUE(Sweep(capsule, {0, 0, 1}, 10, wall, 0.05f, h));
    // The distance is held at zero and does not go negative to restore the gap.
    EXPECT_NEAR(h.t, 0, 1e-6f);
}

TEST(Geometry, PenetrationPushesOutTheShortWay) {
    Core floor = Core::Box({0, -0.5f, 0}, kIdentity, {10, 0.5f, 10});
    float depth;
    Vec3 n;
    ASSERT_TRUE(Penetration(Core::Segment({0, 0.4f, 0}, {0, 1.4f, 0}, 0.5f), floor, depth, n));
    // The capsule's lowest point is 0.4 - 0.5 = -0.1, and the floor's top is at 0.
    EXPECT_NEAR(depth, 0.1f, 1e-4f);
    EXPECT_NEAR(n.y, 1, 1e-4f);
    // The capsule's core itself inside a wall: out through the nearer face.
    Core wall = Core::Box({0, 1, 0}, kIdentity, {0.3f, 2, 3});
    ASSERT_TRUE(Penetration(Core::Segment({0.1f, 0.5f, 0}, {0.1f, 1.5f, 0}, 0.5f), wall, depth, n));
    // The core is 0.2 from the face at x = 0.3 and needs its radius of 0.5 on top. Leaving by the
    // opposite face would take 0.9.
    EXPECT_NEAR(depth, 0.7f, 1e-4f);
    EXPECT_NEAR(n.x, 1, 1e-4f);
    EXPECT_FALSE(Penetration(Core::Point({0, 2, 0}, 0.5f), floor, depth, n));
}

TEST(Geometry, RaysStartingInsideASolidAreLeftToContains) {
    Core ball = Core::Point({0, 0, 0}, 1);
    RayHit h;
    // No hit is reported from inside, so a caller that cares about such starts has to ask Contains
    // as well.
    EXPECT_FALSE(Raycast(ball, {0, 0, 0}, {1, 0, 0}, 10, h));
    EXPECT_TRUE(Contains(ball, {0, 0, 0}));
    EXPECT_TRUE(Contains(ball, {1, 0, 0}));  // on the surface
    EXPECT_FALSE(Contains(ball, {1.01f, 0, 0}));
    ASSERT_TRUE(Raycast(ball, {-5, 0.5f, 0}, {1, 0, 0}, 10, h));
    // At height 0.5 the unit ball's surface is at x = -sqrt(1 - 0.25), so the ray from -5 travels
    // about 4.13.
    EXPECT_NEAR(h.t, 5 - std::sqrt(0.75f), 1e-4f);
}

}  // namespace
}  // namespace eng::geo
