#pragma once
// The physics world of one World (on Bullet): colliders, trigger volumes, rigid
// bodies, the character mover and the queries. Reach it as world.Get<PhysicsWorld>();
// that is the one way in, for the queries as for everything else.
//
// Each physics step it syncs transforms to the physics world, simulates rigid bodies,
// then calls the trigger callbacks (OnTriggerEnter/Stay/Exit on the objects of both
// colliders of a pair, once per entry; trigger-trigger pairs count) and the contact
// callbacks (OnCollisionEnter), in the order of the pairs' creation. A trigger moved by
// its transform is tested along the path it covered since the last step, so a fast one
// cannot pass through a thin wall or a character unnoticed. Objects created or destroyed
// inside a callback are safe: the new ones join at the next step, destroyed ones are
// skipped. Objects being destroyed take part in no later step or query.
//
// Pairs are filtered by the layer collision matrix (content/physics.json, see
// IgnoreLayerCollision) and by IgnoreCollision; colliders on the same object never pair.
// Touching counts as overlapping. Filters cost nothing when they say no: the broadphase
// keeps each layer's colliders apart (and solids that stay put, solids that move and
// triggers apart), so a query or a trigger looks only where its layer meets. A trigger
// pair is looked for only while a component on either object has a trigger callback
// (one added at run time hears an overlap from the next step, as an entry), and an
// event only made when one of them has that callback. Triggers never block a Move.
// The pair set persists from step to step: only the pairs of colliders that moved (or
// changed shape, layer or listeners) are looked for again.
//
// Transforms are synced to the physics world before every step, query and Move, for
// the colliders whose transform (or an ancestor's) changed since: the world lists the
// changed transforms, so colliders that stay put cost nothing. Collider fields set by
// code (size, radius, isTrigger, layer...) are seen from the next physics step, those
// of a collider added since the last step at once.
//
// The step's parallel parts (reading changed transforms and fields, the trigger pair
// search, the queued moves of CharacterController::QueueSimpleMove) can share the work
// with worker threads (SetThreads); the pairs, moves, events and callbacks are the
// same, in the same order, on any number of them.
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/system.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace eng {

class World;
class Rigidbody;

enum class QueryTriggers { Collide, Ignore };

// Layer 2 ("Ignore Raycast") is left out unless a mask names it.
inline constexpr LayerMask kDefaultRaycastLayers{~(1u << 2)};
inline constexpr float kInfiniteDistance = 1e30f;

struct RaycastHit {
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 1, 0};    // of the surface hit, toward the ray's origin
    float distance = 0;      // from the origin, metres
    Ref<Collider> collider;  // null once the collider is gone
    GameObject* gameObject() const;
    Transform* transform() const;
    Rigidbody* rigidbody() const;
};

class PhysicsWorld : public System {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Metres per second squared; content/physics.json sets it.
    Vec3 gravity() const;
    void SetGravity(Vec3 g);

    // ---- Queries (world space, metres; direction need not be unit length) ----------------
    // Colliders that contain the origin are ignored (a character's own capsule never
    // blocks its probes). The nearest hit wins; on a tie the older collider.
    // A zero direction hits nothing.
    bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = kInfiniteDistance,
                 LayerMask mask = kDefaultRaycastLayers, QueryTriggers triggers = QueryTriggers::Collide);
    // The first collider on the segment from start to end.
    bool Linecast(Vec3 start, Vec3 end, RaycastHit& hit, LayerMask mask = kDefaultRaycastLayers,
                  QueryTriggers triggers = QueryTriggers::Collide);
    // Fills `out` (cleared first) with the colliders touching the sphere, in creation
    // order, and returns their number. Colliders that contain the centre count too (a
    // monster standing on the probe's centre is found); only rays skip the one they start in.
    size_t OverlapSphere(Vec3 center, float radius, std::vector<Collider*>& out, LayerMask mask = kDefaultRaycastLayers,
                         QueryTriggers triggers = QueryTriggers::Collide);

    // ---- Pair filters ----------------------------------------------------------------------
    // Stops (or restores) all contact and trigger reports between two colliders; an
    // existing overlap ends without an exit callback.
    void IgnoreCollision(const Collider& a, const Collider& b, bool ignore = true);
    bool GetIgnoreCollision(const Collider& a, const Collider& b) const;
    // The layer collision matrix: layers 0 to 31; out-of-range layers are ignored.
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;

    // Static solid geometry (colliders without a Rigidbody that are neither triggers nor
    // characters) as world-space triangles, for baking navigation. Spheres and capsules
    // are given as their boxes. Front faces: cross(b - a, c - a) points out. In the
    // colliders' creation order: a scene gives the same input whatever was loaded before.
    void CollectStaticGeometry(std::vector<Vec3>& vertices, std::vector<int>& indices);

    // Reads content/physics.json ({"gravity": [x, y, z], "ignoreLayers": [["A", "B"], ...]});
    // throws LoadError naming the file and path. A missing file keeps the defaults.
    void LoadSettings();

    // Counters for benchmarks and tests.
    struct Stats {
        size_t bodies = 0;
        size_t triggerPairs = 0;  // overlapping after the last step
        size_t moved = 0;         // bodies whose trigger pairs the next step looks for again
    };
    Stats stats() const;

    // Where the physics time goes, summed since profiling was switched on (benchmarks).
    struct Profile {
        double syncSeconds = 0;         // transforms into the broadphase, tree upkeep
        double rigidSeconds = 0;        // Bullet's simulation of rigid bodies
        double pairSeconds = 0;         // trigger and contact pairs
        double dispatchSeconds = 0;     // trigger and contact callbacks
        double moveSeconds = 0;         // the moves made at once, in all: planning, results, callbacks
        double queuedPlanSeconds = 0;   // planning the queued moves' batches (on the pool)
        double queuedApplySeconds = 0;  // their results and callbacks
        // Thread time of every move's obstacle gathering (its broadphase query) and its
        // sweeps, summed over the threads.
        double gatherSeconds = 0, sweepSeconds = 0;
        uint64_t steps = 0, moves = 0, obstacles = 0, sweeps = 0, triggerTests = 0, events = 0;
    };
    void SetProfiling(bool on);  // switching on starts from zero

    // Threads of the step's parallel parts, this one included: 1 (the default) works on
    // the stepping thread alone, 0 uses every core.
    void SetThreads(int threads);
    int threads() const;
    const Profile& profile() const;

    // ---- Used by the physics components -------------------------------------------------
    void Add(Collider& c);
    void Remove(Collider& c);
    void RigidbodyChanged(GameObject& obj);  // a Rigidbody appeared, went or changed mode
    CollisionFlags Move(CharacterController& cc, Vec3 motion);
    void QueueMove(CharacterController& cc, Vec3 motion);  // see CharacterController::QueueSimpleMove
    Bounds BoundsOf(const Collider& c) const;
    Vec3 RigidVelocity(const Rigidbody& rb, bool angular) const;
    void SetRigidVelocity(Rigidbody& rb, Vec3 v, bool angular);
    void AddRigidForce(Rigidbody& rb, Vec3 force, ForceMode mode);

    // ---- System -----------------------------------------------------------------------------
    void PhysicsStep(float dt) override;
    void AfterUpdate() override;
    void EndFrame() override;
    void SceneLoaded() override;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
