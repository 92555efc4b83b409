// CharacterController::Move: up, side and down passes of an upright capsule, each a
// sweep (conservative advancement, geometry.h) against the solid shapes near the move.
// A move is planned from the world as it stands, without changing it, then applied:
// a move made at once does both in turn, a batch of queued ones plans on the pool.
#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/physics/internal.h"

namespace eng {

namespace {

constexpr float kMinMove = 1e-5f;
constexpr float kFlat = 1e-3f;  // |normal.y| below this: a wall, neither ground nor ceiling

// The vertical span over which an obstacle's sides are vertical (an upright box or
// capsule); false for anything else.
bool UprightSpan(const geo::Core& c, float& lo, float& hi) {
    constexpr float kTilt = 1e-5f;
    switch (c.kind) {
        case geo::Core::Kind::Segment:
            if (std::fabs(c.p[0].x - c.p[1].x) > kTilt || std::fabs(c.p[0].z - c.p[1].z) > kTilt) return false;
            lo = std::min(c.p[0].y, c.p[1].y);
            hi = std::max(c.p[0].y, c.p[1].y);
            return true;
        case geo::Core::Kind::Box:
            for (const Vec3& a : c.axis)
                if (std::fabs(a.x) < kTilt && std::fabs(a.z) < kTilt) {
                    lo = c.p[0].y - std::fabs(a.y);
                    hi = c.p[0].y + std::fabs(a.y);
                    return true;
                }
            return false;
        default:
            return false;
    }
}

// What a sideways slide met, to tell whether a step-up could get further.
struct SlideTrace {
    bool walkable = false;          // climbed some ground
    bool uprightOnly = true;        // every blocker had vertical sides ...
    float spanLo = -kInfiniteDistance;  // ... over at least this span
    float spanHi = kInfiniteDistance;
};

struct Hit {
    bool hit = false;
    float t = 0;
    Vec3 normal{0, 1, 0};
    Vec3 point{0, 0, 0};
    size_t obstacle = 0;
};

// The state of one Move.
struct Mover {
    const std::vector<Obstacle>& obstacles;
    std::vector<MoveContact>& contacts;
    uint64_t& sweeps;
    Vec3 pos;  // capsule centre
    float half, radius, skin, cosSlope;
    CollisionFlags flags = CollisionFlags::None;

    geo::Core CoreAt(Vec3 c) const { return geo::Core::Segment(c - Vec3(0, half, 0), c + Vec3(0, half, 0), radius); }
    bool Walkable(Vec3 n) const { return n.y > kFlat && n.y >= cosSlope - 1e-4f; }

    Hit SweepAll(Vec3 dir, float length) const {
        Hit best;
        best.t = length;
        geo::Core me = CoreAt(pos);
        // Only what the swept capsule's box comes within the gap of can be hit.
        const Vec3 reach(radius + skin + 1e-3f);
        const Vec3 end = pos + dir * length;
        const Vec3 lo = glm::min(pos, end) - reach - Vec3(0, half, 0);
        const Vec3 hi = glm::max(pos, end) + reach + Vec3(0, half, 0);
        for (size_t i = 0; i < obstacles.size(); ++i) {
            const Obstacle& o = obstacles[i];
            if (glm::any(glm::lessThan(o.hi, lo)) || glm::any(glm::greaterThan(o.lo, hi))) continue;
            ++sweeps;
            geo::SweepHit h;
            if (!geo::Sweep(me, dir, best.t, obstacles[i].core, skin, h)) continue;
            if (!best.hit || h.t < best.t || (h.t == best.t && obstacles[i].order < obstacles[best.obstacle].order)) {
                best.hit = true;
                best.t = h.t;
                best.normal = h.normal;
                best.point = h.point;
                best.obstacle = i;
            }
        }
        return best;
    }

    // The normal of the surface just beyond a contact, as a foot landing there meets it
    // (an edge reads as the face on top of it, not as the rounded contact).
    Vec3 SurfaceAt(const Hit& h) const {
        Vec3 into(-h.normal.x, 0, -h.normal.z);
        float l = glm::length(into);
        if (l > 1e-6f) into /= l;
        Vec3 from = h.point + into * 0.02f + Vec3(0, 0.05f, 0);
        float best = 0.1f;
        Vec3 n = h.normal;
        for (const Obstacle& o : obstacles) {
            geo::RayHit r;
            if (geo::Raycast(o.core, from, Vec3(0, -1, 0), best, r)) best = r.t, n = r.normal;
        }
        return n;
    }

    // True when a slide stepOffset higher must end where the flat one did: it met only
    // upright sides that span the capsule's core at both heights (with room for the
    // most a slide can rise), so the same walls stop it at the same places.
    bool StepCannotHelp(const SlideTrace& t, Vec3 at, float stepOffset, float length) const {
        if (t.walkable || !t.uprightOnly || cosSlope < 0.1f) return false;
        const float drift = 2 * length / cosSlope;
        return at.y + half - drift >= t.spanLo && at.y - half + stepOffset + drift <= t.spanHi;
    }

    void Record(const Hit& h, Vec3 dir, float remaining) {
        contacts.push_back({{}, obstacles[h.obstacle].body, h.point, h.normal, dir, remaining});
    }

    // Straight up or down by `amount` (signed); stops at the first contact.
    Hit Vertical(float amount, bool report) {
        float len = std::fabs(amount);
        if (len < kMinMove) return {};
        Vec3 dir(0, amount > 0 ? 1.0f : -1.0f, 0);
        Hit h = SweepAll(dir, len);
        pos += dir * (h.hit ? h.t : len);
        if (h.hit && report) {
            Record(h, dir, len - h.t);
            flags |= h.normal.y > kFlat    ? CollisionFlags::Below
                     : h.normal.y < -kFlat ? CollisionFlags::Above
                                           : CollisionFlags::Sides;
        }
        return h;
    }

    // Collide-and-slide along the motion. Walkable ground is climbed keeping the
    // horizontal motion whole; walls, ceilings and too-steep ground stop the part of the
    // motion going into them, as vertical walls would. Returns true when something
    // stopped the motion like that.
    bool Slide(Vec3 motion, SlideTrace& trace) {
        const Vec3 wanted = motion;
        Vec3 planes[3];
        int count = 0;
        bool blocked = false;
        for (int iter = 0; iter < 4; ++iter) {
            float len = glm::length(motion);
            if (len < kMinMove) break;
            Vec3 dir = motion / len;
            Hit h = SweepAll(dir, len);
            if (!h.hit) {
                pos += motion;
                break;
            }
            pos += dir * h.t;
            Record(h, dir, len - h.t);
            Vec3 n = h.normal;
            motion = dir * (len - h.t);
            if (Walkable(n)) {
                trace.walkable = true;
                flags |= CollisionFlags::Below;
                // Up walkable ground at the same horizontal pace: rise with the surface.
                Vec3 flatMotion(motion.x, 0, motion.z);
                motion = flatMotion + Vec3(0, -glm::dot(flatMotion, n) / n.y, 0);
            } else {
                blocked = true;
                float lo, hi;
                if (UprightSpan(obstacles[h.obstacle].core, lo, hi)) {
                    trace.spanLo = std::max(trace.spanLo, lo);
                    trace.spanHi = std::min(trace.spanHi, hi);
                } else {
                    trace.uprightOnly = false;
                }
                flags |= CollisionFlags::Sides;
                Vec3 flat(n.x, 0, n.z);
                float fl = glm::length(flat);
                n = fl > 1e-6f ? flat / fl : Vec3(-dir.x, 0, -dir.z);
                if (glm::length(n) < 1e-6f) break;
                n = glm::normalize(n);
            }
            float into = glm::dot(motion, n);
            if (into < 0) motion -= n * into;
            for (int k = 0; k < count; ++k) {
                if (glm::dot(motion, planes[k]) >= -1e-6f) continue;
                // Caught between two surfaces: go along their crease, if anywhere.
                Vec3 crease = glm::cross(planes[k], n);
                float cl = glm::length(crease);
                if (cl < 1e-6f) {
                    motion = Vec3(0);
                    break;
                }
                crease /= cl;
                motion = crease * glm::dot(motion, crease);
            }
            for (int k = 0; k < count; ++k)
                if (glm::dot(motion, planes[k]) < -1e-4f) motion = Vec3(0);
            if (count < 3) planes[count++] = n;
            if (glm::dot(motion, wanted) <= 0) break;  // never back against the wish
        }
        return blocked;
    }
};

}  // namespace

CollisionFlags PhysicsWorld::Impl::Move(CharacterController& cc, Vec3 motion) {
    if (!Movable(cc, motion)) return CollisionFlags::None;
    const auto started = Now();
    SyncChanged();
    Sync(cc.body_);
    moveScratch.contacts.clear();
    const MovePlan plan = PlanMove(cc, motion, moveScratch);
    profile.moves += 1;
    TakeCounts(moveScratch);
    ApplyMove(cc, plan, moveScratch.contacts, world.time.deltaTime);
    // The callbacks may Move again: they get the scratch's contacts out of its way.
    std::vector<MoveContact> local;
    local.swap(moveScratch.contacts);
    DeliverHits(cc, local, 0, local.size());
    local.clear();
    if (moveScratch.contacts.capacity() < local.capacity()) moveScratch.contacts.swap(local);
    Lap(started, profile.moveSeconds);
    return cc.collisionFlags;
}

bool PhysicsWorld::Impl::Movable(const CharacterController& cc, Vec3 motion) const {
    return cc.body_ >= 0 && !cc.gameObject().destroying() && std::isfinite(motion.x) && std::isfinite(motion.y) &&
           std::isfinite(motion.z);
}

MovePlan PhysicsWorld::Impl::PlanMove(const CharacterController& cc, Vec3 motion, MoveScratch& s) const {
    auto t = Now();
    const int32_t self = cc.body_;
    const Body& me = bodies[size_t(self)];
    const Vec3 start = me.core.Centre();
    const float half = glm::length(me.core.p[1] - me.core.p[0]) * 0.5f;
    const float stepOffset = std::max(cc.stepOffset, 0.0f);
    const float skin = std::max(cc.skinWidth, 1e-3f);
    const float slope = std::clamp(cc.slopeLimit, 0.0f, 90.0f);

    // Everything the move could reach, from one query: sliding may turn the motion
    // any way but never lengthens it; a step-up adds stepOffset above.
    Vec3 lo, hi;
    me.core.Bounds(lo, hi);
    const float reach = glm::length(motion) + skin + 0.05f;
    lo -= Vec3(reach);
    hi += Vec3(reach, reach + stepOffset, reach);
    BucketFilter solids;
    solids.layers = layerMatrix[me.params.layer & 31];
    solids.kinds = 1 << int(Kind::Static) | 1 << int(Kind::Moving);
    Candidates(lo, hi, solids, s.candidates, s.nodeStack);
    std::vector<Obstacle>& obstacles = s.obstacles;
    obstacles.clear();
    for (const Candidate& cand : s.candidates) {
        const int32_t ci = cand.body;
        if (ci == self) continue;
        const Body& c = bodies[size_t(ci)];
        if (!c.solid() || !MayInteract(me, c)) continue;
        if (c.mesh) {
            ForTriangles(c, lo, hi, [&](const geo::Core& tri) {
                Obstacle& o = obstacles.emplace_back(Obstacle{tri, {}, {}, ci, c.order});
                tri.Bounds(o.lo, o.hi);
            });
        } else if (c.shape != Collider::Shape::Mesh) {
            obstacles.push_back({c.core, c.lo, c.hi, ci, c.order});
        }
    }
    s.obstacleCount += obstacles.size();
    t = Lap(t, s.gatherSeconds);

    MovePlan plan;
    plan.contactsBegin = s.contacts.size();
    std::vector<MoveContact>& contacts = s.contacts;
    Mover m{obstacles, contacts, s.sweeps, start, half, me.core.radius, skin, std::cos(slope * kDeg2Rad)};

    // Out of anything we are inside (spawned there, or something moved into us).
    for (int round = 0; round < 4; ++round) {
        bool pushed = false;
        for (const Obstacle& o : obstacles) {
            // Only a box overlapping ours can hold us.
            const Vec3 extent(m.radius, m.half + m.radius, m.radius);
            if (glm::any(glm::lessThan(o.hi, m.pos - extent)) || glm::any(glm::greaterThan(o.lo, m.pos + extent)))
                continue;
            float depth;
            Vec3 n;
            if (geo::Penetration(m.CoreAt(m.pos), o.core, depth, n) && depth > 1e-5f) {
                m.pos += n * depth;
                pushed = true;
            }
        }
        if (!pushed) break;
    }

    const Vec3 horizontal(motion.x, 0, motion.z);
    const float vertical = motion.y;
    if (vertical > 0) m.Vertical(vertical, true);
    float hlen = glm::length(horizontal);
    if (hlen >= kMinMove) {
        const Vec3 hdir = horizontal / hlen;
        const Vec3 before = m.pos;
        const size_t contactsBefore = contacts.size();
        const CollisionFlags flagsBefore = m.flags;
        SlideTrace trace;
        bool blocked = m.Slide(horizontal, trace);
        if (blocked && stepOffset > 0 && vertical <= 0 && cc.isGrounded &&
            !m.StepCannotHelp(trace, before, stepOffset, hlen)) {
            // Try the same from stepOffset higher: a ledge that low is stepped onto.
            const Vec3 flat = m.pos;
            const size_t contactsFlat = contacts.size();
            const CollisionFlags flagsFlat = m.flags;
            m.pos = before;
            m.flags = flagsBefore;
            m.Vertical(stepOffset, false);
            float climbed = m.pos.y - before.y;
            SlideTrace raised;
            m.Slide(horizontal, raised);
            Hit land = m.Vertical(-climbed, false);
            // Valid when it got further and came down on walkable ground no higher than a step.
            const float foot = before.y - half - m.radius;
            bool valid = glm::dot(m.pos - before, hdir) > glm::dot(flat - before, hdir) + 1e-4f &&
                         (!land.hit || (land.point.y <= foot + stepOffset + 1e-3f && m.Walkable(m.SurfaceAt(land))));
            if (valid) {
                contacts.erase(contacts.begin() + long(contactsBefore), contacts.begin() + long(contactsFlat));
            } else {
                m.pos = flat;
                m.flags = flagsFlat;
                contacts.resize(contactsFlat);
            }
        }
    }
    if (vertical < 0) m.Vertical(vertical, true);
    plan.delta = m.pos - start;
    plan.flags = m.flags;
    plan.contactsEnd = contacts.size();
    for (const auto& c : cc.gameObject().components())
        plan.hears = plan.hears || c->type().Has(kHookOnControllerColliderHit);
    Lap(t, s.sweepSeconds);
    return plan;
}

void PhysicsWorld::Impl::ApplyMove(CharacterController& cc, const MovePlan& plan, std::vector<MoveContact>& contacts,
                                   float dt) {
    const int32_t self = cc.body_;
    const Vec3 delta = plan.delta;
    cc.collisionFlags = plan.flags;
    cc.isGrounded = Has(plan.flags, CollisionFlags::Below);
    cc.velocity = dt > 0 ? delta / dt : Vec3(0);
    Transform& tr = cc.transform();
    if (glm::dot(delta, delta) > 0) tr.SetPosition(tr.position() + delta);
    Body& b = bodies[size_t(self)];
    b.position = tr.position();
    b.poseKey = PoseKey(tr);
    UpdateShape(b);
    PushPose(b);
    if (glm::dot(delta, delta) > 0) MarkMoved(self);

    for (size_t i = plan.contactsBegin; i < plan.contactsEnd; ++i) {
        MoveContact& c = contacts[i];
        c.other = Ref<Collider>(bodies[size_t(c.body)].collider);
        // A touch matters to a touched object that hears it (the ground seldom does);
        // one that starts listening meets the touch as it goes on, as a new one.
        if (!(bodies[size_t(c.body)].receives & kReceivesCollision)) continue;
        Pair t;
        t.key = {b.order, bodies[size_t(c.body)].order};
        t.a = c.body;
        t.b = self;
        t.point = c.point;
        t.normal = -c.normal;
        t.relativeVelocity = cc.velocity;
        touches.push_back(t);
    }
}

void PhysicsWorld::Impl::DeliverHits(CharacterController& cc, const std::vector<MoveContact>& contacts, size_t begin,
                                     size_t end) {
    GameObject& obj = cc.gameObject();
    ControllerColliderHit hit;
    hit.controller = &cc;
    for (size_t i = begin; i < end; ++i) {
        const MoveContact& c = contacts[i];
        Collider* other = c.other.get();
        if (!other || !cc.inPhysicsWorld()) continue;
        hit.collider = other;
        hit.point = c.point;
        hit.normal = c.normal;
        hit.moveDirection = c.direction;
        hit.moveLength = c.length;
        world.ForEachHook(obj, kHookOnControllerColliderHit,
                          [&](Component& comp) { comp.OnControllerColliderHit(hit); });
    }
}

void PhysicsWorld::Impl::TakeCounts(MoveScratch& s) {
    profile.obstacles += std::exchange(s.obstacleCount, 0);
    profile.sweeps += std::exchange(s.sweeps, 0);
    profile.gatherSeconds += std::exchange(s.gatherSeconds, 0);
    profile.sweepSeconds += std::exchange(s.sweepSeconds, 0);
}

// ---- Queued moves -------------------------------------------------------------------------

void PhysicsWorld::Impl::QueueMove(CharacterController& cc, Vec3 motion) {
    if (cc.queued_ >= 0) {
        queuedMoves[size_t(cc.queued_)].motion += motion;
        return;
    }
    cc.queued_ = int32_t(queuedMoves.size());
    queuedMoves.push_back({Ref<CharacterController>(cc), motion, world.time.deltaTime});
}

void PhysicsWorld::Impl::ResolveQueuedMoves() {
    if (queuedMoves.empty()) return;
    auto t = Now();
    // Moves queued by the callbacks below wait for the next batch.
    resolving.swap(queuedMoves);
    for (QueuedMove& q : resolving)
        if (CharacterController* cc = q.cc.get()) cc->queued_ = -1;
    // The changed transforms are synced here; fields set by code are seen from the next
    // physics step, as everywhere (a collider added since the last one is read at once).
    SyncChanged();
    std::erase_if(resolving, [&](QueuedMove& q) {
        CharacterController* cc = q.cc.get();
        return !cc || !Movable(*cc, q.motion);
    });

    // Every plan reads the world as it stands now and writes only its chunk's scratch,
    // so the plans are the same however the chunks fall to the threads.
    plans.resize(resolving.size());
    // A few chunks per worker, so one slow chunk does not hold the rest up, and none so
    // small that waking a thread for it costs more than it saves.
    const size_t chunk = std::max<size_t>(64, resolving.size() / (4 * size_t(pool.workers())));
    if (moveChunks.size() < WorkerPool::Chunks(resolving.size(), chunk))
        moveChunks.resize(WorkerPool::Chunks(resolving.size(), chunk));
    pool.ForChunks(resolving.size(), chunk, [&](size_t index, size_t begin, size_t end) {
        MoveScratch& s = moveChunks[index];
        s.contacts.clear();
        for (size_t i = begin; i < end; ++i) {
            plans[i] = PlanMove(*resolving[i].cc.get(), resolving[i].motion, s);
            plans[i].chunk = index;
        }
    });
    for (MoveScratch& s : moveChunks) TakeCounts(s);
    profile.moves += resolving.size();
    t = Lap(t, profile.queuedPlanSeconds);

    // Every result first, in the order the moves were queued, then every callback.
    for (size_t i = 0; i < resolving.size(); ++i) {
        CharacterController& cc = *resolving[i].cc.get();
        ApplyMove(cc, plans[i], moveChunks[plans[i].chunk].contacts, resolving[i].dt);
        cc.AfterSimpleMove();
    }
    for (size_t i = 0; i < resolving.size(); ++i)
        if (CharacterController* cc = resolving[i].cc.get(); cc && plans[i].hears)
            DeliverHits(*cc, moveChunks[plans[i].chunk].contacts, plans[i].contactsBegin, plans[i].contactsEnd);
    resolving.clear();
    Lap(t, profile.queuedApplySeconds);
}

}  // namespace eng
