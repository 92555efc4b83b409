/*
 * Mirrors colliders into a slot array of bodies, files their boxes into buckets and hands Bullet
 * what rigid bodies may meet. A step resolves queued moves, syncs transforms and fields, refiles,
 * steps Bullet, works out the trigger and contact pairs, compares them with the last step's and
 * then runs callbacks from a queue of events. Queries sync changed transforms first, then test the
 * buckets' candidates exactly. Slots are reused, so pairs and the moved and fresh lists also carry
 * the collider's creation order to tell a stale entry.
 */
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/core/loader.h"
#include "engine/physics/internal.h"

namespace eng {

namespace {

// Contact points of rigid bodies count as touching up to this far apart.
constexpr float kTouchDistance = 0.01f;

// Hooks are read from the component types, so a component counts whether or not it is enabled. An
// object with one component that has OnTriggerEnter and another that has OnCollisionEnter gives 1
// | 8 = 9.
uint8_t ReceiversOf(const GameObject& o) {
    uint32_t hooks = 0;
    for (const auto& c : o.components()) hooks |= c->type().hooks;
    return uint8_t((hooks & kHookOnTriggerEnter ? kReceivesEnter : 0) | (hooks & kHookOnTriggerStay ? kReceivesStay : 0) |
                   (hooks & kHookOnTriggerExit ? kReceivesExit : 0) |
                   (hooks & kHookOnCollisionEnter ? kReceivesCollision : 0));
}

// Up to 24 entries are sorted by insertion, which has little overhead on a short list; beyond that
// its quadratic swaps would cost more than std::sort.
template <class Less>
void SortSmall(std::vector<Candidate>& v, Less less) {
    if (v.size() > 24) {
        std::sort(v.begin(), v.end(), less);
        return;
    }
    for (size_t i = 1; i < v.size(); ++i)
        for (size_t j = i; j > 0 && less(v[j], v[j - 1]); --j) std::swap(v[j], v[j - 1]);
}

// A sphere under uneven scale stays a sphere, as large as its most stretched axis: scale (1, -3,
// 2) gives 3.
float MaxAbs(Vec3 v) {
    return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)});
}

Vec3 AxisOf(int direction) {
    return direction == 0 ? Vec3(1, 0, 0) : direction == 2 ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
}

// Values outside 0 to 2 become 1, the Y axis, because UpdateShape indexes the scale with the
// direction.
int ClampDirection(int d) {
    return d < 0 || d > 2 ? 1 : d;
}

}  // namespace

uint64_t PoseKey(const Transform& t) {
    // Walks from the transform up to the root and mixes each address with its version, so a new
    // parent changes the key as well as a new pose. The multiplication after each link makes the
    // order of the chain count. ReadPose takes an equal key to mean that nothing moved.
    uint64_t k = 0xcbf29ce484222325ull;
    for (const Transform* p = &t; p; p = p->parent())
        k = (k ^ (uint64_t(reinterpret_cast<uintptr_t>(p)) + p->version())) * 0x100000001b3ull;
    return k;
}

// ---- Impl: construction ------------------------------------------------------------------

PhysicsWorld::Impl::Impl(World& w) : world(w) {
    filter.impl = this;
    // Bullet's own pairs matter only to rigid bodies: find them when those are stepped,
    // not on every box update.
    broadphase.m_deferedcollide = true;
    // Boxes stretched ahead of a moving body, so it is not re-filed every step.
    broadphase.m_prediction = 0.5f;
    // Bullet asks this filter before it keeps a pair, which makes layers and ignored pairs hold
    // for rigid bodies too.
    dynamics.getPairCache()->setOverlapFilterCallback(&filter);
    // At a step Bullet recomputes the boxes of active objects only. Sleeping ones, as plain
    // colliders are here, keep a stale box unless PushToBullet refreshes it.
    dynamics.setForceUpdateAllAabbs(false);
    dynamics.setGravity(ToBt(gravity));
    // All layers collide until a setting clears a bit.
    std::fill(std::begin(layerMatrix), std::end(layerMatrix), ~0u);
}

PhysicsWorld::Impl::~Impl() {
    // The bodies are declared after the Bullet world and so destroyed before it; without this loop
    // the world's own destructor would walk pointers to freed objects. Those that never joined it
    // have no broadphase handle and are skipped.
    for (Body& b : bodies)
        if (b.btObject && b.btObject->getBroadphaseHandle()) dynamics.removeCollisionObject(b.btObject.get());
}

bool PhysicsWorld::Impl::Filter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
        !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
        return false;
    // The user index is the slot in bodies. Build sets it before the object joins Bullet's world,
    // since this lookup would otherwise read a wrong slot.
    auto* oa = static_cast<btCollisionObject*>(a->m_clientObject);
    auto* ob = static_cast<btCollisionObject*>(b->m_clientObject);
    return impl->MayInteract(impl->bodies[size_t(oa->getUserIndex())], impl->bodies[size_t(ob->getUserIndex())]);
}

// ---- Impl: bodies ------------------------------------------------------------------------

BodyParams PhysicsWorld::Impl::ReadParams(const Collider& c, bool rigid) const {
    // Only the fields the shape uses are filled and the rest keep their defaults, so comparing two
    // results shows just the changes that matter to this shape. It must stay a pure read: SyncAll
    // calls it from the pool's workers.
    BodyParams p;
    p.trigger = c.isTrigger;
    p.layer = c.gameObject().layer;
    switch (c.shape()) {
        case Collider::Shape::Box: {
            auto& b = static_cast<const BoxCollider&>(c);
            p.center = b.center;
            p.size = b.size;
            break;
        }
        case Collider::Shape::Sphere: {
            auto& s = static_cast<const SphereCollider&>(c);
            p.center = s.center;
            p.radius = s.radius;
            break;
        }
        case Collider::Shape::Capsule: {
            auto& k = static_cast<const CapsuleCollider&>(c);
            p.center = k.center;
            p.radius = k.radius;
            p.height = k.height;
            // Clamped here and not later, so that two out-of-range values compare equal and cause
            // no rebuild.
            p.direction = ClampDirection(k.direction);
            break;
        }
        case Collider::Shape::Mesh:
            p.mesh = static_cast<const MeshCollider&>(c).mesh.get();
            break;
        case Collider::Shape::Character: {
            auto& k = static_cast<const CharacterController&>(c);
            p.center = k.center;
            p.radius = k.radius;
            p.height = k.height;
            // A character is solid whatever its isTrigger field says.
            p.trigger = false;
            break;
        }
    }
    // When the Rigidbody is gone, rigid stays false; that differs from the stored parameters and
    // makes SyncParams rebuild the body as a plain one.
    if (rigid)
        if (Rigidbody* rb = c.GetComponent<Rigidbody>()) {
            p.rigid = true;
            p.kinematic = rb->isKinematic;
            p.useGravity = rb->useGravity;
            p.mass = rb->mass;
            p.drag = rb->drag;
            p.angularDrag = rb->angularDrag;
            // freezeRotation sets the three rotation bits together: with freezePositionX it gives
            // 1 + 8 + 16 + 32 = 57.
            p.freeze = uint8_t(rb->freezePositionX | rb->freezePositionY << 1 | rb->freezePositionZ << 2 |
                               (rb->freezeRotationX || rb->freezeRotation) << 3 |
                               (rb->freezeRotationY || rb->freezeRotation) << 4 |
                               (rb->freezeRotationZ || rb->freezeRotation) << 5);
        }
    return p;
}

// Needs the pose, scale, parameters and mesh to be stored in the body already, and writes only
// that body, which lets ReadPose run it on a worker.
void PhysicsWorld::Impl::UpdateShape(Body& b) {
    const BodyParams& p = b.params;
    Vec3 centre = b.position + b.rotation * (b.scale * p.center);
    switch (b.shape) {
        case Collider::Shape::Box:
            // Absolute values undo a mirrored scale, and the floor keeps a flat box from having
            // axes of length zero: size (2, 0, 2) at scale 1 gives half extents (1, 0.0001, 1).
            b.core = geo::Core::Box(centre, b.rotation, glm::max(glm::abs(b.scale * p.size) * 0.5f, Vec3(1e-4f)));
            break;
        case Collider::Shape::Sphere:
            b.core = geo::Core::Point(centre, std::fabs(p.radius) * MaxAbs(b.scale));
            break;
        // The height includes both round ends, so the segment is what remains after the radius is
        // taken off. Radius 0.5, height 2 along Y at scale (1, 2, 3): the radius becomes 0.5 * 3 =
        // 1.5 and the half segment 2 * 2 / 2 - 1.5 = 0.5. A capsule shorter than its ends shrinks
        // to a sphere.
        case Collider::Shape::Capsule: {
            int d = p.direction;
            Vec3 s = glm::abs(b.scale);
            float axisScale = s[d];
            float radialScale = std::max(s[(d + 1) % 3], s[(d + 2) % 3]);
            float r = std::fabs(p.radius) * radialScale;
            float h = std::max(std::fabs(p.height) * axisScale * 0.5f - r, 0.0f);
            Vec3 axis = b.rotation * AxisOf(d);
            b.core = geo::Core::Segment(centre - axis * h, centre + axis * h, r);
            break;
        }
        // Rotation is left out of both the centre and the axis: a character stands upright however
        // its object turns. ReadPose relies on this to see that a turn moved nothing.
        case Collider::Shape::Character: {
            Vec3 s = glm::abs(b.scale);
            Vec3 c = b.position + b.scale * p.center;
            float r = std::fabs(p.radius) * std::max(s.x, s.z);
            float h = std::max(std::fabs(p.height) * s.y * 0.5f - r, 0.0f);
            b.core = geo::Core::Segment(c - Vec3(0, h, 0), c + Vec3(0, h, 0), r);
            break;
        }
        case Collider::Shape::Mesh: {
            // Without usable triangles the box is just the position. A mesh has no core: its
            // triangles are tested one by one in ForTriangles.
            b.lo = b.hi = b.position;
            if (!b.mesh || !p.mesh) return;
            Vec3 mlo = p.mesh->boundsMin, mhi = p.mesh->boundsMax;
            bool first = true;
            // The three low bits of i choose min or max per axis, so i = 5 is the corner with max
            // x, min y and max z. Boxing the eight turned corners encloses the turned mesh, though
            // not always tightly.
            for (int i = 0; i < 8; ++i) {
                Vec3 corner((i & 1) ? mhi.x : mlo.x, (i & 2) ? mhi.y : mlo.y, (i & 4) ? mhi.z : mlo.z);
                Vec3 w = b.position + b.rotation * (b.scale * corner);
                b.lo = first ? w : glm::min(b.lo, w);
                b.hi = first ? w : glm::max(b.hi, w);
                first = false;
            }
            return;
        }
    }
    b.core.Bounds(b.lo, b.hi);
}

void PhysicsWorld::Impl::PushPose(Body& b) {
    // A mesh collider without triangles has no Bullet object and stays out of both broadphases.
    // Build must therefore create the object before it calls this.
    if (!b.btObject) return;
    File(b);
    // Bullet needs the pose of what a rigid body may meet only while there are some.
    if (bulletBoxesCurrent || b.rigid()) PushToBullet(b);
}

void PhysicsWorld::Impl::PushToBullet(Body& b) {
    btTransform xf;
    // A mesh's triangles are stored relative to the transform, while the other Bullet shapes are
    // centred on their origin. The collider's centre offset is already part of the core, so the
    // core's centre is what Bullet gets.
    if (b.shape == Collider::Shape::Mesh) {
        xf.setOrigin(ToBt(b.position));
        xf.setRotation(ToBt(b.rotation));
    } else {
        xf.setOrigin(ToBt(b.core.Centre()));
        xf.setRotation(ToBt(b.shape == Collider::Shape::Character ? kIdentity : b.rotation));
    }
    b.btObject->setWorldTransform(xf);
    // Bullet keeps a second pose to interpolate from; setting both leaves no trace of the old
    // place when a simulated body is put somewhere else.
    if (btRigidBody* rb = b.rigid(); rb && !rb->isKinematicObject()) {
        rb->setInterpolationWorldTransform(xf);
        rb->activate(true);
    }
    // During Build the object has not joined Bullet's world yet, and its box is computed when it
    // does.
    if (b.btObject->getBroadphaseHandle()) dynamics.updateSingleAabb(b.btObject.get());
}

MeshData* PhysicsWorld::Impl::MeshFor(const Mesh* mesh) {
    if (!mesh || mesh->triangleCount() == 0) return nullptr;
    // Built once per mesh and found by its address afterwards. Scale is not baked in, so colliders
    // of different sizes can share the data.
    auto& slot = meshes[mesh];
    if (slot) return slot.get();
    auto d = std::make_unique<MeshData>();
    d->vertices.reserve(mesh->vertices.size() * 3);
    for (const Vertex& v : mesh->vertices) {
        d->vertices.push_back(v.position.x);
        d->vertices.push_back(v.position.y);
        d->vertices.push_back(v.position.z);
    }
    d->indices.assign(mesh->indices.begin(), mesh->indices.begin() + long(mesh->triangleCount() * 3));
    // Bullet's array keeps pointers into the two vectors rather than copies. They must not be
    // resized or freed while the shape lives, which is why MeshData holds them together.
    d->array = std::make_unique<btTriangleIndexVertexArray>(int(mesh->triangleCount()), d->indices.data(),
                                                            int(3 * sizeof(int)), int(mesh->vertices.size()),
                                                            d->vertices.data(), int(3 * sizeof(btScalar)));
    d->shape = std::make_unique<btBvhTriangleMeshShape>(d->array.get(), true);
    slot = std::move(d);
    return slot.get();
}

// Runs for a new body and again whenever its shape, scale or rigid settings change. The slot index
// stays the same; the Bullet shape and object are made anew.
void PhysicsWorld::Impl::Build(int32_t index) {
    Body& b = bodies[size_t(index)];
    Collider& c = *b.collider;
    // A rebuild makes a new Bullet body, so the velocities are saved here and restored at the end:
    // changing a field in flight does not stop the object.
    Vec3 linear(0), angular(0);
    if (btRigidBody* rb = b.rigid()) {
        linear = FromBt(rb->getLinearVelocity());
        angular = FromBt(rb->getAngularVelocity());
    }
    // Detach comes first because it still needs the old object's broadphase handle and the old
    // trigger flag. The object is then freed before the shape it points to.
    Detach(b);
    b.btObject.reset();
    b.btShape.reset();

    // Simulated when a Rigidbody is on the object and this is its first plain collider.
    bool rigid = false;
    if (b.shape != Collider::Shape::Mesh && b.shape != Collider::Shape::Character)
        if (Rigidbody* rb = c.GetComponent<Rigidbody>(); rb && rb->enabled()) {
            // The first enabled collider that is neither a mesh nor a character decides. With two
            // boxes on one object, the first is simulated and the second is built as a plain
            // collider.
            for (Collider* other : c.gameObject().GetComponents<Collider>())
                if (other->enabled() && other->shape() != Collider::Shape::Mesh &&
                    other->shape() != Collider::Shape::Character) {
                    rigid = other == &c;
                    break;
                }
        }
    b.params = ReadParams(c, rigid);
    const Transform& t = c.transform();
    b.position = t.position();
    b.rotation = t.rotation();
    b.scale = t.lossyScale();
    b.poseKey = PoseKey(t);
    // File chooses the bucket from these flags, the layer and the receivers, so all of them have
    // to be set before PushPose below.
    b.character = b.shape == Collider::Shape::Character;
    b.trigger = b.params.trigger;
    b.dynamic = rigid && !b.params.kinematic;
    b.kinematic = rigid && b.params.kinematic;
    b.receives = ReceiversOf(*b.object);
    b.mesh = b.shape == Collider::Shape::Mesh ? MeshFor(b.params.mesh) : nullptr;
    // Comes after the parameters, pose and mesh, since it reads them all; the Bullet shapes below
    // take their sizes from its result.
    UpdateShape(b);

    switch (b.shape) {
        case Collider::Shape::Box:
            // Each core axis has the length of its half extent, which is what Bullet's box
            // expects.
            b.btShape = std::make_unique<btBoxShape>(
                btVector3(glm::length(b.core.axis[0]), glm::length(b.core.axis[1]), glm::length(b.core.axis[2])));
            break;
        case Collider::Shape::Sphere:
            b.btShape = std::make_unique<btSphereShape>(std::max(b.core.radius, 1e-4f));
            break;
        case Collider::Shape::Capsule:
        // Bullet's capsule length leaves out the round ends, so it is the distance between the
        // segment's two points. A capsule shrunk to a sphere gets length 0.
        case Collider::Shape::Character: {
            float r = std::max(b.core.radius, 1e-4f);
            float len = glm::length(b.core.p[1] - b.core.p[0]);
            int d = b.shape == Collider::Shape::Character ? 1 : b.params.direction;
            if (d == 0)
                b.btShape = std::make_unique<btCapsuleShapeX>(r, len);
            else if (d == 2)
                b.btShape = std::make_unique<btCapsuleShapeZ>(r, len);
            else
                b.btShape = std::make_unique<btCapsuleShape>(r, len);
            break;
        }
        case Collider::Shape::Mesh:
            if (!b.mesh) break;
            b.btShape = std::make_unique<btScaledBvhTriangleMeshShape>(b.mesh->shape.get(), ToBt(b.scale));
            break;
    }
    // Marked before the early return, so a mesh collider that has just lost its mesh still has its
    // old pairs dropped at the next step.
    MarkMoved(index);
    if (!b.btShape) return;  // a mesh collider without a mesh touches nothing

    int group, mask;
    // Both sides must accept each other: plain bodies accept only dynamic ones, so two static
    // colliders never make a Bullet pair. A trigger's empty mask leaves it without any.
    if (b.trigger) {
        group = kGroupTrigger, mask = 0;
    } else if (b.dynamic) {
        group = kGroupDynamic, mask = kGroupStatic | kGroupDynamic | kGroupKinematic | kGroupCharacter;
    } else {
        group = b.kinematic ? kGroupKinematic : b.character ? kGroupCharacter : kGroupStatic;
        mask = kGroupDynamic;
    }
    if (rigid) {
        const BodyParams& p = b.params;
        // Bullet reads mass 0 as immovable, so a dynamic body is given at least 0.0001.
        float mass = b.dynamic ? std::max(p.mass, 1e-4f) : 0.0f;
        btVector3 inertia(0, 0, 0);
        if (b.dynamic) b.btShape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, b.btShape.get(), inertia);
        info.m_linearDamping = std::clamp(p.drag, 0.0f, 1.0f);
        info.m_angularDamping = std::clamp(p.angularDrag, 0.0f, 1.0f);
        auto rb = std::make_unique<btRigidBody>(info);
        int flags = rb->getCollisionFlags();
        if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        if (b.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        rb->setCollisionFlags(flags);
        // Bullet gives a body the world's gravity when it is added unless this flag is set, so the
        // flag must come before addRigidBody.
        if (!p.useGravity) {
            rb->setFlags(rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            rb->setGravity(btVector3(0, 0, 0));
        }
        // A factor of 0 stops motion on that axis. Freeze bits 57 give linear (0, 1, 1) and
        // angular (0, 0, 0).
        rb->setLinearFactor(btVector3(p.freeze & 1 ? 0 : 1, p.freeze & 2 ? 0 : 1, p.freeze & 4 ? 0 : 1));
        rb->setAngularFactor(btVector3(p.freeze & 8 ? 0 : 1, p.freeze & 16 ? 0 : 1, p.freeze & 32 ? 0 : 1));
        rb->setActivationState(DISABLE_DEACTIVATION);
        rb->setUserIndex(index);
        b.btObject = std::move(rb);
        // Placed before it is added, so it enters Bullet's broadphase with the box of its real
        // pose.
        PushPose(b);
        btRigidBody* body = b.rigid();
        dynamics.addRigidBody(body, group, mask);
        if (b.dynamic) {
            body->setLinearVelocity(ToBt(linear));
            body->setAngularVelocity(ToBt(angular));
        }
        // Listed before the call: RigidsChanged looks at whether the list is empty, and the first
        // entry makes it bring the boxes of the plain bodies up to date.
        rigids.push_back(index);
        RigidsChanged();
    } else {
        b.btObject = std::make_unique<btCollisionObject>();
        b.btObject->setCollisionShape(b.btShape.get());
        int flags = b.character ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        if (b.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        b.btObject->setCollisionFlags(flags);
        // Not simulated: Bullet leaves its box alone; we update it when it moves.
        b.btObject->forceActivationState(ISLAND_SLEEPING);
        b.btObject->setUserIndex(index);
        PushPose(b);
        // Bullet pairs nothing with a plain trigger: it lives in our broadphase only.
        if (!b.trigger) dynamics.addCollisionObject(b.btObject.get(), group, mask);
    }
    // Listed again because Detach took it out. FindTriggerPairs compares the length of this list
    // with the number of moved triggers, so an index may stand in it only once.
    if (b.trigger) triggers.push_back(index);
}

int32_t PhysicsWorld::Impl::AddBody(Collider& c) {
    int32_t index;
    // Growing the array can move the bodies in memory, so a Body reference does not survive an
    // AddBody; a slot index does.
    if (!freeBodies.empty()) {
        index = freeBodies.back();
        freeBodies.pop_back();
    } else {
        index = int32_t(bodies.size());
        bodies.emplace_back();
    }
    Body& b = bodies[size_t(index)];
    b = Body{};
    b.collider = &c;
    b.object = &c.gameObject();
    b.shape = c.shape();
    b.order = c.creationOrder();
    c.body_ = index;
    const uint32_t slot = b.object->handle().index;
    if (slot >= bodyOfObject.size()) bodyOfObject.resize(slot + 1, -1);
    // The new body goes to the front of its object's list, which is linked by slot index and ends
    // with -1.
    b.nextOnObject = bodyOfObject[slot];
    bodyOfObject[slot] = index;
    // Build reads the collider, object and shape from the slot, so they are filled in above. The
    // previous centre is set after it, from the finished shape, so a new trigger has nothing to
    // sweep.
    Build(index);
    b.prevCentre = b.core.Centre();
    // Remembered until the next step, so that fields set right after the collider was added are
    // picked up by queries too.
    fresh.push_back({index, b.order});
    return index;
}

// The collider's object must still be alive: its handle finds the list to unlink from.
void PhysicsWorld::Impl::RemoveBody(int32_t index) {
    Body& b = bodies[size_t(index)];
    Detach(b);
    // The slot may soon hold another collider, so pairs that name it have to go now. They end
    // without an exit event.
    DropPairsOf(b.order);
    // The pointer walks over the links themselves, so taking out the first body and one in the
    // middle are the same write.
    int32_t* link = &bodyOfObject[b.object->handle().index];
    for (; *link >= 0; link = &bodies[size_t(*link)].nextOnObject)
        if (*link == index) {
            *link = b.nextOnObject;
            break;
        }
    b.collider->body_ = -1;
    // Clearing the slot also resets its order and collider, by which entries still in the moved
    // and fresh lists are recognised as stale.
    b = Body{};
    freeBodies.push_back(index);
}

void PhysicsWorld::Impl::Detach(Body& b) {
    // The index comes from the address, so b must be an element of bodies and not a copy.
    const int32_t index = int32_t(&b - bodies.data());
    if (btRigidBody* rb = b.rigid())
        dynamics.removeRigidBody(rb);
    else if (b.btObject && b.btObject->getBroadphaseHandle())
        dynamics.removeCollisionObject(b.btObject.get());
    Unfile(b);
    // Relies on the flag the body was filed with; Build overwrites it only after this call.
    if (b.trigger) std::erase(triggers, index);
    if (std::erase(rigids, index)) RigidsChanged();
}

void PhysicsWorld::Impl::RigidsChanged() {
    bool want = !rigids.empty();
    // Only the change from none to some does work: plain bodies skip Bullet while nothing is
    // simulated, so their poses there may be old. Rigid bodies are left out since PushPose keeps
    // them current at all times.
    if (want && !bulletBoxesCurrent)
        for (Body& b : bodies)
            if (b.btObject && !b.rigid()) PushToBullet(b);
    bulletBoxesCurrent = want;
}

void PhysicsWorld::Impl::File(Body& b) {
    // Trigger wins over the other flags: a trigger on a simulated object is filed among the
    // triggers.
    const Kind kind = b.trigger                                  ? Kind::Trigger
                      : b.character || b.dynamic || b.kinematic ? Kind::Moving
                                                                 : Kind::Static;
    // Layer 5, Moving and with trigger callbacks gives ((5 * 3) + 1) * 2 + 1 = 33.
    const int bucket = BucketOf(b.params.layer, kind, (b.receives & kReceivesTrigger) != 0);
    // A new layer, kind or set of listeners can mean another bucket. Unfile sets the body's bucket
    // to -1, so the test for fresh has to come after it.
    if (b.bucket >= 0 && b.bucket != bucket) Unfile(b);
    Bucket& k = buckets[size_t(bucket)];
    const auto index = int32_t(&b - bodies.data());
    const bool fresh = b.bucket < 0;
    if (kind == Kind::Static) {
        btDbvtVolume box = btDbvtVolume::FromMM(ToBt(b.lo), ToBt(b.hi));
        // The tree's leaf carries the slot index in place of a pointer, and LeafCollector turns it
        // back.
        if (fresh)
            b.leaf = k.tree.insert(box, reinterpret_cast<void*>(intptr_t(index)));
        else
            k.tree.update(b.leaf, box);
        k.updated = true;
    } else {
        if (!k.grid) k.grid = std::make_unique<CellGrid>();
        if (fresh)
            k.grid->Insert(index, b.order, b.lo, b.hi);
        else
            k.grid->Move(index, b.lo, b.hi);
    }
    if (!fresh) return;
    b.bucket = int16_t(bucket);
    // The first body makes a bucket live. Inserting at the upper bound keeps the list ascending,
    // and queries then skip the empty buckets altogether.
    if (k.count++ == 0) liveBuckets.insert(std::upper_bound(liveBuckets.begin(), liveBuckets.end(), bucket), int16_t(bucket));
}

void PhysicsWorld::Impl::Unfile(Body& b) {
    if (b.bucket < 0) return;
    Bucket& k = buckets[size_t(b.bucket)];
    // Only Static buckets hand out a leaf, so having one tells a tree from a grid.
    if (b.leaf) {
        k.tree.remove(b.leaf);
        b.leaf = nullptr;
    } else {
        k.grid->Remove(int32_t(&b - bodies.data()));
    }
    if (--k.count == 0) std::erase(liveBuckets, b.bucket);
    b.bucket = -1;
}

void PhysicsWorld::Impl::SetReceivers(int32_t index, uint8_t r) {
    Body& b = bodies[size_t(index)];
    if (r == b.receives) return;
    b.receives = r;
    // A body that was never filed, such as a mesh without triangles, stays unfiled.
    if (b.bucket >= 0) File(b);
    // Pairs without a listener on either side are not searched for, so a new listener may have
    // overlaps that nobody recorded.
    MarkMoved(index);
}

void PhysicsWorld::Impl::Refile() {
    // Grids are filed anew; a few leaves of each changed tree re-filed keep it balanced.
    for (int16_t k : liveBuckets) {
        Bucket& bucket = buckets[size_t(k)];
        if (bucket.grid) bucket.grid->Rebuild();
        if (!bucket.updated || !bucket.tree.m_root) continue;
        bucket.updated = false;
        // One leaf plus one per hundred is refiled: a tree of 250 leaves gets 3.
        bucket.tree.optimizeIncremental(1 + bucket.tree.m_leaves / 100);
    }
}

void PhysicsWorld::Impl::MarkMoved(int32_t index) {
    Body& b = bodies[size_t(index)];
    // The flag keeps a body from being listed twice before the next step; FindTriggerPairs clears
    // it.
    if (b.moved) return;
    b.moved = true;
    moved.push_back({index, b.order});
}

bool PhysicsWorld::Impl::Sync(int32_t index) {
    if (!bodies[size_t(index)].collider) return false;
    const bool reshaped = SyncParams(index);
    // SyncPose stands first in the expression so that it runs even when the fields changed. After
    // a rebuild it finds the stored key up to date and does nothing.
    return SyncPose(index) || reshaped;
}

bool PhysicsWorld::Impl::SyncParams(int32_t index) {
    Body& b = bodies[size_t(index)];
    // Reads with the same rigid answer as the stored parameters. Otherwise a second, plain
    // collider on a simulated object would look changed at each sync.
    BodyParams p = ReadParams(*b.collider, b.params.rigid);
    if (p == b.params) return false;
    // Comparing with the old layer put back shows whether the layer alone changed. That needs only
    // a new bucket, not a new Bullet shape and object.
    BodyParams sameLayer = p;
    sameLayer.layer = b.params.layer;
    if (sameLayer == b.params) {
        b.params.layer = p.layer;
        if (b.bucket >= 0) File(b);
        MarkMoved(index);
    } else {
        Build(index);  // reshaped (fields set after it was added): built anew where it stands
    }
    return true;
}

bool PhysicsWorld::Impl::SyncPose(int32_t index) {
    if (!bodies[size_t(index)].collider) return false;
    const PoseChange change = ReadPose(bodies[size_t(index)]);
    CommitPose(index, change);
    return change != PoseChange::None;
}

PoseChange PhysicsWorld::Impl::ReadPose(Body& b) const {
    const Transform& t = b.object->transform();
    const uint64_t key = PoseKey(t);
    if (key == b.poseKey) return PoseChange::None;
    b.poseKey = key;
    // Scale is part of the Bullet shape, so a new one needs a rebuild. That changes shared state,
    // so it is left to CommitPose, and Build reads the whole pose again.
    if (t.lossyScale() != b.scale) return PoseChange::Rescaled;
    b.position = t.position();
    b.rotation = t.rotation();
    // The new position and rotation are stored in any case; the comparison with the old shape only
    // decides whether the body must be refiled and its pairs looked for again.
    const geo::Core was = b.core;
    UpdateShape(b);
    // A turn that leaves the shape where it was (a character's, a sphere's about its
    // centre) moves nothing: a crowd turning toward its target costs no refiling.
    if (!b.mesh && b.shape != Collider::Shape::Mesh && !b.rigid() && b.core == was) return PoseChange::None;
    return PoseChange::Moved;
}

// Touches the shared buckets, Bullet and the moved list, so it must not run on the pool. Build
// marks the body as moved by itself.
void PhysicsWorld::Impl::CommitPose(int32_t index, PoseChange change) {
    if (change == PoseChange::Rescaled) {
        Build(index);
    } else if (change == PoseChange::Moved) {
        PushPose(bodies[size_t(index)]);
        MarkMoved(index);
    }
}

void PhysicsWorld::Impl::SyncChanged() {
    // Fields are often set right after a collider is added: new ones are looked at each time.
    for (const MovedBody& f : fresh)
        if (bodies[size_t(f.body)].order == f.order && bodies[size_t(f.body)].collider) SyncParams(f.body);
    // With an unchanged counter, repeated queries between two changes cost little more than the
    // check of the fresh bodies.
    const uint64_t now = world.transformChanges();
    if (now == seenChanges) return;
    seenChanges = now;
    world.TakeChangedTransforms(changed);
    // A parent and its child may both be listed. The new round number lets CollectTree take each
    // body once, which the parallel read below depends on: two workers must not write the same
    // body.
    ++syncRound;
    posed.clear();
    for (const Transform* t : changed)
        if (t) CollectTree(*t);
    // The poses are read on the pool (each body once, so a worker writes only its own),
    // then refiled here in the order of the list. Chunks are large: a pose is quick to read.
    pool.ForChunks(posed.size(), 1024, [&](size_t, size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i) posed[i].change = ReadPose(bodies[size_t(posed[i].body)]);
    });
    for (const PosedBody& p : posed) CommitPose(p.body, p.change);
}

void PhysicsWorld::Impl::CollectTree(const Transform& t) {
    const uint32_t slot = t.gameObject().handle().index;
    if (slot < bodyOfObject.size())
        for (int32_t i = bodyOfObject[slot]; i >= 0; i = bodies[size_t(i)].nextOnObject) {
            Body& b = bodies[size_t(i)];
            if (!b.collider || b.syncRound == syncRound) continue;
            b.syncRound = syncRound;
            posed.push_back({i, PoseChange::None});
        }
    // Children are visited even when this object has no collider, because their world poses follow
    // its own.
    for (const Transform* child : t.children()) CollectTree(*child);
}

void PhysicsWorld::Impl::SyncAll() {
    // The poses come first: the previous centres set below have to be taken from the shape where
    // it stands now.
    SyncChanged();
    // A trigger placed after it was added (spawned, then moved) starts where it stands at its
    // first step: it did not sweep from where it was created.
    for (const MovedBody& f : fresh) {
        Body& b = bodies[size_t(f.body)];
        if (b.order == f.order && b.collider) b.prevCentre = b.core.Centre();
    }
    fresh.clear();
    // Fields and listeners change without telling us: they are looked at once a step, the
    // looking (which only reads) shared by the pool, the changes then made in body order.
    constexpr size_t kScanChunk = 2048;  // bodies: each is quick to look at
    if (changedByChunk.size() < WorkerPool::Chunks(bodies.size(), kScanChunk))
        changedByChunk.resize(WorkerPool::Chunks(bodies.size(), kScanChunk));
    pool.ForChunks(bodies.size(), kScanChunk, [&](size_t index, size_t begin, size_t end) {
        // Each chunk writes its own list, so the workers share nothing; reading the lists in chunk
        // order gives the changes in body order.
        std::vector<int32_t>& out = changedByChunk[index];
        // An object's colliders usually follow each other: its callbacks are looked up once.
        const GameObject* last = nullptr;
        uint8_t receives = 0;
        for (size_t i = begin; i < end; ++i) {
            const Body& b = bodies[i];
            if (!b.collider || b.object->destroying()) continue;
            if (b.object != last) receives = ReceiversOf(*b.object), last = b.object;
            if (receives != b.receives || ReadParams(*b.collider, b.params.rigid) != b.params)
                out.push_back(int32_t(i));
        }
    });
    for (std::vector<int32_t>& found : changedByChunk) {
        for (int32_t i : found) {
            // Either the listeners or the fields may be what changed, and each call returns at
            // once when its part is the same.
            SetReceivers(i, ReceiversOf(*bodies[size_t(i)].object));
            SyncParams(i);
        }
        found.clear();
    }
}

// Any change to the object's colliders or its Rigidbody can change which collider is the first one
// and so simulated. All of them are rebuilt to settle it anew.
void PhysicsWorld::Impl::RefreshRigid(GameObject& obj) {
    for (Collider* c : obj.GetComponents<Collider>())
        if (c->body_ >= 0) Build(c->body_);
}

// ---- Impl: pairs -------------------------------------------------------------------------

bool PhysicsWorld::Impl::Ignored(const Body& a, const Body& b) const {
    if (ignored.empty()) return false;
    // Needs the list sorted by key, which IgnoreCollision keeps. The key is the same whichever
    // body is given first.
    return std::binary_search(ignored.begin(), ignored.end(), KeyOf(a, b));
}

bool PhysicsWorld::Impl::MayInteract(const Body& a, const Body& b) const {
    if (&a == &b || !a.collider || !b.collider) return false;
    // Colliders of one object never meet each other.
    if (a.object == b.object || a.object->destroying() || b.object->destroying()) return false;
    // Only a's row is read, which is enough because IgnoreLayerCollision writes both rows.
    return LayersCollide(a.params.layer, b.params.layer) && !Ignored(a, b);
}

// Matches by creation order and not by slot, and drops the pairs without events. Keeping them
// would leave pairs that point into a slot another collider may take over.
void PhysicsWorld::Impl::DropPairsOf(uint64_t order) {
    auto involves = [order](const Pair& p) { return p.key.lo == order || p.key.hi == order; };
    std::erase_if(triggerPairs, involves);
    std::erase_if(contactPairs, involves);
    std::erase_if(touchPairs, involves);
    std::erase_if(touches, involves);
}

// ---- Impl: narrow phase -----------------------------------------------------------------

namespace {
// Hands each leaf a tree query reaches to `found`, with its body's creation order.
template <class Bodies, class Found>
struct LeafCollector : btDbvt::ICollide {
    LeafCollector(const Bodies& b, Found& f) : bodies(b), found(f) {}
    void Process(const btDbvtNode* leaf) override {
        auto i = int32_t(intptr_t(leaf->data));
        found(i, bodies[size_t(i)].order);
    }
    const Bodies& bodies;
    Found& found;
};
}  // namespace

void PhysicsWorld::Impl::Candidates(Vec3 lo, Vec3 hi, const BucketFilter& filter, std::vector<Candidate>& out,
                                    btNodeStack& stack) const {
    // Writes only to the caller's list and stack, so workers can search at the same time as long
    // as each brings its own scratch.
    out.clear();
    // Boxes only: the callers leave out what is being destroyed.
    auto found = [&](int32_t i, uint64_t order) { out.push_back({order, i}); };
    LeafCollector collector(bodies, found);
    const btDbvtVolume volume = btDbvtVolume::FromMM(ToBt(lo), ToBt(hi));
    for (int16_t k : liveBuckets) {
        if (!Accepts(filter, k)) continue;
        const Bucket& bucket = buckets[size_t(k)];
        if (bucket.grid)
            bucket.grid->Query(lo, hi, found);
        else
            bucket.tree.collideTVNoStackAlloc(bucket.tree.m_root, volume, stack, collector);
    }
    // Buckets and trees give their bodies in an order that depends on past moves; sorting by
    // creation makes results repeatable.
    SortSmall(out, [](const Candidate& x, const Candidate& y) { return x.order < y.order; });
}

void PhysicsWorld::Impl::RayCandidates(Vec3 origin, Vec3 dir, float reach, const BucketFilter& filter,
                                       std::vector<Candidate>& out) {
    // Uses the shared node stack, so it is for one thread at a time. The result is left unsorted
    // because Raycast settles ties by creation order itself.
    out.clear();
    auto found = [&](int32_t i, uint64_t order) { out.push_back({order, i}); };
    LeafCollector collector(bodies, found);
    btVector3 inverse;
    unsigned signs[3];
    for (int i = 0; i < 3; ++i) {
        // A zero component would divide by zero, so it gets a huge reciprocal instead. The signs
        // tell the tree which side of a box the ray enters: direction (0, -1, 0) gives (0, 1, 0).
        inverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
        signs[i] = inverse[i] < 0;
    }
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * reach), zero(0, 0, 0);
    for (int16_t k : liveBuckets) {
        if (!Accepts(filter, k)) continue;
        Bucket& bucket = buckets[size_t(k)];
        if (bucket.grid)
            bucket.grid->Ray(origin, dir, reach, found);
        else
            bucket.tree.rayTestInternal(bucket.tree.m_root, from, to, inverse, signs, reach, zero, zero, nodeStack,
                                        collector);
    }
}

bool PhysicsWorld::Impl::BodyOverlaps(const Body& b, const geo::Core& shape) const {
    // A mesh collider without triangles overlaps nothing.
    if (!b.mesh) return b.shape != Collider::Shape::Mesh && geo::Overlap(shape, b.core);
    Vec3 lo, hi;
    shape.Bounds(lo, hi);
    bool hit = false;
    // The walk over the triangles cannot be stopped from here, so after the first hit the
    // remaining ones just skip the test. Only the surface counts: a shape wholly inside a closed
    // mesh touches no triangle.
    ForTriangles(b, lo, hi, [&](const geo::Core& tri) {
        if (!hit) hit = geo::Overlap(shape, tri);
    });
    return hit;
}

// The bucket filter has already narrowed layers and triggers; this adds the check for objects
// being destroyed, which are still filed.
bool PhysicsWorld::Impl::Usable(const Body& b, LayerMask mask, QueryTriggers q) const {
    return b.collider && !b.object->destroying() && mask.Contains(b.params.layer & 31) &&
           !(b.trigger && q == QueryTriggers::Ignore);
}

// ---- Impl: step ------------------------------------------------------------------------

void PhysicsWorld::Impl::StepRigidBodies(float dt) {
    if (rigids.empty()) return;
    // With no substeps allowed, Bullet makes one step of exactly dt and keeps no leftover time.
    dynamics.stepSimulation(dt, 0, dt);
    for (int32_t i : rigids) {
        Body& b = bodies[size_t(i)];
        // Kinematic bodies follow their transform, so there is nothing to read back from Bullet.
        if (!b.dynamic) continue;
        const btTransform& xf = b.btObject->getWorldTransform();
        Quat rot = FromBt(xf.getRotation());
        Vec3 centre = FromBt(xf.getOrigin());
        Transform& t = b.collider->transform();
        b.rotation = rot;
        // Undoes the centre offset that UpdateShape adds. With a collider centre of (0, 1, 0),
        // scale 2 and no rotation, a Bullet centre at height 5 puts the object at height 3.
        b.position = centre - rot * (b.scale * b.params.center);
        t.SetPositionAndRotation(b.position, b.rotation);
        // Taken after the transform was written: the next sync then sees this pose as known and
        // does not push it back into Bullet.
        b.poseKey = PoseKey(t);
        UpdateShape(b);
        File(b);
        MarkMoved(i);
    }
}

geo::Core PhysicsWorld::Impl::Swept(const Body& b) {
    geo::Core c = b.core;
    if (b.trigger && !b.mesh) {
        const Vec3 d = b.core.Centre() - b.prevCentre;
        // The core is moved back to where it was and swept forward again. A trigger that went from
        // x = 0 to x = 3 stands at 0 with a sweep of 3, so it also meets what it passed on the
        // way.
        c.Translate(-d);
        c.sweep = d;
    }
    return c;
}

// Both sides are swept if they are triggers, and the spaces they covered are compared, not the
// moments they were there. Two meshes never overlap here, since triangles are tested only against
// a core.
bool PhysicsWorld::Impl::TriggerOverlap(const Body& t, const Body& c) const {
    const geo::Core swept = Swept(t);
    const geo::Core other = Swept(c);
    if (t.mesh) return !c.mesh && BodyOverlaps(t, other);
    if (c.mesh || c.shape == Collider::Shape::Mesh) return BodyOverlaps(c, swept);
    return geo::Overlap(swept, other);
}

// The cases below are cut so that a pair is found from one side only: by the moved trigger where
// it has reason to look, otherwise by the body that moved into a trigger at rest. Pairs in which
// neither side has trigger callbacks are not looked for.
void PhysicsWorld::Impl::FindPairsOf(int32_t mi, uint32_t listeningSolidLayers, bool stillTriggers,
                                     PairScratch& s) const {
    const Body& m = bodies[size_t(mi)];
    if (!m.collider || m.object->destroying()) return;
    // A pair matters when either side has trigger callbacks.
    const bool receives = m.receives & kReceivesTrigger;
    Vec3 lo = m.lo, hi = m.hi;
    // The box has to cover the whole path, or bodies passed on the way would never become
    // candidates.
    if (m.trigger && !m.mesh) Swept(m).Bounds(lo, hi);
    // Slots are stored in key order, as Diff expects. A trigger of order 4 and a solid of order 9
    // give the key (4, 9) with the trigger as a.
    auto add = [&](int32_t ti, const Body& t, int32_t ci, const Body& c) {
        Pair p;
        p.key = KeyOf(t, c);
        const bool tFirst = t.order < c.order;
        p.a = tFirst ? ti : ci;
        p.b = tFirst ? ci : ti;
        s.pairs.push_back(p);
    };
    if (m.trigger) {
        // A moved trigger looks for everything it meets. Without callbacks it looks only
        // for solids with them; trigger pairs are looked for from a side with them.
        BucketFilter filter;
        filter.layers = layerMatrix[m.params.layer & 31];
        if (!receives) {
            // Static and Moving are bits 0 and 1, which makes 3; receivers 2 keeps only the
            // buckets with trigger callbacks.
            filter.kinds = 1 << int(Kind::Static) | 1 << int(Kind::Moving);
            filter.receivers = 2;
        }
        // With no listening solid on a layer it collides with, a trigger without callbacks skips
        // the search.
        if (receives || (filter.layers & listeningSolidLayers)) {
            Candidates(lo, hi, filter, s.candidates, s.nodeStack);
            for (const Candidate& cand : s.candidates) {
                const Body& c = bodies[size_t(cand.body)];
                // Two moved triggers with callbacks: the older looks.
                if (c.trigger && c.moved && (c.receives & kReceivesTrigger) && c.order < m.order) continue;
                if (!MayInteract(m, c)) continue;
                ++s.tests;
                if (TriggerOverlap(m, c)) add(mi, m, cand.body, c);
            }
        }
        if (receives) return;  // it met the triggers too
    }
    if (!stillTriggers) return;
    // The triggers that stood still and that this body moved into, or still overlaps.
    BucketFilter still;
    still.layers = layerMatrix[m.params.layer & 31];
    still.kinds = 1 << int(Kind::Trigger);
    // A body with trigger callbacks wants every still trigger it meets, one without them only
    // those that listen.
    still.receivers = receives ? 3 : 2;
    Candidates(lo, hi, still, s.candidates, s.nodeStack);
    for (const Candidate& cand : s.candidates) {
        const Body& t = bodies[size_t(cand.body)];
        // A trigger that moved does its own looking, so taking it here as well would add the pair
        // twice.
        if (t.moved || !MayInteract(m, t)) continue;
        ++s.tests;
        if (TriggerOverlap(t, m)) add(cand.body, t, mi, m);
    }
}

void PhysicsWorld::Impl::FindTriggerPairs() {
    if (everyPairAgain) {
        everyPairAgain = false;
        for (size_t i = 0; i < bodies.size(); ++i)
            if (bodies[i].collider) MarkMoved(int32_t(i));
    }
    // The pair set persists: a pair of two bodies that did not move stands as it was
    // (unless a filter now parts them); only the moved bodies' pairs are looked for again.
    pairScratch.clear();
    // Must run before the moved flags are cleared below. Dropping a pair here is no exit yet: if
    // it is found again, Diff sees it in both lists and reports a stay.
    for (const Pair& p : triggerPairs) {
        const Body& a = bodies[size_t(p.a)];
        const Body& b = bodies[size_t(p.b)];
        if (!a.moved && !b.moved && MayInteract(a, b)) pairScratch.push_back(p);
    }
    std::erase_if(moved, [&](const MovedBody& m) {
        const Body& b = bodies[size_t(m.body)];
        return !b.collider || b.order != m.order;  // gone since it moved
    });

    // The layers that have solids with trigger callbacks: all a trigger without them can meet.
    uint32_t listeningSolidLayers = 0;
    // Reads a bucket number backwards: 33 is odd, so it has callbacks; 33 >> 1 = 16; 16 % 3 = 1 is
    // Moving and 16 / 3 = 5 is the layer.
    for (int16_t k : liveBuckets)
        if ((k & 1) && (k >> 1) % 3 != int(Kind::Trigger)) listeningSolidLayers |= 1u << ((k >> 1) / 3);
    // When every trigger moved (a crowd of moving ones), none waits to be met by the others.
    size_t movedTriggers = 0;
    for (const MovedBody& m : moved) movedTriggers += bodies[size_t(m.body)].trigger;
    const bool stillTriggers = movedTriggers < triggers.size();

    // Each chunk keeps its own pairs; sorted by key below, they come out the same however
    // the chunks fell to the threads.
    constexpr size_t kChunk = 256;  // moved bodies: most have few pairs to look for
    if (pairChunks.size() < WorkerPool::Chunks(moved.size(), kChunk))
        pairChunks.resize(WorkerPool::Chunks(moved.size(), kChunk));
    pool.ForChunks(moved.size(), kChunk, [&](size_t index, size_t begin, size_t end) {
        PairScratch& s = pairChunks[index];
        for (size_t i = begin; i < end; ++i) FindPairsOf(moved[i].body, listeningSolidLayers, stillTriggers, s);
    });
    // The counters and pairs are gathered after the pool is done, so the workers never write to
    // the profile. The lists are emptied but keep their memory.
    for (PairScratch& s : pairChunks) {
        pairFresh.insert(pairFresh.end(), s.pairs.begin(), s.pairs.end());
        s.pairs.clear();
        profile.triggerTests += s.tests;
        s.tests = 0;
    }
    auto byKey = [](const Pair& x, const Pair& y) { return x.key < y.key; };
    std::sort(pairFresh.begin(), pairFresh.end(), byKey);
    pairMerged.clear();
    // Both lists are sorted and share no key: a kept pair has two bodies at rest, a fresh one has
    // at least one that moved.
    std::merge(pairScratch.begin(), pairScratch.end(), pairFresh.begin(), pairFresh.end(),
               std::back_inserter(pairMerged), byKey);
    pairFresh.clear();

    // A trigger that swept is looked at again at the next step, where it rests.
    std::erase_if(moved, [&](const MovedBody& m) {
        Body& b = bodies[size_t(m.body)];
        const bool swept = b.trigger && !b.mesh && b.prevCentre != b.core.Centre();
        // Ends the sweep: the path up to here has been tested. A trigger that swept keeps its
        // flag, and its next test is without the old path, so what it only passed gets an exit
        // then.
        b.prevCentre = b.core.Centre();
        b.moved = swept;
        return !swept;
    });
    Diff(triggerPairs, pairMerged, true, true);
}

void PhysicsWorld::Impl::FindContactPairs() {
    pairScratch.clear();
    if (!rigids.empty()) {
        int n = dispatcher.getNumManifolds();
        for (int i = 0; i < n; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            // Bullet also keeps contact points of shapes that are still apart. The first one
            // within the tolerance makes the pair touch and supplies its point and normal.
            int touching = -1;
            for (int j = 0; j < m->getNumContacts(); ++j)
                if (m->getContactPoint(j).getDistance() <= kTouchDistance) {
                    touching = j;
                    break;
                }
            if (touching < 0) continue;
            int32_t i0 = m->getBody0()->getUserIndex(), i1 = m->getBody1()->getUserIndex();
            const Body& b0 = bodies[size_t(i0)];
            const Body& b1 = bodies[size_t(i1)];
            if (!MayInteract(b0, b1)) continue;
            const btManifoldPoint& cp = m->getContactPoint(touching);
            Pair p;
            p.key = KeyOf(b0, b1);
            bool first0 = b0.order < b1.order;
            p.a = first0 ? i0 : i1;
            p.b = first0 ? i1 : i0;
            p.point = FromBt(cp.getPositionWorldOnB());
            // Bullet's normal points from body1 toward body0.
            p.normal = FromBt(cp.m_normalWorldOnB) * (first0 ? 1.0f : -1.0f);
            // Plain colliders have no velocity in Bullet and count as standing still.
            auto vel = [](const Body& b) {
                btRigidBody* rb = b.rigid();
                return rb ? FromBt(rb->getLinearVelocity()) : Vec3(0);
            };
            p.relativeVelocity = vel(bodies[size_t(p.b)]) - vel(bodies[size_t(p.a)]);
            pairScratch.push_back(p);
        }
        std::sort(pairScratch.begin(), pairScratch.end(), [](const Pair& x, const Pair& y) { return x.key < y.key; });
    }
    // Contacts report only their beginning, neither a stay nor an exit.
    Diff(contactPairs, pairScratch, false, false);

    // Character touches: keyed (character, touched), so two characters touching each
    // other are two touches.
    std::sort(touches.begin(), touches.end(), [](const Pair& x, const Pair& y) { return x.key < y.key; });
    // A character may touch the same body in several moves between two steps; one entry per key is
    // kept.
    touches.erase(
        std::unique(touches.begin(), touches.end(), [](const Pair& x, const Pair& y) { return x.key == y.key; }),
        touches.end());
    // Both lists are sorted, so one walk tells which touches were already there at the last step.
    // Those raise no event; a touch that was missing for a step counts as new again.
    size_t j = 0;
    for (const Pair& t : touches) {
        while (j < touchPairs.size() && touchPairs[j].key < t.key) ++j;
        if (j < touchPairs.size() && touchPairs[j].key == t.key) continue;
        const Body& touched = bodies[size_t(t.a)];
        const Body& mover = bodies[size_t(t.b)];
        if (!touched.collider || !mover.collider || !(touched.receives & kReceivesCollision)) continue;
        events.push_back({EventKind::Touch, Ref<Collider>(touched.collider), Ref<Collider>(mover.collider), t.point,
                          t.normal, t.relativeVelocity});
    }
    // Every touch becomes the reference for the next step, also those that nobody listened to.
    touchPairs.swap(touches);
    touches.clear();
}

// Walks two lists sorted by key side by side. With keys 1 and 3 before and 1 and 4 now, 1 is a
// stay, 3 an exit and 4 an enter. An unsorted list would report false exits and enters.
void PhysicsWorld::Impl::Diff(std::vector<Pair>& previous, std::vector<Pair>& current, bool withStay,
                              bool triggerKinds) {
    // A slot may hold a different collider by now, so its order is checked against the key as
    // well.
    auto gone = [&](const Pair& p) {
        const Body& a = bodies[size_t(p.a)];
        const Body& b = bodies[size_t(p.b)];
        return !a.collider || !b.collider || a.collider->gameObject().destroying() ||
               b.collider->gameObject().destroying() || a.order != p.key.lo || b.order != p.key.hi;
    };
    auto emit = [&](EventKind k, const Pair& p) {
        const Body& a = bodies[size_t(p.a)];
        const Body& b = bodies[size_t(p.b)];
        // Only for a pair where a side hears this kind of event.
        const uint8_t wanted = k == EventKind::TriggerEnter  ? kReceivesEnter
                               : k == EventKind::TriggerStay ? kReceivesStay
                               : k == EventKind::TriggerExit ? kReceivesExit
                                                             : kReceivesCollision;
        if (!((a.receives | b.receives) & wanted)) return;
        events.push_back({k, Ref<Collider>(a.collider), Ref<Collider>(b.collider), p.point, p.normal,
                          p.relativeVelocity});
    };
    size_t i = 0, j = 0;
    while (i < previous.size() || j < current.size()) {
        if (j == current.size() || (i < previous.size() && previous[i].key < current[j].key)) {
            // Ended: an exit, unless a collider left (destroyed, deactivated): that ends silently.
            if (triggerKinds && !gone(previous[i]) &&
                !Ignored(bodies[size_t(previous[i].a)], bodies[size_t(previous[i].b)]))
                emit(EventKind::TriggerExit, previous[i]);
            ++i;
        } else if (i == previous.size() || current[j].key < previous[i].key) {
            emit(triggerKinds ? EventKind::TriggerEnter : EventKind::Collision, current[j]);
            ++j;
        } else {
            if (withStay) emit(EventKind::TriggerStay, current[j]);
            ++i, ++j;
        }
    }
    // The current pairs become the previous ones of the next step, and the swapped vector is
    // emptied for reuse with its memory.
    previous.swap(current);
    current.clear();
}

// Runs user code, which may destroy or deactivate objects of events further down the list. Each
// event therefore looks its colliders up through their references again and is dropped when either
// has left.
void PhysicsWorld::Impl::Dispatch() {
    auto alive = [](Collider* c) { return c && c->inPhysicsWorld() && !c->gameObject().destroying(); };
    for (size_t i = 0; i < events.size(); ++i) {
        // A copy, so it stays valid even if a callback should make the list grow.
        const Event e = events[i];
        Collider* a = e.a.get();
        Collider* b = e.b.get();
        if (!alive(a) || !alive(b)) continue;
        switch (e.kind) {
            case EventKind::TriggerEnter:
            case EventKind::TriggerStay:
            case EventKind::TriggerExit: {
                Hook hook = e.kind == EventKind::TriggerEnter  ? kHookOnTriggerEnter
                            : e.kind == EventKind::TriggerStay ? kHookOnTriggerStay
                                                               : kHookOnTriggerExit;
                auto deliver = [&](Collider& self, Collider& other) {
                    world.ForEachHook(self.gameObject(), hook, [&](Component& comp) {
                        if (e.kind == EventKind::TriggerEnter)
                            comp.OnTriggerEnter(other);
                        else if (e.kind == EventKind::TriggerStay)
                            comp.OnTriggerStay(other);
                        else
                            comp.OnTriggerExit(other);
                    });
                };
                // The collider created first hears it first. Its callbacks may have removed either
                // side, so both are looked up again before the other one is told.
                deliver(*a, *b);
                if (alive(e.a.get()) && alive(e.b.get())) deliver(*b, *a);
                break;
            }
            case EventKind::Collision:
            case EventKind::Touch: {
                Collision col;
                col.collider = b;
                col.point = e.point;
                col.normal = e.normal;
                col.relativeVelocity = e.relativeVelocity;
                world.ForEachHook(a->gameObject(), kHookOnCollisionEnter,
                                  [&](Component& comp) { comp.OnCollisionEnter(col); });
                // A touch is told to the touched object alone.
                if (e.kind == EventKind::Touch || !alive(e.a.get()) || !alive(e.b.get())) break;
                // The second object gets the same contact from its own side: a relative velocity
                // of (3, 0, 0) becomes (-3, 0, 0) and the normal turns round.
                col.collider = a;
                col.normal = -e.normal;
                col.relativeVelocity = -e.relativeVelocity;
                world.ForEachHook(b->gameObject(), kHookOnCollisionEnter,
                                  [&](Component& comp) { comp.OnCollisionEnter(col); });
                break;
            }
        }
    }
    events.clear();
}

// ---- PhysicsWorld --------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(World& world) : impl_(std::make_unique<Impl>(world)) {}
PhysicsWorld::~PhysicsWorld() = default;

Vec3 PhysicsWorld::gravity() const {
    return impl_->gravity;
}

void PhysicsWorld::SetGravity(Vec3 g) {
    impl_->gravity = g;
    impl_->dynamics.setGravity(ToBt(g));
    // Each Bullet body holds gravity of its own, so the present ones are updated here. Those that
    // opted out keep theirs at zero.
    for (int32_t i : impl_->rigids)
        if (btRigidBody* rb = impl_->bodies[size_t(i)].rigid(); rb && !(rb->getFlags() & BT_DISABLE_WORLD_GRAVITY))
            rb->setGravity(ToBt(g));
}

void PhysicsWorld::Add(Collider& c) {
    // A collider that already has a body is left alone, so adding it twice is harmless; prototypes
    // never get one.
    if (c.body_ >= 0 || c.gameObject().isPrototype()) return;
    Impl& I = *impl_;
    I.AddBody(c);
    // The new collider may change which one of the object is simulated, so all are built again.
    // Meshes are never simulated and cannot change that.
    if (c.shape() != Collider::Shape::Mesh && c.GetComponent<Rigidbody>()) I.RefreshRigid(c.gameObject());
}

void PhysicsWorld::Remove(Collider& c) {
    if (c.body_ < 0) return;
    // Clears the collider's body index, so the refresh below passes it over.
    impl_->RemoveBody(c.body_);
    if (c.shape() != Collider::Shape::Mesh && c.GetComponent<Rigidbody>()) impl_->RefreshRigid(c.gameObject());
}

void PhysicsWorld::RigidbodyChanged(GameObject& obj) {
    impl_->RefreshRigid(obj);
}

CollisionFlags PhysicsWorld::Move(CharacterController& cc, Vec3 motion) {
    return impl_->Move(cc, motion);
}

void PhysicsWorld::QueueMove(CharacterController& cc, Vec3 motion) {
    impl_->QueueMove(cc, motion);
}

Bounds PhysicsWorld::BoundsOf(const Collider& c) const {
    // Gives the box of the last sync and does not look for newer transforms. A collider without a
    // body gets empty default bounds.
    if (c.body_ < 0) return {};
    const Body& b = impl_->bodies[size_t(c.body_)];
    return {b.lo, b.hi};
}

Vec3 PhysicsWorld::RigidVelocity(const Rigidbody& rb, bool angular) const {
    // A linear search over the simulated bodies; an object without one reports zero velocity.
    for (int32_t i : impl_->rigids) {
        const Body& b = impl_->bodies[size_t(i)];
        if (&b.collider->gameObject() != &rb.gameObject()) continue;
        btRigidBody* body = b.rigid();
        return FromBt(angular ? body->getAngularVelocity() : body->getLinearVelocity());
    }
    return Vec3(0);
}

void PhysicsWorld::SetRigidVelocity(Rigidbody& rb, Vec3 v, bool angular) {
    for (int32_t i : impl_->rigids) {
        const Body& b = impl_->bodies[size_t(i)];
        // Kinematic bodies are skipped because their transform drives them.
        if (&b.collider->gameObject() != &rb.gameObject() || !b.dynamic) continue;
        btRigidBody* body = b.rigid();
        if (angular)
            body->setAngularVelocity(ToBt(v));
        else
            body->setLinearVelocity(ToBt(v));
        body->activate(true);
    }
}

void PhysicsWorld::AddRigidForce(Rigidbody& rb, Vec3 force, ForceMode mode) {
    for (int32_t i : impl_->rigids) {
        const Body& b = impl_->bodies[size_t(i)];
        if (&b.collider->gameObject() != &rb.gameObject() || !b.dynamic) continue;
        btRigidBody* body = b.rigid();
        // Bullet stores the inverse mass, and 0 there means immovable.
        float mass = body->getInvMass() > 0 ? 1 / body->getInvMass() : 0;
        switch (mode) {
            case ForceMode::Force:
                body->applyCentralForce(ToBt(force));
                break;
            case ForceMode::Acceleration:
                // Bullet divides a force by the mass, so multiplying first cancels it:
                // acceleration 2 on mass 5 is applied as force 10.
                body->applyCentralForce(ToBt(force * mass));
                break;
            case ForceMode::Impulse:
                body->applyCentralImpulse(ToBt(force));
                break;
            case ForceMode::VelocityChange:
                // Adds to the velocity directly, so the mass plays no part.
                body->setLinearVelocity(body->getLinearVelocity() + ToBt(force));
                break;
        }
        body->activate(true);
    }
}

// The order matters: moves change transforms, the sync carries these into the bodies, Refile and
// Bullet need current boxes, and pairs are taken from where Bullet left the bodies. Callbacks come
// last, when no list is being walked for the step any more.
void PhysicsWorld::PhysicsStep(float dt) {
    Impl& I = *impl_;
    I.ResolveQueuedMoves();  // those of FixedUpdate
    Profile& p = I.profile;
    auto t = I.Now();
    I.SyncAll();
    I.Refile();
    t = I.Lap(t, p.syncSeconds);
    I.StepRigidBodies(dt);
    t = I.Lap(t, p.rigidSeconds);
    I.FindTriggerPairs();
    I.FindContactPairs();
    // Counted before Dispatch, which empties the list.
    p.events += I.events.size();
    t = I.Lap(t, p.pairSeconds);
    I.Dispatch();
    I.Lap(t, p.dispatchSeconds);
    ++p.steps;
}

void PhysicsWorld::AfterUpdate() {
    impl_->ResolveQueuedMoves();
}

void PhysicsWorld::EndFrame() {
    impl_->ResolveQueuedMoves();  // queued after Update
}

void PhysicsWorld::SetThreads(int threads) {
    // Zero or less means one worker per hardware thread. The standard lets that count be 0 when
    // unknown, hence at least 1.
    if (threads <= 0) threads = int(std::max(1u, std::thread::hardware_concurrency()));
    impl_->pool.SetWorkers(threads);
}

int PhysicsWorld::threads() const {
    return impl_->pool.workers();
}

void PhysicsWorld::SetProfiling(bool on) {
    impl_->profiling = on;
    // Turning it on starts from zero; turning it off leaves the last figures to be read.
    if (on) impl_->profile = {};
}

const PhysicsWorld::Profile& PhysicsWorld::profile() const {
    return impl_->profile;
}

void PhysicsWorld::SceneLoaded() {
    // Objects placed by the load jumped there: no trigger sweeps along those jumps.
    Impl& I = *impl_;
    // SyncAll resets the previous centre of fresh bodies only; the loop does it for triggers that
    // were there before.
    I.SyncAll();
    for (int32_t i : I.triggers) I.bodies[size_t(i)].prevCentre = I.bodies[size_t(i)].core.Centre();
}

PhysicsWorld::Stats PhysicsWorld::stats() const {
    Stats s;
    s.bodies = impl_->bodies.size() - impl_->freeBodies.size();
    s.triggerPairs = impl_->triggerPairs.size();
    s.moved = impl_->moved.size();
    return s;
}

// ---- Pair filters ----------------------------------------------------------------------------

void PhysicsWorld::IgnoreCollision(const Collider& a, const Collider& b, bool ignore) {
    Impl& I = *impl_;
    PairKey key = a.creationOrder() < b.creationOrder() ? PairKey{a.creationOrder(), b.creationOrder()}
                                                        : PairKey{b.creationOrder(), a.creationOrder()};
    // One search gives both whether the pair is present and where to insert it so that the list
    // stays sorted.
    auto it = std::lower_bound(I.ignored.begin(), I.ignored.end(), key);
    bool present = it != I.ignored.end() && *it == key;
    if (ignore && !present) I.ignored.insert(it, key);
    if (!ignore && present) I.ignored.erase(it);
    if (!ignore) {
        // Their overlap, if any, is found again at the next step.
        if (a.body_ >= 0) I.MarkMoved(a.body_);
        if (b.body_ >= 0) I.MarkMoved(b.body_);
        return;
    }
    // End an overlap at once, silently.
    auto match = [&](const Pair& p) { return p.key == key; };
    std::erase_if(I.triggerPairs, match);
    std::erase_if(I.contactPairs, match);
    if (a.body_ >= 0 && b.body_ >= 0) {
        // Bullet asks the filter when a pair is formed, not at each step, so a pair it already
        // holds has to be taken out by hand.
        btCollisionObject* oa = I.bodies[size_t(a.body_)].btObject.get();
        btCollisionObject* ob = I.bodies[size_t(b.body_)].btObject.get();
        if (oa && ob && oa->getBroadphaseHandle() && ob->getBroadphaseHandle())
            I.broadphase.getOverlappingPairCache()->removeOverlappingPair(oa->getBroadphaseHandle(),
                                                                          ob->getBroadphaseHandle(), &I.dispatcher);
    }
}

bool PhysicsWorld::GetIgnoreCollision(const Collider& a, const Collider& b) const {
    PairKey key = a.creationOrder() < b.creationOrder() ? PairKey{a.creationOrder(), b.creationOrder()}
                                                        : PairKey{b.creationOrder(), a.creationOrder()};
    return std::binary_search(impl_->ignored.begin(), impl_->ignored.end(), key);
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    // Layers outside 0 to 31 are ignored, since shifting or indexing by them would be undefined.
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    uint32_t* m = impl_->layerMatrix;
    if (ignore) {
        // Both rows are written to keep the matrix symmetric. Trigger pairs this parts are dropped
        // at the next step by MayInteract and end with an exit, unlike those of IgnoreCollision,
        // which end silently.
        m[a] &= ~(1u << b);
        m[b] &= ~(1u << a);
    } else {
        m[a] |= 1u << b;
        m[b] |= 1u << a;
        // Bodies at rest may already overlap across these layers, and nothing would mark them as
        // moved.
        impl_->everyPairAgain = true;
    }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return !impl_->LayersCollide(a, b);
}

void PhysicsWorld::LoadSettings() {
    World& w = impl_->world;
    const std::string file = "physics.json";
    // Without the file the present settings stay.
    if (!w.files().Read(file)) return;
    LoadContext ctx(w, file);
    Json j = ReadJsonFile(w, file);
    if (!j.is_object()) ctx.Fail("expected an object with \"gravity\" and \"ignoreLayers\"");
    // Read all of it before applying any, so a broken file changes nothing.
    Vec3 g = impl_->gravity;
    std::vector<std::pair<int, int>> ignore;
    for (auto& [key, value] : j.items()) {
        LoadContext::Scope s(ctx, key);
        if (key == "format") {
            if (!value.is_number_integer() || value.get<int>() != 1) ctx.Fail("only format 1 is known");
        } else if (key == "gravity") {
            TypeOf<Vec3>().Load(&g, value, ctx);
        } else if (key == "ignoreLayers") {
            if (!value.is_array()) ctx.Fail("expected an array of [layer, layer] pairs");
            for (size_t i = 0; i < value.size(); ++i) {
                LoadContext::Scope si(ctx, i);
                const Json& pair = value[i];
                if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string())
                    ctx.Fail("expected two layer names");
                int layers[2];
                for (int k = 0; k < 2; ++k) {
                    std::string name = pair[size_t(k)].get<std::string>();
                    layers[k] = w.LayerFromName(name);
                    if (layers[k] < 0) ctx.Fail("unknown layer \"" + name + "\"");
                }
                ignore.emplace_back(layers[0], layers[1]);
            }
        } else {
            ctx.Fail("unknown key \"" + key + "\"");
        }
    }
    SetGravity(g);
    for (auto [a, b] : ignore) IgnoreLayerCollision(a, b, true);
}

// ---- Queries ---------------------------------------------------------------------------

namespace {
// The filter only narrows the buckets to visit; Usable decides on each body afterwards.
BucketFilter QueryFilter(LayerMask mask, QueryTriggers triggers) {
    BucketFilter f;
    f.layers = mask.bits;
    if (triggers == QueryTriggers::Ignore) f.kinds = 1 << int(Kind::Static) | 1 << int(Kind::Moving);
    return f;
}
}  // namespace

// These accessors give null once the collider is gone, so a hit can be kept and asked later.
GameObject* RaycastHit::gameObject() const {
    Collider* c = collider.get();
    return c ? &c->gameObject() : nullptr;
}
Transform* RaycastHit::transform() const {
    Collider* c = collider.get();
    return c ? &c->transform() : nullptr;
}
Rigidbody* RaycastHit::rigidbody() const {
    Collider* c = collider.get();
    return c ? c->attachedRigidbody() : nullptr;
}

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, LayerMask mask,
                           QueryTriggers triggers) {
    Impl& I = *impl_;
    float len = glm::length(direction);
    // Written as negated comparisons so that NaN is rejected too.
    if (!(len > 1e-12f) || !(maxDistance > 0)) return false;
    Vec3 dir = direction / len;
    // An infinite distance would make the ray's end point infinite or NaN; the cap keeps it
    // finite.
    float reach = std::min(maxDistance, 1e6f);
    I.SyncChanged();
    I.RayCandidates(origin, dir, reach, QueryFilter(mask, triggers), I.candidates);

    float best = reach;
    int32_t bestBody = -1;
    Vec3 bestNormal(0, 1, 0);
    // The nearest hit wins, and at equal distance the collider created first, so the order of the
    // candidates does not matter. Each accepted hit shortens the ray for those still to come.
    auto consider = [&](int32_t i, const geo::RayHit& rh) {
        if (bestBody < 0 || rh.t < best ||
            (rh.t == best && I.bodies[size_t(i)].order < I.bodies[size_t(bestBody)].order)) {
            best = rh.t;
            bestBody = i;
            bestNormal = rh.normal;
        }
    };
    for (const Candidate& cand : I.candidates) {
        const int32_t i = cand.body;
        const Body& b = I.bodies[size_t(i)];
        if (!I.Usable(b, mask, triggers)) continue;
        geo::RayHit rh;
        if (b.mesh) {
            // The triangles near the ray, from the mesh's tree in its own space.
            struct TriCallback : btTriangleCallback {
                const Body* body;
                Vec3 o, d;
                float* best;
                bool found = false;
                geo::RayHit nearest;
                void processTriangle(btVector3* t, int, int) override {
                    Vec3 p[3];
                    for (int k = 0; k < 3; ++k) p[k] = body->position + body->rotation * (body->scale * FromBt(t[k]));
                    geo::RayHit h;
                    // Triangles are tested in world space, so distances stay right under any
                    // scale. Within one mesh the ray is cut at its nearest hit so far, before that
                    // at the best of the other bodies.
                    if (geo::Raycast(geo::Core::Triangle(p[0], p[1], p[2]), o, d, found ? nearest.t : *best, h)) {
                        nearest = h;
                        found = true;
                    }
                }
            } tc;
            tc.body = &b;
            tc.o = origin, tc.d = dir, tc.best = &best;
            Quat inv = glm::inverse(b.rotation);
            // The inverse of the pose, in reverse order: offset, rotation, scale. At position x =
            // 10 with scale 2 and no rotation, world x = 14 becomes 2.
            auto local = [&](Vec3 p) {
                Vec3 q = inv * (p - b.position);
                return Vec3(q.x / b.scale.x, q.y / b.scale.y, q.z / b.scale.z);
            };
            b.mesh->shape->performRaycast(&tc, ToBt(local(origin)), ToBt(local(origin + dir * best)));
            if (tc.found) consider(i, tc.nearest);
            continue;
        }
        // A ray that starts inside a solid shape does not hit that shape. Meshes took the branch
        // above and have no such rule.
        if (b.shape == Collider::Shape::Mesh || geo::Contains(b.core, origin)) continue;
        if (geo::Raycast(b.core, origin, dir, best, rh)) consider(i, rh);
    }
    if (bestBody < 0) return false;
    hit.distance = best;
    hit.point = origin + dir * best;
    hit.normal = bestNormal;
    hit.collider = Ref<Collider>(I.bodies[size_t(bestBody)].collider);
    return true;
}

bool PhysicsWorld::Linecast(Vec3 start, Vec3 end, RaycastHit& hit, LayerMask mask, QueryTriggers triggers) {
    Vec3 d = end - start;
    float len = glm::length(d);
    if (!(len > 1e-12f)) return false;
    // The direction is passed with its full length, because Raycast divides by it; the length goes
    // along as the reach.
    return Raycast(start, d, hit, len, mask, triggers);
}

size_t PhysicsWorld::OverlapSphere(Vec3 center, float radius, std::vector<Collider*>& out, LayerMask mask,
                                   QueryTriggers triggers) {
    Impl& I = *impl_;
    // Cleared before the check, so a negative or NaN radius leaves an empty list and not an old
    // result.
    out.clear();
    if (!(radius >= 0)) return 0;
    I.SyncChanged();
    geo::Core sphere = geo::Core::Point(center, radius);
    // The box only preselects; BodyOverlaps then tests the real shape. A radius of 0 asks which
    // shapes contain the point.
    I.Candidates(center - Vec3(radius), center + Vec3(radius), QueryFilter(mask, triggers), I.candidates, I.nodeStack);
    for (const Candidate& cand : I.candidates) {
        const Body& b = I.bodies[size_t(cand.body)];
        if (!I.Usable(b, mask, triggers)) continue;
        if (I.BodyOverlaps(b, sphere)) out.push_back(b.collider);
    }
    return out.size();  // candidates come in creation order
}

void PhysicsWorld::CollectStaticGeometry(std::vector<Vec3>& vertices, std::vector<int>& indices) {
    Impl& I = *impl_;
    I.SyncAll();
    auto addBox = [&](Vec3 c, const Vec3 axis[3]) {
        // The output vectors are added to, not cleared, so the new indices start after the
        // vertices already there.
        int base = int(vertices.size());
        // The bits of i choose the side on each axis: corner 5 lies at +axis 0, -axis 1 and +axis
        // 2.
        for (int i = 0; i < 8; ++i)
            vertices.push_back(c + ((i & 1) ? axis[0] : -axis[0]) + ((i & 2) ? axis[1] : -axis[1]) +
                               ((i & 4) ? axis[2] : -axis[2]));
        // Two triangles per face, wound so that cross(b - a, c - a) points out.
        static constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                             {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
        Vec3 centre = c;
        for (auto& f : kFaces) {
            int q[4] = {base + f[0], base + f[1], base + f[2], base + f[3]};
            Vec3 n = glm::cross(vertices[size_t(q[1])] - vertices[size_t(q[0])],
                                vertices[size_t(q[2])] - vertices[size_t(q[0])]);
            // Axes may form a left-handed set, which would turn the faces inside out. Swapping the
            // second and fourth corner reverses the winding of both triangles.
            bool outward = glm::dot(n, vertices[size_t(q[0])] - centre) >= 0;
            if (!outward) std::swap(q[1], q[3]);
            indices.insert(indices.end(), {q[0], q[1], q[2], q[0], q[2], q[3]});
        }
    };
    // In creation order: body slots are reused from the scene before, so slot order depends
    // on what was loaded earlier and would change the bake input of the same scene.
    std::vector<const Body*> solid;
    for (const Body& b : I.bodies) {
        // Leaves only solids that stay where they are: triggers, characters and simulated bodies,
        // kinematic ones included, are left out.
        if (!b.collider || b.trigger || b.character || b.dynamic || b.kinematic) continue;
        if (!b.collider->gameObject().destroying()) solid.push_back(&b);
    }
    std::sort(solid.begin(), solid.end(), [](const Body* a, const Body* b) { return a->order < b->order; });
    for (const Body* body : solid) {
        const Body& b = *body;
        switch (b.shape) {
            case Collider::Shape::Box:
                addBox(b.core.p[0], b.core.axis);
                break;
            case Collider::Shape::Sphere:
            case Collider::Shape::Capsule: {
                // Their boxes, aligned with the shape.
                Vec3 c = b.core.Centre();
                // Half of the segment, from the centre to its end; a sphere has none.
                Vec3 along = b.core.kind == geo::Core::Kind::Segment ? (b.core.p[1] - c) : Vec3(0);
                float r = b.core.radius;
                Vec3 axisDir = glm::length(along) > 1e-6f ? glm::normalize(along) : b.rotation * Vec3(0, 1, 0);
                // The cross product needs a reference that is not nearly parallel to the axis, so
                // a steep axis takes X in place of Y.
                Vec3 side = glm::normalize(glm::abs(axisDir.y) < 0.9f ? glm::cross(axisDir, Vec3(0, 1, 0))
                                                                      : glm::cross(axisDir, Vec3(1, 0, 0)));
                Vec3 third = glm::cross(axisDir, side);
                // The half length includes the round end: radius 0.5 around a half segment of 1
                // gives half extents 0.5, 1.5 and 0.5.
                Vec3 axes[3] = {side * r, axisDir * (glm::length(along) + r), third * r};
                addBox(c, axes);
                break;
            }
            case Collider::Shape::Mesh: {
                if (!b.mesh || !b.params.mesh) break;
                const Mesh& m = *b.params.mesh;
                int base = int(vertices.size());
                for (const Vertex& v : m.vertices) vertices.push_back(b.position + b.rotation * (b.scale * v.position));
                // An odd number of negative scales mirrors the mesh and turns its triangles round:
                // (-1, 1, 1) does, (-1, -1, 1) does not.
                bool mirrored = b.scale.x * b.scale.y * b.scale.z < 0;
                for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
                    int i0 = base + int(m.indices[t]), i1 = base + int(m.indices[t + 1]),
                        i2 = base + int(m.indices[t + 2]);
                    if (mirrored) std::swap(i1, i2);
                    indices.insert(indices.end(), {i0, i1, i2});
                }
                break;
            }
            case Collider::Shape::Character:
                break;
        }
    }
}

}  // namespace eng
