#pragma once
// Narrow-phase geometry of the physics area: convex "cores" and the distance,
// overlap, sweep and ray tests the character mover, trigger volumes and queries use.
//
// A core is a point, segment, triangle or box; a sphere is a point with a radius,
// a capsule a segment with a radius. A core may also be swept by a translation: it
// then stands for all the space it covers while it moves (a projectile's path).
// All values are world space, metres.
#include <cstdint>

#include "engine/core/math.h"

namespace eng::geo {

struct Core {
    enum class Kind : uint8_t { Point, Segment, Triangle, Box };
    Kind kind = Kind::Point;
    Vec3 p[3]{};     // Point: p[0]; Segment: p[0], p[1]; Triangle: p[0..2]; Box: centre in p[0]
    Vec3 axis[3]{};  // Box: its local axes, each scaled by the half extent
    Vec3 sweep{0, 0, 0};
    float radius = 0;  // grows the core into a sphere, capsule or rounded shape

    static Core Point(Vec3 c, float r);
    static Core Segment(Vec3 a, Vec3 b, float r);
    static Core Triangle(Vec3 a, Vec3 b, Vec3 c);
    static Core Box(Vec3 centre, Quat rotation, Vec3 halfExtents);

    // The farthest point of the core (without radius) along d.
    Vec3 Support(Vec3 d) const;
    Vec3 Centre() const;
    void Translate(Vec3 d);
    void Bounds(Vec3& lo, Vec3& hi) const;  // radius and sweep included
    friend bool operator==(const Core&, const Core&) = default;
};

// Closest points of two cores (radii not subtracted). `distance` is 0 when the cores
// themselves intersect; the points are then meaningless.
struct Closest {
    float distance = 0;
    Vec3 onA{0, 0, 0}, onB{0, 0, 0};
};
Closest ClosestPoints(const Core& a, const Core& b);

// True when the shapes (radii included) touch or overlap.
bool Overlap(const Core& a, const Core& b);

// True when point p lies inside the shape or on its surface (radius included).
bool Contains(const Core& c, Vec3 p);

// First time t in [0, maxDistance] at which `mover`, translated by t along the unit
// direction `dir`, comes within `gap` of `obstacle` (radii included). Contact with an
// obstacle that the mover already touches counts only when the motion goes into it.
// normal points from the obstacle to the mover; point lies on the obstacle.
struct SweepHit {
    float t = 0;
    Vec3 normal{0, 1, 0};
    Vec3 point{0, 0, 0};
};
bool Sweep(const Core& mover, Vec3 dir, float maxDistance, const Core& obstacle, float gap, SweepHit& hit);

// How far and along which unit normal `mover` must move to stop overlapping `obstacle`
// (radii included). False when they do not overlap.
bool Penetration(const Core& mover, const Core& obstacle, float& depth, Vec3& normal);

// A ray from origin along the unit direction dir, up to maxDistance. The normal faces
// the ray's origin; a ray that starts inside a solid shape is reported by Contains, not here.
struct RayHit {
    float t = 0;
    Vec3 normal{0, 1, 0};
};
bool Raycast(const Core& c, Vec3 origin, Vec3 dir, float maxDistance, RayHit& hit);

// Closest points between segments p1-q1 and p2-q2, as parameters s and t in [0, 1].
float SegmentSegmentSq(Vec3 p1, Vec3 q1, Vec3 p2, Vec3 q2, float& s, float& t, Vec3& c1, Vec3& c2);
Vec3 ClosestOnSegment(Vec3 p, Vec3 a, Vec3 b);

}  // namespace eng::geo
