#pragma once
// Inside the physics area only (included by its .cpp files): the Bullet world and
// the bodies that mirror the colliders.
//
// Bullet provides the broadphase (every collider's box), the triangle trees of mesh
// colliders and the rigid-body simulation. The character mover, trigger overlaps and
// queries run on our own narrow phase (geometry.h) over the broadphase's candidates.
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/cell_grid.h"
#include "engine/physics/geometry.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/worker_pool.h"
#include "engine/render/mesh.h"

namespace eng {

// Bullet's copy of one Mesh asset's triangles, shared by every collider using it.
struct MeshData {
    std::vector<btScalar> vertices;  // x, y, z per vertex
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> array;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
};

// The collider fields a body was built from; a change rebuilds the body.
struct BodyParams {
    Vec3 center{0, 0, 0};
    Vec3 size{0, 0, 0};
    float radius = 0, height = 0;
    int direction = 1;
    const Mesh* mesh = nullptr;
    bool trigger = false;
    int layer = 0;
    // The Rigidbody's settings when this body is simulated.
    bool rigid = false, kinematic = false, useGravity = true;
    float mass = 0, drag = 0, angularDrag = 0;
    uint8_t freeze = 0;  // bits: position x y z, rotation x y z
    friend bool operator==(const BodyParams&, const BodyParams&) = default;
};

// Which part of our broadphase holds a body: solids that stay put (in a tree), solids
// that move (characters, rigid bodies; in a grid) and triggers (in a grid) are kept
// apart, so a query looks only at what it may meet.
enum class Kind : uint8_t { Static, Moving, Trigger };

// The trigger and contact hooks the components of a body's object override.
enum : uint8_t {
    kReceivesEnter = 1,
    kReceivesStay = 2,
    kReceivesExit = 4,
    kReceivesTrigger = kReceivesEnter | kReceivesStay | kReceivesExit,
    kReceivesCollision = 8,
};

// What every candidate of a query or a Move reads comes first, in the first cache lines.
struct alignas(64) Body {
    Collider* collider = nullptr;  // null: a free slot
    GameObject* object = nullptr;  // the collider's
    uint64_t order = 0;            // the collider's creation order
    uint64_t poseKey = 0;
    Vec3 lo{0, 0, 0}, hi{0, 0, 0};  // world box
    bool trigger = false, character = false, dynamic = false, kinematic = false;
    uint8_t receives = 0;  // kReceives* bits of its object
    bool moved = false;    // on the list of bodies whose trigger pairs are looked for again
    uint64_t syncRound = 0;  // the last sync of changed transforms that reached it
    int16_t bucket = -1;   // its bucket in our broadphase, -1 when in none
    int32_t nextOnObject = -1;  // the next body of the same object
    geo::Core core;        // world-space shape (not for meshes)
    MeshData* mesh = nullptr;
    BodyParams params;
    Collider::Shape shape = Collider::Shape::Box;
    btDbvtNode* leaf = nullptr;  // in a Static bucket's tree
    Vec3 position{0, 0, 0}, scale{1, 1, 1};
    Quat rotation{1, 0, 0, 0};
    Vec3 prevCentre{0, 0, 0};  // a trigger's centre at the last step
    std::unique_ptr<btCollisionShape> btShape;
    std::unique_ptr<btCollisionObject> btObject;  // a btRigidBody when simulated
    btRigidBody* rigid() const { return btObject ? btRigidBody::upcast(btObject.get()) : nullptr; }
    bool solid() const { return collider && !trigger; }
};

// What a transform's change did to a body.
enum class PoseChange : uint8_t { None, Moved, Rescaled };

struct PosedBody {
    int32_t body;
    PoseChange change;
};

// A pair of bodies, keyed by the creation order of their colliders (lower first).
struct PairKey {
    uint64_t lo = 0, hi = 0;
    friend bool operator==(const PairKey&, const PairKey&) = default;
    friend bool operator<(const PairKey& a, const PairKey& b) { return a.lo != b.lo ? a.lo < b.lo : a.hi < b.hi; }
};

struct Pair {
    PairKey key;
    int32_t a = -1, b = -1;                // bodies in key order
    Vec3 point{0, 0, 0}, normal{0, 1, 0};  // contacts: normal from b toward a
    Vec3 relativeVelocity{0, 0, 0};        // of b relative to a
};

// A broadphase leaf found by a query: sorted by the collider's creation order.
struct Candidate {
    uint64_t order;
    int32_t body;
};

// An obstacle the character mover sweeps against: a shape or one triangle of a mesh.
struct Obstacle {
    geo::Core core;
    Vec3 lo, hi;  // its box
    int32_t body;
    uint64_t order;
};

// One contact of a Move, delivered after the motion is done.
struct MoveContact {
    Ref<Collider> other;  // set when the move's result is applied
    int32_t body;
    Vec3 point, normal, direction;
    float length;
};

// What one Move works out before it changes anything: how far the capsule goes, where
// it touched, and its contacts (a stretch of its scratch's).
struct MovePlan {
    Vec3 delta{0, 0, 0};
    CollisionFlags flags = CollisionFlags::None;
    size_t contactsBegin = 0, contactsEnd = 0;
    size_t chunk = 0;    // of the batch: its scratch holds the contacts
    bool hears = false;  // a component of the mover's object has OnControllerColliderHit, as it was planned
};

// What planning moves writes: one for the moves made at once, one per chunk of a batch of queued ones.
struct MoveScratch {
    btNodeStack nodeStack;
    std::vector<Candidate> candidates;
    std::vector<Obstacle> obstacles;
    std::vector<MoveContact> contacts;
    uint64_t obstacleCount = 0, sweeps = 0;
    double gatherSeconds = 0, sweepSeconds = 0;  // while profiling
};

// A move queued by CharacterController::QueueSimpleMove.
struct QueuedMove {
    Ref<CharacterController> cc;
    Vec3 motion;
    float dt;  // the frame step it was queued in, seconds
};

// Touch: a character mover started touching a (one-sided: only the touched object hears it).
enum class EventKind : uint8_t { TriggerEnter, TriggerStay, TriggerExit, Collision, Touch };
struct Event {
    EventKind kind;
    Ref<Collider> a, b;
    Vec3 point, normal, relativeVelocity;  // collisions: normal from b toward a
};

// A body on the moved list; the order tells a later body in a reused slot apart.
struct MovedBody {
    int32_t body;
    uint64_t order;
};

// What one chunk of the pair search writes.
struct PairScratch {
    btNodeStack nodeStack;
    std::vector<Candidate> candidates;
    std::vector<Pair> pairs;
    uint64_t tests = 0;
};

// Which of our broadphase's buckets a query looks in. A bucket holds the bodies of one
// layer, one Kind and one answer to "does its object receive trigger callbacks".
struct BucketFilter {
    uint32_t layers = ~0u;  // bit per layer
    uint8_t kinds = 7;      // bit per Kind
    uint8_t receivers = 3;  // bit 0: objects without trigger callbacks, bit 1: with
};

// Collision groups in Bullet's broadphase. Bullet pairs only what involves a dynamic
// body; triggers and characters are tested by our own code.
enum : int {
    kGroupStatic = 1,
    kGroupDynamic = 2,
    kGroupKinematic = 4,
    kGroupCharacter = 8,
    kGroupTrigger = 16,
};

struct PhysicsWorld::Impl {
    explicit Impl(World& w);
    ~Impl();

    World& world;

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};
    struct Filter : btOverlapFilterCallback {
        Impl* impl = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
    } filter;

    Vec3 gravity{0, -9.81f, 0};
    uint32_t layerMatrix[32];      // bit j of row i: layers i and j collide
    std::vector<PairKey> ignored;  // sorted

    std::vector<Body> bodies;
    std::vector<int32_t> freeBodies;
    std::vector<int32_t> triggers;            // bodies that are triggers
    std::vector<int32_t> rigids;              // bodies simulated by Bullet
    // Transforms are followed through the world's list of changed ones, taken before each
    // step, query and Move: the bodies of a listed object and of its descendants are synced.
    std::vector<int32_t> bodyOfObject;  // by the object's handle index: its first body, -1 none
    std::vector<Transform*> changed;    // scratch of that list
    std::vector<PosedBody> posed;       // the bodies it reaches
    uint64_t syncRound = 0;
    uint64_t seenChanges = ~0ull;       // world.transformChanges() at the last sync
    // Bodies whose pose, shape, layer or listeners changed since the last step's trigger
    // pairs, and triggers that swept then: the pairs of the others stand as they were.
    std::vector<MovedBody> moved;
    std::vector<MovedBody> fresh;  // added since the last step
    std::vector<std::vector<int32_t>> changedByChunk;  // bodies whose fields or listeners changed, per chunk
    bool everyPairAgain = false;  // a pair filter was lifted: look for every pair at the next step
    WorkerPool pool;
    std::vector<PairScratch> pairChunks;  // one per chunk of the moved bodies
    std::unordered_map<const Mesh*, std::unique_ptr<MeshData>> meshes;

    // Our broadphase: a bucket per layer x Kind x receives trigger callbacks; a tree
    // for Static ones, a grid for the others.
    static constexpr int kBuckets = 32 * 3 * 2;
    static int BucketOf(int layer, Kind kind, bool receives) { return ((layer & 31) * 3 + int(kind)) * 2 + receives; }
    static bool Accepts(const BucketFilter& f, int bucket) {
        return (f.receivers >> (bucket & 1) & 1) && (f.kinds >> ((bucket >> 1) % 3) & 1) &&
               (f.layers >> ((bucket >> 1) / 3) & 1);
    }
    struct Bucket {
        btDbvt tree;
        std::unique_ptr<CellGrid> grid;
        int count = 0;
        bool updated = false;  // the tree changed since the last step's optimisation
    };
    std::unique_ptr<Bucket[]> buckets{new Bucket[kBuckets]};
    std::vector<int16_t> liveBuckets;  // those with leaves, ascending
    bool bulletBoxesCurrent = false;   // Bullet's broadphase is kept up to date only while rigid bodies exist

    std::vector<Pair> triggerPairs, contactPairs, touchPairs;  // current, sorted by key
    std::vector<Pair> pairScratch, pairFresh, pairMerged;
    std::vector<Pair> touches;  // character contacts since the last step
    std::vector<Event> events;

    bool profiling = false;
    Profile profile;
    // Seconds since `from` added to `to` while profiling; returns now.
    using Clock = std::chrono::steady_clock;
    Clock::time_point Lap(Clock::time_point from, double& to) const {
        if (!profiling) return from;
        Clock::time_point now = Clock::now();
        to += std::chrono::duration<double>(now - from).count();
        return now;
    }
    Clock::time_point Now() const { return profiling ? Clock::now() : Clock::time_point{}; }

    // Scratch of queries (never held across user callbacks).
    btNodeStack nodeStack;
    std::vector<Candidate> candidates;
    // Moves: those made at once plan in moveScratch; a batch of queued ones plans on the
    // pool, each chunk into its own scratch, and applies in the order they were queued.
    MoveScratch moveScratch;
    std::vector<MoveScratch> moveChunks;
    std::vector<QueuedMove> queuedMoves, resolving;
    std::vector<MovePlan> plans;

    // ---- Bodies ----
    int32_t AddBody(Collider& c);
    void RemoveBody(int32_t index);
    BodyParams ReadParams(const Collider& c, bool rigid) const;  // rigid: with its Rigidbody's
    void Build(int32_t index);                                   // (re)creates the Bullet object from the collider
    static void UpdateShape(Body& b);                            // world-space core and box from the stored pose
    void PushPose(Body& b);                                      // the stored pose into our broadphase and Bullet
    void PushToBullet(Body& b);
    bool Sync(int32_t index);                                    // pose and fields; true when the body changed
    bool SyncPose(int32_t index);                                // the transform only
    // The transform's pose into the body (safe on any worker for a body no other one
    // touches), then what that needs done in the broadphase (on the stepping thread).
    PoseChange ReadPose(Body& b) const;
    void CommitPose(int32_t index, PoseChange change);
    bool SyncParams(int32_t index);                              // the collider's fields only
    void SyncChanged();        // every body whose transform changed since the last sync
    void CollectTree(const Transform& t);  // the bodies of t and its descendants into `posed`
    void SyncAll();            // before a step: changed transforms, then every body's fields and listeners
    void MarkMoved(int32_t index);
    void RefreshRigid(GameObject& obj);
    void Detach(Body& b);         // out of Bullet's world and our broadphase
    void RigidsChanged();         // Bullet's boxes are current exactly while rigid bodies exist
    void File(Body& b);           // into its bucket with its current box
    void Unfile(Body& b);
    void SetReceivers(int32_t index, uint8_t receives);  // refiles it when they changed
    void Refile();  // each step: the grids anew, the trees rebalanced
    MeshData* MeshFor(const Mesh* mesh);

    // ---- Pairs ----
    bool LayersCollide(int a, int b) const { return (layerMatrix[a & 31] >> (b & 31)) & 1u; }
    bool Ignored(const Body& a, const Body& b) const;
    bool MayInteract(const Body& a, const Body& b) const;  // layers, ignores, destruction
    static PairKey KeyOf(const Body& a, const Body& b) {
        return a.order < b.order ? PairKey{a.order, b.order} : PairKey{b.order, a.order};
    }
    void DropPairsOf(uint64_t order);

    // ---- Narrow phase ----
    // Bodies of the buckets the filter accepts whose boxes touch [lo, hi], in creation
    // order. Objects being destroyed are still there: MayInteract and Usable leave them out.
    void Candidates(Vec3 lo, Vec3 hi, const BucketFilter& filter, std::vector<Candidate>& out,
                    btNodeStack& stack) const;
    // Those whose boxes the ray from origin along the unit dir meets within reach (any order).
    void RayCandidates(Vec3 origin, Vec3 dir, float reach, const BucketFilter& filter, std::vector<Candidate>& out);
    // Calls fn(triangle) for each triangle of a mesh body whose box touches [lo, hi].
    template <class Fn>
    void ForTriangles(const Body& b, Vec3 lo, Vec3 hi, Fn&& fn) const;
    bool BodyOverlaps(const Body& b, const geo::Core& shape) const;
    bool Usable(const Body& b, LayerMask mask, QueryTriggers triggers) const;

    // ---- Step ----
    void StepRigidBodies(float dt);
    void FindTriggerPairs();
    // The trigger pairs of a moved body (safe on any worker: it reads the world, writes `s`).
    // stillTriggers: some trigger did not move (else a moved solid has none to look for).
    void FindPairsOf(int32_t index, uint32_t listeningSolidLayers, bool stillTriggers, PairScratch& s) const;
    bool TriggerOverlap(const Body& trigger, const Body& other) const;  // swept as they moved
    // A trigger's shape swept along the path it covered since the last step (others as they are).
    static geo::Core Swept(const Body& b);
    void FindContactPairs();
    void Diff(std::vector<Pair>& previous, std::vector<Pair>& current, bool withStay, bool triggerKinds);
    void Dispatch();

    // ---- Character mover (character_mover.cpp) ----
    CollisionFlags Move(CharacterController& cc, Vec3 motion);
    bool Movable(const CharacterController& cc, Vec3 motion) const;
    // The move from the world as it stands (safe on any worker: it reads the world, writes `s`).
    MovePlan PlanMove(const CharacterController& cc, Vec3 motion, MoveScratch& s) const;
    // The plan's results into the controller, its transform and body, and the touches.
    void ApplyMove(CharacterController& cc, const MovePlan& plan, std::vector<MoveContact>& contacts, float dt);
    void DeliverHits(CharacterController& cc, const std::vector<MoveContact>& contacts, size_t begin, size_t end);
    void TakeCounts(MoveScratch& s);  // its counters into the profile
    void QueueMove(CharacterController& cc, Vec3 motion);
    void ResolveQueuedMoves();
};

// Changes whenever the transform or any of its ancestors changes pose or parent.
uint64_t PoseKey(const Transform& t);

inline btVector3 ToBt(Vec3 v) {
    return {v.x, v.y, v.z};
}
inline Vec3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quat FromBt(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}

template <class Fn>
void PhysicsWorld::Impl::ForTriangles(const Body& b, Vec3 lo, Vec3 hi, Fn&& fn) const {
    if (!b.mesh) return;
    // The query box in the mesh's own (unscaled) space, conservatively.
    Quat inv = glm::inverse(b.rotation);
    Vec3 centre = inv * ((lo + hi) * 0.5f - b.position);
    Vec3 half = (hi - lo) * 0.5f;
    Mat4 r = glm::mat4_cast(inv);
    Vec3 ext = glm::abs(Vec3(r[0])) * half.x + glm::abs(Vec3(r[1])) * half.y + glm::abs(Vec3(r[2])) * half.z;
    Vec3 s = b.scale;
    auto safe = [](float v) { return std::abs(v) > 1e-12f ? v : 1e-12f; };
    Vec3 c0 = centre / Vec3(safe(s.x), safe(s.y), safe(s.z));
    Vec3 e0 = ext / glm::abs(Vec3(safe(s.x), safe(s.y), safe(s.z)));
    struct Callback : btTriangleCallback {
        const Body* body;
        Fn* fn;
        void processTriangle(btVector3* t, int, int) override {
            Vec3 p[3];
            for (int i = 0; i < 3; ++i) p[i] = body->position + body->rotation * (body->scale * FromBt(t[i]));
            (*fn)(geo::Core::Triangle(p[0], p[1], p[2]));
        }
    } cb;
    cb.body = &b;
    cb.fn = &fn;
    b.mesh->shape->processAllTriangles(&cb, ToBt(c0 - e0), ToBt(c0 + e0));
}

}  // namespace eng
