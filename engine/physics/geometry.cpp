/*
 * Answers distance, overlap, penetration, sweep and ray queries on convex shapes, each a core
 * (point, segment, triangle or box) with a radius around it. Compute measures between bare cores,
 * by closed formulas for simple pairs and by GJK for the rest, and the queries then account for
 * the radii. Sweep calls Compute at successive positions along the motion and turns to Penetration
 * when the cores already intersect. Normals from Penetration and Sweep point from the obstacle
 * toward the mover. No state is kept between calls.
 */
#include "engine/physics/geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng::geo {

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
// Cores closer than this count as intersecting (GJK cannot resolve finer).
constexpr float kCoreContact = 1e-5f;

float Dot(Vec3 a, Vec3 b) {
    return glm::dot(a, b);
}
float LenSq(Vec3 a) {
    return glm::dot(a, a);
}

// Box axes are stored scaled by their half lengths, so (0, 3, 0) yields half 3 and unit (0, 1, 0).
// A flat box has a zero axis with no direction; a world axis stands in to avoid dividing by zero.
Vec3 BoxUnit(const Core& c, int i, float& half) {
    half = glm::length(c.axis[i]);
    return half > 0 ? c.axis[i] / half : Vec3(i == 0, i == 1, i == 2);
}

// ---- GJK on the Minkowski difference A - B --------------------------------------------

struct Vertex {
    // The source points a and b are kept beside w so that weights found on the difference also
    // give the closest point on each core.
    Vec3 w, a, b;  // w = a - b
};

// The farthest point of A - B along d is A's farthest along d minus B's farthest the opposite way.
Vertex SupportVertex(const Core& A, const Core& B, Vec3 d) {
    Vertex v;
    v.a = A.Support(d);
    v.b = B.Support(-d);
    v.w = v.a - v.b;
    return v;
}

// Closest point to the origin on triangle abc: which corners span the region holding
// it (bits) and their weights.
void TriangleRegion(Vec3 a, Vec3 b, Vec3 c, int& mask, float w[3]) {
    // Each region test is built from the projections of the origin, seen from each corner, onto ab
    // and ac. Only weights named in mask are written. For a (-1,1,0), b (3,1,0), c (0,5,0): d1 is
    // 4, d3 is -12 and vc is -64, so edge ab wins with v = 4/16 = 0.25 and weights 0.75 and 0.25.
    Vec3 ab = b - a, ac = c - a;
    float d1 = Dot(ab, -a), d2 = Dot(ac, -a);
    if (d1 <= 0 && d2 <= 0) {
        mask = 1, w[0] = 1;
        return;
    }
    float d3 = Dot(ab, -b), d4 = Dot(ac, -b);
    if (d3 >= 0 && d4 <= d3) {
        mask = 2, w[1] = 1;
        return;
    }
    // vc, vb and va are the unnormalised weights of c, b and a; one at or below zero puts the
    // origin's projection on or beyond the edge opposite that corner.
    float vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) {
        float v = d1 / (d1 - d3);
        mask = 3, w[0] = 1 - v, w[1] = v;
        return;
    }
    float d5 = Dot(ab, -c), d6 = Dot(ac, -c);
    if (d6 >= 0 && d5 <= d6) {
        mask = 4, w[2] = 1;
        return;
    }
    float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) {
        float t = d2 / (d2 - d6);
        mask = 5, w[0] = 1 - t, w[2] = t;
        return;
    }
    float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) {
        float t = (d4 - d3) / ((d4 - d3) + (d5 - d6));
        mask = 6, w[1] = 1 - t, w[2] = t;
        return;
    }
    float sum = va + vb + vc;
    if (!(sum > 0)) {  // degenerate triangle: fall back to its best edge
        mask = 3, w[0] = 1, w[1] = 0;
        return;
    }
    float v = vb / sum, t = vc / sum;
    mask = 7, w[0] = 1 - v - t, w[1] = v, w[2] = t;
}

// Replaces the simplex by the smallest sub-simplex holding its point closest to the
// origin, with weights. False when the origin lies inside (a tetrahedron holds it).
bool Reduce(Vertex* s, int& n, float* lambda, Vec3& v) {
    if (n == 1) {
        lambda[0] = 1;
        v = s[0].w;
        return true;
    }
    if (n == 2) {
        Vec3 ab = s[1].w - s[0].w;
        float len = LenSq(ab);
        // Projects the origin onto the segment: from (1,1,0) to (-3,1,0), t is 4/16 = 0.25 and v
        // becomes (0,1,0). A zero-length segment takes t = 1 and keeps the later vertex.
        float t = len > 0 ? -Dot(s[0].w, ab) / len : 1.0f;
        if (t >= 1) {
            s[0] = s[1], n = 1, lambda[0] = 1;
        } else if (t <= 0) {
            n = 1, lambda[0] = 1;
        } else {
            lambda[0] = 1 - t, lambda[1] = t;
        }
        v = lambda[0] * s[0].w + (n == 2 ? lambda[1] * s[1].w : Vec3(0));
        return true;
    }
    if (n == 3) {
        int mask = 0;
        float w[3] = {0, 0, 0};
        TriangleRegion(s[0].w, s[1].w, s[2].w, mask, w);
        Vertex kept[3];
        int m = 0;
        v = Vec3(0);
        // Kept corners are packed to the front, so s[i] and lambda[i] stay matched for the caller.
        for (int i = 0; i < 3; ++i)
            if (mask & (1 << i)) {
                kept[m] = s[i];
                lambda[m] = w[i];
                v += w[i] * s[i].w;
                ++m;
            }
        for (int i = 0; i < m; ++i) s[i] = kept[i];
        n = m;
        return true;
    }
    // Tetrahedron: the closest point lies on a face whose plane separates the origin
    // from the opposite corner; none such means the origin is inside.
    static constexpr int kFaces[4][4] = {{0, 1, 2, 3}, {0, 3, 1, 2}, {0, 2, 3, 1}, {1, 3, 2, 0}};
    float best = kInf;
    Vertex bestS[3];
    float bestL[3] = {0, 0, 0};
    int bestN = 0;
    Vec3 bestV(0);
    for (auto& f : kFaces) {
        // The first three indices name a face and the fourth the opposite corner: {0, 3, 1, 2} is
        // face 0-3-1 against corner 2.
        Vec3 a = s[f[0]].w, b = s[f[1]].w, c = s[f[2]].w, d = s[f[3]].w;
        Vec3 nrm = glm::cross(b - a, c - a);
        // so and sd tell which side of the face plane the origin and the opposite corner are on.
        // Only the sign of their product matters, so the winding of the face does not.
        float so = Dot(-a, nrm), sd = Dot(d - a, nrm);
        float scale = LenSq(nrm);
        // Compares the squared sine of the angle between d - a and the face plane with 1e-12. In
        // so flat a tetrahedron the side signs are unreliable, so the face is measured instead of
        // skipped.
        bool degenerate = sd * sd <= 1e-12f * scale * LenSq(d - a);
        if (!degenerate && so * sd >= 0) continue;  // origin on the inner side of this face
        Vertex tri[3] = {s[f[0]], s[f[1]], s[f[2]]};
        int tn = 3;
        float tl[3];
        Vec3 tv;
        // Recurses one level only: with three vertices Reduce takes the triangle branch, which
        // always returns true.
        Reduce(tri, tn, tl, tv);
        float dist = LenSq(tv);
        if (dist < best) {
            best = dist, bestN = tn, bestV = tv;
            for (int i = 0; i < tn; ++i) bestS[i] = tri[i], bestL[i] = tl[i];
        }
    }
    if (bestN == 0) return false;
    for (int i = 0; i < bestN; ++i) s[i] = bestS[i], lambda[i] = bestL[i];
    n = bestN;
    v = bestV;
    return true;
}

// Distance between the cores (without radii). Stops early, reporting a lower bound,
// once the cores are known to be farther apart than `stopAbove`.
Closest Gjk(const Core& A, const Core& B, float stopAbove) {
    Closest out;
    // Four slots are enough: whenever Reduce returns true it leaves at most three vertices, and
    // each round adds one.
    Vertex s[4];
    float lambda[4] = {1, 0, 0, 0};
    Vec3 d = A.Centre() - B.Centre();
    // Coinciding centres give no direction, and any nonzero one can start the search.
    if (LenSq(d) < 1e-12f) d = Vec3(1, 0, 0);
    s[0] = SupportVertex(A, B, -d);
    int n = 1;
    Vec3 v = s[0].w;
    for (int iter = 0; iter < 48; ++iter) {
        float vv = LenSq(v);
        if (vv <= kCoreContact * kCoreContact) {
            out.distance = 0;
            return out;
        }
        // The point of A - B farthest toward the origin, seen from the current closest point v.
        Vertex w = SupportVertex(A, B, -v);
        float vw = Dot(v, w.w);
        // vw / |v| is a lower bound on the distance. Comparing squares avoids a root but loses the
        // sign, hence the vw > 0 test. With v (0,5,0), w (1,4,0) and stopAbove 3, 400 exceeds 225
        // and the bound 4 is returned. An infinite stopAbove never triggers this.
        if (vw > 0 && vw * vw > stopAbove * stopAbove * vv) {
            out.distance = vw / std::sqrt(vv);  // a separating plane this far from the origin
            out.onA = w.a, out.onB = w.b;
            return out;
        }
        // |v| is an upper bound and vw / |v| a lower one; once they nearly agree, further rounds
        // gain nothing.
        if (vv - vw <= 1e-6f * vv + 1e-12f) break;
        bool duplicate = false;
        for (int i = 0; i < n; ++i)
            if (LenSq(s[i].w - w.w) <= 1e-12f * (1 + vv)) duplicate = true;
        // A vertex already held brings nothing new and would only make the simplex degenerate.
        if (duplicate) break;
        s[n++] = w;
        if (!Reduce(s, n, lambda, v)) {
            out.distance = 0;
            return out;
        }
        if (LenSq(v) >= vv) break;  // no progress: rounding
    }
    if (LenSq(v) <= kCoreContact * kCoreContact) {
        out.distance = 0;
        return out;
    }
    out.onA = Vec3(0), out.onB = Vec3(0);
    // The same weights applied to the a and b points give one point on each core, whose difference
    // is v.
    for (int i = 0; i < n; ++i) {
        out.onA += lambda[i] * s[i].a;
        out.onB += lambda[i] * s[i].b;
    }
    out.distance = std::sqrt(LenSq(v));
    return out;
}

// Clamps the point's coordinate along each box axis to the half length. With half lengths 1 at the
// origin, (3, 0.5, 0) gives (1, 0.5, 0) and distance 2. A point inside is its own closest point,
// at distance 0.
Closest PointBox(Vec3 p, const Core& box) {
    Closest out;
    Vec3 q = box.p[0];
    Vec3 rel = p - box.p[0];
    for (int i = 0; i < 3; ++i) {
        float h;
        Vec3 u = BoxUnit(box, i, h);
        q += u * std::clamp(Dot(rel, u), -h, h);
    }
    out.onA = p, out.onB = q;
    out.distance = glm::length(p - q);
    return out;
}

// A segment parallel to one of the box's axes (an upright capsule beside a wall or on
// a floor): a point-rectangle distance across that axis plus an interval gap along it.
bool SegmentAlongBox(const Core& seg, const Core& box, Closest& out) {
    Vec3 u[3];
    float h[3];
    for (int i = 0; i < 3; ++i) u[i] = BoxUnit(box, i, h[i]);
    Vec3 d = seg.p[1] - seg.p[0];
    float len = glm::length(d);
    // Too short to have a usable direction, so the caller falls through to GJK.
    if (len < 1e-9f) return false;
    int k = -1;
    // Parallel means that the cosine against a box axis is within 1e-6 of 1, in either direction.
    for (int i = 0; i < 3; ++i)
        if (std::fabs(Dot(d, u[i])) >= len * (1 - 1e-6f)) k = i;
    if (k < 0) return false;
    Vec3 p = seg.p[0] - box.p[0], q = seg.p[1] - box.p[0];
    float lp[3], lq[3];
    for (int i = 0; i < 3; ++i) lp[i] = Dot(p, u[i]), lq[i] = Dot(q, u[i]);
    float onSeg[3], onBox[3];
    for (int i = 0; i < 3; ++i) {
        if (i == k) continue;
        // Across the parallel axis both segment ends have practically the same coordinate, so the
        // first end stands for the whole segment.
        onSeg[i] = lp[i];
        onBox[i] = std::clamp(lp[i], -h[i], h[i]);
    }
    float lo = std::min(lp[k], lq[k]), hi = std::max(lp[k], lq[k]);
    // Along the axis, separated intervals use their facing ends: a segment from 2 to 4 beside half
    // length 1 gives 2 and 1, a gap of 1.
    if (hi < -h[k]) {
        onSeg[k] = hi, onBox[k] = -h[k];
    } else if (lo > h[k]) {
        onSeg[k] = lo, onBox[k] = h[k];
    } else {
        // Overlapping intervals share one coordinate, the one nearest the box centre, so this axis
        // adds nothing to the distance. For 0.5 to 4 against half length 1 it is 0.5.
        onSeg[k] = onBox[k] = std::clamp(0.0f, std::max(lo, -h[k]), std::min(hi, h[k]));
    }
    out.onA = box.p[0] + u[0] * onSeg[0] + u[1] * onSeg[1] + u[2] * onSeg[2];
    out.onB = box.p[0] + u[0] * onBox[0] + u[1] * onBox[1] + u[2] * onBox[2];
    out.distance = glm::length(out.onA - out.onB);
    return true;
}

Closest ComputeRaw(const Core& a, const Core& b, float stopAbove) {
    using K = Core::Kind;
    // The closed formulas below ignore sweep, so a core with one must go to GJK, whose Support
    // includes it.
    bool still = LenSq(a.sweep) == 0 && LenSq(b.sweep) == 0;
    if (still) {
        auto simple = [](K k) { return k == K::Point || k == K::Segment; };
        if (simple(a.kind) && simple(b.kind)) {
            // A point is treated as a segment whose ends coincide, which lets one routine serve
            // all four pairings.
            Vec3 a1 = a.kind == K::Point ? a.p[0] : a.p[1];
            Vec3 b1 = b.kind == K::Point ? b.p[0] : b.p[1];
            Closest out;
            float s, t;
            out.distance = std::sqrt(SegmentSegmentSq(a.p[0], a1, b.p[0], b1, s, t, out.onA, out.onB));
            return out;
        }
        if (a.kind == K::Point && b.kind == K::Box) return PointBox(a.p[0], b);
        Closest c;
        if (a.kind == K::Segment && b.kind == K::Box && SegmentAlongBox(a, b, c)) return c;
        if (a.kind == K::Box && b.kind == K::Segment && SegmentAlongBox(b, a, c)) {
            // The helper puts the segment's point in onA, but here a is the box, so the points are
            // swapped back.
            std::swap(c.onA, c.onB);
            return c;
        }
        if (a.kind == K::Box && b.kind == K::Point) {
            Closest flipped = PointBox(b.p[0], a);
            std::swap(flipped.onA, flipped.onB);
            return flipped;
        }
    }
    return Gjk(a, b, stopAbove);
}

Closest Compute(const Core& a, const Core& b, float stopAbove) {
    Closest c = ComputeRaw(a, b, stopAbove);
    // Snaps near contact to exactly zero, so a positive distance is always above kCoreContact and
    // callers can divide by it.
    if (c.distance <= kCoreContact) c.distance = 0;
    return c;
}

// Extent of a core along unit axis u, radius included.
void Interval(const Core& c, Vec3 u, float& lo, float& hi) {
    // Support covers the sweep as well, so the interval spans the whole swept shape.
    hi = Dot(c.Support(u), u) + c.radius;
    lo = Dot(c.Support(-u), u) - c.radius;
}

}  // namespace

// ---- Core -------------------------------------------------------------------------------

Core Core::Point(Vec3 c, float r) {
    Core k;
    k.kind = Kind::Point;
    k.p[0] = c;
    k.radius = r;
    return k;
}

Core Core::Segment(Vec3 a, Vec3 b, float r) {
    Core k;
    k.kind = Kind::Segment;
    k.p[0] = a, k.p[1] = b;
    k.radius = r;
    return k;
}

Core Core::Triangle(Vec3 a, Vec3 b, Vec3 c) {
    Core k;
    k.kind = Kind::Triangle;
    k.p[0] = a, k.p[1] = b, k.p[2] = c;
    return k;
}

Core Core::Box(Vec3 centre, Quat rotation, Vec3 halfExtents) {
    Core k;
    k.kind = Kind::Box;
    k.p[0] = centre;
    // Stored as rotated half-length vectors, so Support and Bounds can add them without needing
    // the rotation again.
    k.axis[0] = rotation * Vec3(halfExtents.x, 0, 0);
    k.axis[1] = rotation * Vec3(0, halfExtents.y, 0);
    k.axis[2] = rotation * Vec3(0, 0, halfExtents.z);
    return k;
}

// The farthest point of the core along d, without the radius; d need not be unit length. For an
// unrotated box with half lengths (1, 2, 3), d = (1, -1, 0) gives the centre plus (1, -2, 3), ties
// going to the positive side.
Vec3 Core::Support(Vec3 d) const {
    Vec3 r;
    switch (kind) {
        case Kind::Point:
            r = p[0];
            break;
        case Kind::Segment:
            r = Dot(d, p[1] - p[0]) > 0 ? p[1] : p[0];
            break;
        case Kind::Triangle: {
            float d0 = Dot(d, p[0]), d1 = Dot(d, p[1]), d2 = Dot(d, p[2]);
            r = d0 >= d1 ? (d0 >= d2 ? p[0] : p[2]) : (d1 >= d2 ? p[1] : p[2]);
            break;
        }
        case Kind::Box:
            r = p[0] + (Dot(d, axis[0]) >= 0 ? axis[0] : -axis[0]) + (Dot(d, axis[1]) >= 0 ? axis[1] : -axis[1]) +
                (Dot(d, axis[2]) >= 0 ? axis[2] : -axis[2]);
            break;
    }
    // The swept shape is the core at all positions from the start to start + sweep, so its
    // farthest point is on one of the two end positions.
    if (Dot(d, sweep) > 0) r += sweep;
    return r;
}

Vec3 Core::Centre() const {
    Vec3 c;
    switch (kind) {
        case Kind::Point:
            c = p[0];
            break;
        case Kind::Segment:
            c = (p[0] + p[1]) * 0.5f;
            break;
        case Kind::Triangle:
            c = (p[0] + p[1] + p[2]) / 3.0f;
            break;
        case Kind::Box:
            c = p[0];
            break;
    }
    // The middle of the swept path, not of the starting shape.
    return c + sweep * 0.5f;
}

// Only positions move; axis and sweep are directions and stay as they are.
void Core::Translate(Vec3 d) {
    p[0] += d;
    if (kind == Kind::Segment || kind == Kind::Triangle) p[1] += d;
    if (kind == Kind::Triangle) p[2] += d;
}

void Core::Bounds(Vec3& lo, Vec3& hi) const {
    switch (kind) {
        case Kind::Point:
            lo = hi = p[0];
            break;
        case Kind::Segment:
            lo = glm::min(p[0], p[1]);
            hi = glm::max(p[0], p[1]);
            break;
        case Kind::Triangle:
            lo = glm::min(p[0], glm::min(p[1], p[2]));
            hi = glm::max(p[0], glm::max(p[1], p[2]));
            break;
        case Kind::Box: {
            // Summing absolute axes gives the box's reach along each world axis: a cube with half
            // lengths 1 turned 45 degrees about Z reaches about 1.414 in X and Y, and 1 in Z.
            Vec3 e = glm::abs(axis[0]) + glm::abs(axis[1]) + glm::abs(axis[2]);
            lo = p[0] - e;
            hi = p[0] + e;
            break;
        }
    }
    // Each bound grows only on the side the sweep goes: with lo 1 and sweep -2 it drops to -1,
    // while a positive sweep leaves it at 1.
    lo = glm::min(lo, lo + sweep) - Vec3(radius);
    hi = glm::max(hi, hi + sweep) + Vec3(radius);
}

// ---- Queries ------------------------------------------------------------------------------

Closest ClosestPoints(const Core& a, const Core& b) {
    return Compute(a, b, kInf);
}

bool Overlap(const Core& a, const Core& b) {
    float r = a.radius + b.radius;
    // A search stopped early returns a lower bound already above r, so the answer is still right.
    // Exact touching counts as overlap.
    return Compute(a, b, r).distance <= r;
}

bool Contains(const Core& c, Vec3 p) {
    constexpr float kOnSurface = 1e-4f;  // a point on the surface counts as inside
    // A bare triangle has no volume, so nothing is inside it, not even a point on its surface.
    if (c.kind == Core::Kind::Triangle && c.radius == 0) return false;
    return Compute(Core::Point(p, 0), c, c.radius + kOnSurface).distance <= c.radius + kOnSurface;
}

// Finds how far, and along which normal, to move the mover out of the obstacle. False means no
// push is needed; exact touching counts as that, unlike in Overlap.
bool Penetration(const Core& mover, const Core& obstacle, float& depth, Vec3& normal) {
    float r = mover.radius + obstacle.radius;
    Closest c = Compute(mover, obstacle, r);
    if (c.distance > 0) {
        // This also rejects the lower bound of a search stopped early, whose points are not the
        // closest ones.
        if (c.distance >= r) return false;
        normal = (c.onA - c.onB) / c.distance;
        // Radii of 0.5 each with cores 0.8 apart give a depth of 0.2.
        depth = r - c.distance;
        return true;
    }
    // The cores themselves intersect: push out along the candidate axis that needs the
    // least travel (the obstacle's faces, the world axes, the line between centres).
    Vec3 axes[7];
    // At most three obstacle axes, three world axes and one centre line fill the array's seven
    // slots; a new candidate needs a larger array.
    int n = 0;
    if (obstacle.kind == Core::Kind::Box) {
        for (int i = 0; i < 3; ++i) {
            float h;
            axes[n++] = BoxUnit(obstacle, i, h);
        }
    } else if (obstacle.kind == Core::Kind::Triangle) {
        Vec3 nrm = glm::cross(obstacle.p[1] - obstacle.p[0], obstacle.p[2] - obstacle.p[0]);
        if (LenSq(nrm) > 0) axes[n++] = glm::normalize(nrm);
    }
    axes[n++] = Vec3(1, 0, 0);
    axes[n++] = Vec3(0, 1, 0);
    axes[n++] = Vec3(0, 0, 1);
    Vec3 between = mover.Centre() - obstacle.Centre();
    if (LenSq(between) > 1e-12f) axes[n++] = glm::normalize(between);
    depth = kInf;
    for (int i = 0; i < n; ++i) {
        float loA, hiA, loB, hiB;
        Interval(mover, axes[i], loA, hiA);
        Interval(obstacle, axes[i], loB, hiB);
        // The travel needed to leave along the axis, or against it. Mover [0, 2] and obstacle [1,
        // 5] give up = 5 and down = 1, so the push is 1 along the negative axis.
        float up = hiB - loA, down = hiA - loB;
        if (up < depth) depth = up, normal = axes[i];
        if (down < depth) depth = down, normal = -axes[i];
    }
    // An axis on which the intervals are apart or just touch leaves depth at or below zero, which
    // means no penetration.
    return depth > 0;
}

// Steps the mover forward by distances that cannot overshoot until it is within gap of the
// obstacle's surface. dir should be unit length for t to be a distance.
bool Sweep(const Core& mover, Vec3 dir, float maxDistance, const Core& obstacle, float gap, SweepHit& hit) {
    constexpr float kTolerance = 1e-4f;
    const float reach = mover.radius + obstacle.radius + gap;
    Core m = mover;
    float t = 0;
    for (int iter = 0; iter < 32; ++iter) {
        // The limit is infinite because the step needs the true closest points, not a lower bound.
        Closest c = Compute(m, obstacle, kInf);
        Vec3 n;
        if (c.distance <= 0) {
            // Cores intersect: only possible at the start, when deeply inside.
            float depth;
            if (!Penetration(m, obstacle, depth, n)) return false;
            // A mover deep inside may leave: only motion against the push-out normal is reported
            // as a hit.
            if (Dot(dir, n) >= 0) return false;
            hit.t = t, hit.normal = n, hit.point = c.onB;
            return true;
        }
        n = (c.onA - c.onB) / c.distance;
        float excess = c.distance - reach;
        // The share of the motion that closes the gap. An excess of 3.5 with approach 0.5 advances
        // t by 7.
        float approach = -Dot(dir, n);
        if (excess <= kTolerance) {
            if (approach <= 1e-6f) return false;  // touching but moving along or away
            hit.t = t, hit.normal = n, hit.point = c.onB + n * obstacle.radius;
            return true;
        }
        if (approach <= 1e-6f) return false;  // the gap never closes
        // The distance is convex along the motion: this step cannot pass the contact.
        t += excess / approach;
        if (t > maxDistance) return false;
        // Starts again from the original position each round, so rounding errors from earlier
        // translations do not add up.
        m = mover;
        m.Translate(dir * t);
    }
    // Out of rounds while the gap was still closing: the current t, which is within maxDistance,
    // is reported as the hit.
    hit.t = t;
    Closest c = Compute(m, obstacle, kInf);
    hit.normal = c.distance > 0 ? (c.onA - c.onB) / c.distance : -dir;
    hit.point = c.onB;
    return true;
}

// d must be unit length, since the sphere and capsule formulas leave out its squared length. On a
// hit, t is the distance and the normal faces back toward the ray.
bool Raycast(const Core& c, Vec3 o, Vec3 d, float maxDistance, RayHit& hit) {
    switch (c.kind) {
        case Core::Kind::Point: {
            Vec3 m = o - c.p[0];
            float b = Dot(m, d), cc = LenSq(m) - c.radius * c.radius;
            // Starting outside and heading away can never hit.
            if (cc > 0 && b > 0) return false;
            float disc = b * b - cc;
            if (disc < 0) return false;
            // Only the near root is used, so a start inside the sphere gives a negative t and no
            // hit. Radius 1 at the origin, from (-3,0,0) along +X: b is -3, cc is 8, disc is 1 and
            // t is 2.
            float t = -b - std::sqrt(disc);
            if (t < 0 || t > maxDistance || c.radius <= 0) return false;
            hit.t = t;
            hit.normal = (o + d * t - c.p[0]) / c.radius;
            return true;
        }
        case Core::Kind::Segment: {
            if (c.radius <= 0) return false;
            float best = kInf;
            Vec3 a = c.p[0], ba = c.p[1] - c.p[0];
            float baba = LenSq(ba);
            if (baba > 1e-12f) {
                Vec3 oa = o - a;
                float bard = Dot(ba, d), baoa = Dot(ba, oa), rdoa = Dot(d, oa), oaoa = LenSq(oa);
                // Quadratic for the endless cylinder around the segment, multiplied through by
                // baba to avoid normalising the axis. A near zero means the ray runs along the
                // axis, leaving only the caps to hit.
                float A = baba - bard * bard;
                float B = baba * rdoa - baoa * bard;
                float C = baba * oaoa - baoa * baoa - c.radius * c.radius * baba;
                float h = B * B - A * C;
                if (A > 1e-9f * baba && h >= 0) {
                    float t = (-B - std::sqrt(h)) / A;
                    // Position of the hit along the axis times baba, so the side wall lies between
                    // 0 and baba. For (0,0,0)-(0,2,0) with radius 0.5 and a ray from (-3,1,0)
                    // along +X, t is 2.5 and y is 2, within 0 to 4.
                    float y = baoa + t * bard;
                    if (t >= 0 && y > 0 && y < baba) best = t;
                }
            }
            if (best == kInf) {
                RayHit cap;
                // The side was missed, so the nearer of the two end spheres decides.
                for (int i = 0; i < 2; ++i)
                    if (Raycast(Core::Point(c.p[i], c.radius), o, d, maxDistance, cap) && cap.t < best) best = cap.t;
            }
            if (best > maxDistance) return false;
            hit.t = best;
            Vec3 p = o + d * best;
            hit.normal = glm::normalize(p - ClosestOnSegment(p, c.p[0], c.p[1]));
            return true;
        }
        case Core::Kind::Box: {
            // Slab method: tmin is the latest entry and tmax the earliest exit over the three
            // axes, and the ray misses once entry passes exit.
            float tmin = 0, tmax = maxDistance;
            int axisHit = -1;
            float sign = 1;
            Vec3 rel = o - c.p[0];
            Vec3 units[3];
            for (int i = 0; i < 3; ++i) {
                float h;
                units[i] = BoxUnit(c, i, h);
                float oi = Dot(rel, units[i]), di = Dot(d, units[i]);
                // Parallel to this pair of faces: the ray is either between them all along or
                // misses the box.
                if (std::fabs(di) < 1e-12f) {
                    if (std::fabs(oi) > h) return false;
                    continue;
                }
                float t1 = (-h - oi) / di, t2 = (h - oi) / di;
                float s = -1;
                // Entering through the positive face swaps the times and turns the normal outward.
                // With half length 1, from x = 5 along -X the times are 6 and 4, so entry is at 4
                // with normal +X.
                if (t1 > t2) std::swap(t1, t2), s = 1;
                if (t1 > tmin) tmin = t1, axisHit = i, sign = s;
                tmax = std::min(tmax, t2);
                if (tmin > tmax) return false;
            }
            if (axisHit < 0) return false;  // starts inside
            hit.t = tmin;
            hit.normal = units[axisHit] * sign;
            return true;
        }
        case Core::Kind::Triangle: {
            Vec3 e1 = c.p[1] - c.p[0], e2 = c.p[2] - c.p[0];
            // Möller-Trumbore test: u and v are the hit's weights for p[1] and p[2], and t is the
            // distance.
            Vec3 pv = glm::cross(d, e2);
            float det = Dot(e1, pv);
            // The ray is nearly parallel to the plane or the triangle has almost no area. Taking
            // the absolute value lets both sides be hit.
            if (std::fabs(det) < 1e-12f) return false;
            float inv = 1 / det;
            Vec3 tv = o - c.p[0];
            float u = Dot(tv, pv) * inv;
            if (u < 0 || u > 1) return false;
            Vec3 q = glm::cross(tv, e1);
            float v = Dot(d, q) * inv;
            if (v < 0 || u + v > 1) return false;
            float t = Dot(e2, q) * inv;
            if (t < 0 || t > maxDistance) return false;
            Vec3 nrm = glm::normalize(glm::cross(e1, e2));
            hit.t = t;
            // Flipped where needed to face the ray's origin, whatever the winding.
            hit.normal = Dot(nrm, d) > 0 ? -nrm : nrm;
            return true;
        }
    }
    return false;
}

Vec3 ClosestOnSegment(Vec3 p, Vec3 a, Vec3 b) {
    Vec3 ab = b - a;
    float len = LenSq(ab);
    // Both ends coincide, so there is no direction to project on.
    if (len <= 0) return a;
    return a + ab * std::clamp(Dot(p - a, ab) / len, 0.0f, 1.0f);
}

// Returns the squared distance between segments p1-q1 and p2-q2, with s and t as the fractions
// along them and c1 and c2 as the closest points. Segments shrunk to a point are handled first,
// because the general case divides by both squared lengths.
float SegmentSegmentSq(Vec3 p1, Vec3 q1, Vec3 p2, Vec3 q2, float& s, float& t, Vec3& c1, Vec3& c2) {
    Vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    float a = LenSq(d1), e = LenSq(d2), f = Dot(d2, r);
    constexpr float kEps = 1e-12f;
    if (a <= kEps && e <= kEps) {
        s = t = 0;
        c1 = p1, c2 = p2;
        return LenSq(c1 - c2);
    }
    if (a <= kEps) {
        s = 0;
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        float c = Dot(d1, r);
        if (e <= kEps) {
            t = 0;
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            float b = Dot(d1, d2), denom = a * e - b * b;
            // Parallel segments have no single solution, so s starts at 0 and the steps below
            // settle t, then s if t was clamped.
            s = denom > kEps * a * e ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            // Once t is clamped, s no longer fits and is solved again for that end. For
            // (0,0,0)-(4,0,0) and (1,1,0)-(1,3,0), s is 0.25 and t is -0.5; t becomes 0, s stays
            // 0.25 and the squared distance is 1.
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    c1 = p1 + d1 * s;
    c2 = p2 + d2 * t;
    return LenSq(c1 - c2);
}

}  // namespace eng::geo
