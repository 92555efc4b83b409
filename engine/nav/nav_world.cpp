/*
 * Bakes a navigation mesh from the physics world's static geometry with Recast, and walks agents
 * over it with Detour. A scene load runs Bake, which takes mesh data from the memory cache, the
 * scene's baked file or a new bake, in that order, and then places every agent on the new mesh.
 * AfterUpdate moves the enabled agents along their corridors and writes their transforms. Path
 * searches and agents share one set of path and corner buffers, so calls must not overlap. The
 * bake settings must be in place before Bake runs, since they are part of the cache key.
 */
#include "engine/nav/nav_world.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "engine/core/world.h"
#include "engine/physics/physics_world.h"

namespace eng {

namespace {

constexpr int kMaxPath = 256;               // polygons in an agent's corridor
constexpr int kMaxCorners = 16;             // corners looked ahead for steering and the remaining distance
constexpr float kArrived = 0.05f;           // closer than this to the end counts as there, metres
const float kSearchExtents[3] = {2, 4, 2};  // how far from the mesh a point may be snapped, metres
constexpr size_t kCachedMeshes = 8;         // baked meshes kept per world, the most recently used first
// A shipped mesh: this tag, the format, the hash of the bake input, then Detour's data.
constexpr char kBakedTag[8] = {'a', 'r', 'p', 'g', 'n', 'a', 'v', '\n'};
constexpr uint32_t kBakedFormat = 1;
constexpr size_t kBakedHeader = sizeof(kBakedTag) + sizeof(uint32_t) + sizeof(uint64_t);

// FNV-1a over the bytes of the bake input.
struct Hasher {
    uint64_t h = 0xcbf29ce484222325ull;
    void Add(const void* data, size_t n) {
        auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 0x100000001b3ull;
    }
};

struct NavMeshDeleter {
    void operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
};
struct QueryDeleter {
    void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
};

Vec3 V(const float* p) {
    return {p[0], p[1], p[2]};
}

// What Recast needs freed at the end of a bake, whatever way the bake ends.
struct BakeScratch {
    rcHeightfield* hf = nullptr;
    rcCompactHeightfield* chf = nullptr;
    rcContourSet* cset = nullptr;
    rcPolyMesh* pmesh = nullptr;
    rcPolyMeshDetail* dmesh = nullptr;
    ~BakeScratch() {
        rcFreeHeightField(hf);
        rcFreeCompactHeightfield(chf);
        rcFreeContourSet(cset);
        rcFreePolyMesh(pmesh);
        rcFreePolyMeshDetail(dmesh);
    }
};

}  // namespace

struct AgentState {
    NavMeshAgent* agent = nullptr;
    dtPathCorridor corridor;
    Vec3 position{0, 0, 0};  // on the mesh
    Vec3 velocity{0, 0, 0};
    Vec3 written{0, 0, 0};  // the transform position it last set
    Vec3 destination{0, 0, 0};
    float remaining = 0;
    bool onMesh = false, hasPath = false;
};

struct NavWorld::Impl {
    explicit Impl(World& w) : world(w) {}
    World& world;
    std::unique_ptr<dtNavMesh, NavMeshDeleter> mesh;
    // Declared after the mesh so that it is destroyed first: the query keeps a pointer to the
    // mesh.
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
    dtQueryFilter filter;
    std::vector<std::unique_ptr<AgentState>> agents;  // creation order; null: a free slot
    std::vector<Vec3> vertices;                       // bake input
    std::vector<int> indices;
    // Baked Detour data by the hash of its input: reloading a scene does not bake again.
    struct Cached {
        uint64_t key;
        std::vector<unsigned char> data;
    };
    std::vector<Cached> cache;
    uint64_t meshKey = 0;  // of the mesh in use
    dtPolyRef path[kMaxPath];
    float corners[kMaxCorners * 3];
    unsigned char cornerFlags[kMaxCorners];
    dtPolyRef cornerPolys[kMaxCorners];

    bool Nearest(Vec3 p, dtPolyRef& ref, Vec3& onMesh) const {
        if (!query) return false;
        float out[3];
        // Detour reports success with a zero ref when no polygon lies in the search box, so both
        // are tested. It reads the address of x as three floats in a row, which Vec3 must provide.
        if (dtStatusFailed(query->findNearestPoly(&p.x, kSearchExtents, &filter, &ref, out)) || !ref) return false;
        onMesh = V(out);
        return true;
    }
    // Puts the agent on the mesh where it stands now; keeps its destination.
    void Place(AgentState& s, Vec3 feet) {
        dtPolyRef ref = 0;
        Vec3 p;
        s.onMesh = Nearest(feet, ref, p);
        s.velocity = Vec3(0);
        if (!s.onMesh) {
            s.hasPath = false;
            return;
        }
        // The corridor holds polygon refs of one mesh, so after a new bake it must restart from a
        // ref found in the current one before anything else uses it.
        s.corridor.reset(ref, &p.x);
        s.position = p;
        if (s.hasPath) Plan(s, s.destination);
    }
    bool Plan(AgentState& s, Vec3 target) {
        dtPolyRef endRef = 0;
        Vec3 end;
        if (!s.onMesh || !Nearest(target, endRef, end)) return false;
        // A target that only shifted within the final polygon, as when following something slow,
        // moves the corridor's end without a new search.
        if (s.hasPath && s.corridor.getLastPoly() == endRef) {
            s.corridor.moveTargetPosition(&end.x, query.get(), &filter);
        } else {
            int n = 0;
            dtStatus st =
                query->findPath(s.corridor.getFirstPoly(), endRef, &s.position.x, &end.x, &filter, path, &n, kMaxPath);
            if (dtStatusFailed(st) || n == 0) return false;
            if (path[n - 1] != endRef) {  // partial: end as near as the path gets
                float closest[3];
                // The search also ends short when the route needs more than 256 polygons. The end
                // is pulled onto the last polygon reached, so the corridor's target lies inside
                // its own path.
                query->closestPointOnPoly(path[n - 1], &end.x, closest, nullptr);
                end = V(closest);
            }
            s.corridor.setCorridor(&end.x, path, n);
        }
        s.destination = V(s.corridor.getTarget());
        s.hasPath = true;
        s.remaining = Remaining(s);
        return true;
    }
    float Remaining(AgentState& s) {
        int n = s.corridor.findCorners(corners, cornerFlags, cornerPolys, kMaxCorners, query.get(), &filter);
        float d = 0;
        Vec3 at = s.position;
        for (int i = 0; i < n; ++i) {
            Vec3 c = V(&corners[size_t(i) * 3]);
            d += glm::length(c - at);
            at = c;
        }
        // The rest of a route with more corners is taken as a straight line, so the distance is a
        // lower estimate until the agent gets closer. If the 16th corner is the destination
        // itself, this adds 0.
        if (n == kMaxCorners) d += glm::length(s.destination - at);
        return d;
    }
    // No mesh: agents stand still. Logs why, unless there was nothing to bake.
    bool Failed(const char* why) {
        if (why) world.log.Warning(std::string("Navigation mesh not built: ") + why);
        for (auto& s : agents)
            if (s) s->onMesh = s->hasPath = false;
        return false;
    }
    AgentState* StateOf(const NavMeshAgent& a) const {
        return a.slot_ >= 0 && size_t(a.slot_) < agents.size() ? agents[size_t(a.slot_)].get() : nullptr;
    }
    void Update(AgentState& s, float dt);
};

void NavWorld::Impl::Update(AgentState& s, float dt) {
    NavMeshAgent& a = *s.agent;
    Transform& t = a.transform();
    Vec3 feet = t.position() - Vec3(0, a.baseOffset, 0);
    // The mesh works with the point under the object, so baseOffset came off above. Comparing with
    // the position last written tells a move by other code from the agent's own step; 0.1 mm of
    // slack absorbs rounding.
    if (a.updatePosition && glm::length(feet - s.written) > 1e-4f) {
        // Moved by someone else: walk the corridor there, or start over after a jump.
        if (s.onMesh) {
            s.corridor.movePosition(&feet.x, query.get(), &filter);
            s.position = V(s.corridor.getPos());
        }
        Vec3 off = feet - s.position;
        // 0.25 is 0.5 m squared, measured flat: a gap of 0.3 m on both axes gives 0.18 and keeps
        // the corridor, 0.4 m on both gives 0.32 and starts over. Height is left out, since the
        // object may stand above the mesh. An agent off the mesh is tried again here only after it
        // has been moved.
        if (!s.onMesh || off.x * off.x + off.z * off.z > 0.25f) Place(s, feet);
        s.written = feet;
    }
    if (!s.onMesh || !s.hasPath) return;
    s.remaining = Remaining(s);
    // With a stoppingDistance of 0 the agent could chase a remainder that rounding never brings to
    // 0, so 5 cm counts as there.
    if (s.remaining <= std::max(a.stoppingDistance, kArrived)) {
        s.hasPath = false;
        s.velocity = Vec3(0);
        return;
    }
    if (a.isStopped || dt <= 0) return;

    int n = s.corridor.findCorners(corners, cornerFlags, cornerPolys, kMaxCorners, query.get(), &filter);
    if (n == 0) return;
    Vec3 next = V(corners);
    Vec3 to = next - s.position;
    float toLen = glm::length(to);
    Vec3 dir = toLen > 1e-6f ? to / toLen : Vec3(0);
    float wanted = a.speed;
    // sqrt(2 * a * d) is the highest speed that can still brake to zero over the distance d. With
    // acceleration 8 and 0.25 m to go that is 2 m/s; at speed 3.5 the braking starts about 0.77 m
    // before the stopping point.
    if (a.autoBraking)
        wanted = std::min(
            wanted, std::sqrt(2 * std::max(a.acceleration, 0.0f) * std::max(s.remaining - a.stoppingDistance, 0.0f)));
    // The velocity vector changes by at most acceleration * dt, so turns are eased as well as
    // starts: an acceleration of 8 over 0.02 s allows a change of 0.16 m/s.
    s.velocity = MoveTowards(s.velocity, dir * wanted, std::max(a.acceleration, 0.0f) * dt);
    Vec3 step = s.velocity * dt;
    bool last = (cornerFlags[0] & DT_STRAIGHTPATH_END) != 0;
    if (last && glm::length(step) > toLen) step = to;  // never past the end
    Vec3 target = s.position + step;
    s.corridor.movePosition(&target.x, query.get(), &filter);
    s.position = V(s.corridor.getPos());
    if (a.updatePosition) {
        t.SetPosition(s.position + Vec3(0, a.baseOffset, 0));
        // Stored without baseOffset, to match feet at the start of the next update.
        s.written = s.position;
    }
    Vec3 flat(s.velocity.x, 0, s.velocity.z);
    if (a.updateRotation && glm::length(flat) > 0.1f)
        t.SetRotation(RotateTowards(t.rotation(), LookRotation(flat), a.angularSpeed * dt));
}

// ---- NavWorld -------------------------------------------------------------------------------

void NavBakeSettings::Reflect(Reflector<NavBakeSettings>& r) {
    ENG_FIELDS(r, agentRadius, agentHeight, agentClimb, agentSlope, cellSize, cellHeight);
}

NavWorld::NavWorld(World& world) : impl_(std::make_unique<Impl>(world)) {}
NavWorld::~NavWorld() = default;

bool NavWorld::hasNavMesh() const {
    return impl_->mesh != nullptr;
}

namespace {
// A Detour mesh over a copy of `data` (Detour frees its copy with the mesh).
std::unique_ptr<dtNavMesh, NavMeshDeleter> MeshFrom(const std::vector<unsigned char>& data) {
    // DT_TILE_FREE_DATA makes Detour release this block with dtFree, so it has to come from
    // dtAlloc and cannot be the vector's own memory.
    auto* copy = static_cast<unsigned char*>(dtAlloc(int(data.size()), DT_ALLOC_PERM));
    if (!copy) return nullptr;
    std::copy(data.begin(), data.end(), copy);
    std::unique_ptr<dtNavMesh, NavMeshDeleter> mesh(dtAllocNavMesh());
    if (!mesh || dtStatusFailed(mesh->init(copy, int(data.size()), DT_TILE_FREE_DATA))) {
        dtFree(copy);  // refused: still ours
        return nullptr;
    }
    return mesh;
}
}  // namespace

bool NavWorld::Bake() {
    Impl& I = *impl_;
    // The query goes first because it points to the mesh. Both are gone before any early return,
    // so a failed bake leaves no old mesh behind.
    I.query.reset();
    I.mesh.reset();
    PhysicsWorld* physics = I.world.FindSystem<PhysicsWorld>();
    I.vertices.clear();
    I.indices.clear();
    if (physics) physics->CollectStaticGeometry(I.vertices, I.indices);
    if (I.indices.empty()) return I.Failed(nullptr);  // nothing to walk on (menus): no mesh, no complaint

    // The key covers the geometry and each setting that BakeData reads. A new bake setting must be
    // added to knobs too, or data baked with another value would be reused.
    Hasher hash;
    hash.Add(I.vertices.data(), I.vertices.size() * sizeof(Vec3));
    hash.Add(I.indices.data(), I.indices.size() * sizeof(int));
    const float knobs[] = {settings.agentRadius, settings.agentHeight, settings.agentClimb,
                           settings.agentSlope,  settings.cellSize,    settings.cellHeight};
    hash.Add(knobs, sizeof(knobs));
    auto hit = std::find_if(I.cache.begin(), I.cache.end(), [&](const Impl::Cached& c) { return c.key == hash.h; });
    if (hit == I.cache.end()) {
        std::vector<unsigned char> data;
        // BakeData has already logged the reason and stopped the agents when it fails. Nothing is
        // cached then, so the next Bake tries again.
        if (!ReadBaked(hash.h, data) && !BakeData(data)) return false;
        I.cache.insert(I.cache.begin(), {hash.h, std::move(data)});
        if (I.cache.size() > kCachedMeshes) I.cache.pop_back();
    } else {
        // Moves the hit to the front and shifts the ones before it back: A B C with a hit on C
        // becomes C A B. The least recently used entry is thus at the end, where the cache drops
        // it.
        std::rotate(I.cache.begin(), hit, hit + 1);
    }
    auto mesh = MeshFrom(I.cache.front().data);
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query(dtAllocNavMeshQuery());
    if (!mesh || !query || dtStatusFailed(query->init(mesh.get(), 2048))) return I.Failed("Detour mesh failed");
    I.mesh = std::move(mesh);
    I.query = std::move(query);
    I.meshKey = hash.h;
    // Every agent starts again from where it stands.
    for (auto& st : I.agents)
        if (st) I.Place(*st, st->agent->transform().position() - Vec3(0, st->agent->baseOffset, 0));
    return true;
}

bool NavWorld::ReadBaked(uint64_t key, std::vector<unsigned char>& out) const {
    World& w = impl_->world;
    if (w.activeScene().empty()) return false;
    std::optional<std::string> file = w.files().Read(BakedPath(w.activeScene()));
    if (!file) return false;
    uint32_t format = 0;
    uint64_t stored = 0;
    if (file->size() > kBakedHeader) {
        // Copied out rather than read through a pointer: the key starts at byte 12, which is not
        // aligned for a 64-bit value.
        std::memcpy(&format, file->data() + sizeof(kBakedTag), sizeof format);
        std::memcpy(&stored, file->data() + sizeof(kBakedTag) + sizeof format, sizeof stored);
    }
    if (file->size() <= kBakedHeader || std::memcmp(file->data(), kBakedTag, sizeof(kBakedTag)) != 0 ||
        format != kBakedFormat) {
        w.log.Warning(BakedPath(w.activeScene()) + " is not a baked navigation mesh; baking it anew");
        return false;
    }
    if (stored != key) return false;  // baked from other geometry or settings: bake this one
    out.assign(file->begin() + long(kBakedHeader), file->end());
    return true;
}

bool NavWorld::WriteBaked(std::string& out) const {
    const Impl& I = *impl_;
    auto hit = std::find_if(I.cache.begin(), I.cache.end(), [&](const Impl::Cached& c) { return c.key == I.meshKey; });
    // meshKey keeps its last value when a bake fails, so the mesh is checked as well.
    if (!I.mesh || hit == I.cache.end()) return false;
    out.assign(kBakedTag, sizeof(kBakedTag));
    out.append(reinterpret_cast<const char*>(&kBakedFormat), sizeof kBakedFormat);
    out.append(reinterpret_cast<const char*>(&I.meshKey), sizeof I.meshKey);
    out.append(hit->data.begin(), hit->data.end());
    return true;
}

bool NavWorld::BakeData(std::vector<unsigned char>& out) {
    Impl& I = *impl_;
    auto fail = [&](const char* why) { return I.Failed(why); };

    const NavBakeSettings& b = settings;
    rcConfig cfg{};
    cfg.cs = std::max(b.cellSize, 0.01f);
    cfg.ch = std::max(b.cellHeight, 0.01f);
    cfg.walkableSlopeAngle = std::clamp(b.agentSlope, 0.0f, 89.0f);
    // Recast counts these in cells. Height and radius round up so that clearance is not cut short,
    // and climb rounds down so that steps do not get too high: with cells of 0.2 m, a radius of
    // 0.5 gives 3 and a climb of 0.5 gives 2.
    cfg.walkableHeight = int(std::ceil(b.agentHeight / cfg.ch));
    cfg.walkableClimb = int(std::floor(b.agentClimb / cfg.ch));
    cfg.walkableRadius = int(std::ceil(b.agentRadius / cfg.cs));
    cfg.maxEdgeLen = int(12 / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch;
    const float* verts = &I.vertices[0].x;
    const int nverts = int(I.vertices.size());
    const int ntris = int(I.indices.size() / 3);
    rcCalcBounds(verts, nverts, cfg.bmin, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // The product is taken in 64 bits because two large int sides could overflow. The limit of
    // 16,777,216 cells is about 819 m by 819 m at a cell size of 0.2 m.
    if (int64_t(cfg.width) * cfg.height > 4096ll * 4096ll) return fail("the scene is too large for its cell size");

    rcContext ctx(false);
    BakeScratch s;
    s.hf = rcAllocHeightfield();
    if (!s.hf || !rcCreateHeightfield(&ctx, *s.hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return fail("out of memory");
    std::vector<unsigned char> areas(size_t(ntris), 0);
    // Triangles steeper than the slope limit keep area 0. They are still rasterized below, so
    // walls block the space they fill.
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nverts, I.indices.data(), ntris, areas.data());
    if (!rcRasterizeTriangles(&ctx, verts, nverts, I.indices.data(), areas.data(), ntris, *s.hf, cfg.walkableClimb))
        return fail("rasterization failed");
    // The order matters: this filter can undo the ledge filter's result, so the ledge filter has
    // to come after it.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *s.hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *s.hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *s.hf);
    s.chf = rcAllocCompactHeightfield();
    if (!s.chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *s.hf, *s.chf))
        return fail("compacting failed");
    // Erosion pulls the walkable area in by the agent's radius, so paths can treat the agent as a
    // point. It has to come before the regions, which are built from what remains.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *s.chf) || !rcBuildDistanceField(&ctx, *s.chf) ||
        !rcBuildRegions(&ctx, *s.chf, 0, cfg.minRegionArea, cfg.mergeRegionArea))
        return fail("regions failed");
    s.cset = rcAllocContourSet();
    if (!s.cset || !rcBuildContours(&ctx, *s.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *s.cset))
        return fail("contours failed");
    s.pmesh = rcAllocPolyMesh();
    if (!s.pmesh || !rcBuildPolyMesh(&ctx, *s.cset, cfg.maxVertsPerPoly, *s.pmesh)) return fail("polygons failed");
    s.dmesh = rcAllocPolyMeshDetail();
    if (!s.dmesh ||
        !rcBuildPolyMeshDetail(&ctx, *s.pmesh, *s.chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *s.dmesh))
        return fail("detail failed");
    if (s.pmesh->npolys == 0) return fail("no walkable surface");
    // The query filter passes only polygons with some flag set, so a polygon left at 0 is never
    // found or crossed.
    for (int i = 0; i < s.pmesh->npolys; ++i) s.pmesh->flags[i] = s.pmesh->areas[i] == RC_WALKABLE_AREA ? 1 : 0;

    dtNavMeshCreateParams p{};
    p.verts = s.pmesh->verts;
    p.vertCount = s.pmesh->nverts;
    p.polys = s.pmesh->polys;
    p.polyAreas = s.pmesh->areas;
    p.polyFlags = s.pmesh->flags;
    p.polyCount = s.pmesh->npolys;
    p.nvp = s.pmesh->nvp;
    p.detailMeshes = s.dmesh->meshes;
    p.detailVerts = s.dmesh->verts;
    p.detailVertsCount = s.dmesh->nverts;
    p.detailTris = s.dmesh->tris;
    p.detailTriCount = s.dmesh->ntris;
    p.walkableHeight = b.agentHeight;
    p.walkableRadius = b.agentRadius;
    p.walkableClimb = b.agentClimb;
    rcVcopy(p.bmin, s.pmesh->bmin);
    rcVcopy(p.bmax, s.pmesh->bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&p, &data, &size)) return fail("Detour data failed");
    out.assign(data, data + size);
    dtFree(data);
    return true;
}

bool NavWorld::SamplePosition(Vec3 position, float maxDistance, Vec3& onMesh) const {
    dtPolyRef ref;
    Vec3 p;
    // Nearest looks only at polygons around its fixed search box, so a large maxDistance does not
    // widen the search; it can only narrow the result.
    if (!impl_->Nearest(position, ref, p) || glm::length(p - position) > maxDistance) return false;
    onMesh = p;
    return true;
}

bool NavWorld::CalculatePath(Vec3 from, Vec3 to, std::vector<Vec3>& out) const {
    Impl& I = *impl_;
    out.clear();
    dtPolyRef a, b;
    Vec3 pa, pb;
    if (!I.Nearest(from, a, pa) || !I.Nearest(to, b, pb)) return false;
    int n = 0;
    // Nearest has succeeded twice by now, so a query exists.
    if (dtStatusFailed(I.query->findPath(a, b, &pa.x, &pb.x, &I.filter, I.path, &n, kMaxPath)) || n == 0) return false;
    if (I.path[n - 1] != b) {
        float closest[3];
        I.query->closestPointOnPoly(I.path[n - 1], &pb.x, closest, nullptr);
        pb = V(closest);
    }
    std::vector<float> pts(size_t(kMaxPath) * 3);
    int count = 0;
    I.query->findStraightPath(&pa.x, &pb.x, I.path, n, pts.data(), nullptr, nullptr, &count, kMaxPath);
    for (int i = 0; i < count; ++i) out.push_back(V(&pts[size_t(i) * 3]));
    return count > 0;
}

void NavWorld::Add(NavMeshAgent& agent) {
    Impl& I = *impl_;
    auto s = std::make_unique<AgentState>();
    s->agent = &agent;
    s->corridor.init(kMaxPath);
    Vec3 feet = agent.transform().position() - Vec3(0, agent.baseOffset, 0);
    s->written = feet;
    // Before the first bake there is no query, so the agent starts off the mesh; a later Bake
    // places it.
    I.Place(*s, feet);
    agent.slot_ = int32_t(I.agents.size());
    I.agents.push_back(std::move(s));
}

void NavWorld::Remove(NavMeshAgent& agent) {
    Impl& I = *impl_;
    if (!I.StateOf(agent)) return;
    // Other agents find their state by index, so a hole in the middle stays: with slots 0, 1 and
    // 2, removing 1 leaves three entries, and removing 2 after that drops two.
    I.agents[size_t(agent.slot_)].reset();
    agent.slot_ = -1;
    // Keep creation order: compact only the tail of free slots.
    while (!I.agents.empty() && !I.agents.back()) I.agents.pop_back();
}

bool NavWorld::SetDestination(NavMeshAgent& agent, Vec3 target) {
    AgentState* s = impl_->StateOf(agent);
    return s && impl_->Plan(*s, target);
}

void NavWorld::ResetPath(NavMeshAgent& agent) {
    if (AgentState* s = impl_->StateOf(agent)) {
        s->hasPath = false;
        s->velocity = Vec3(0);
        s->remaining = 0;
    }
}

bool NavWorld::Warp(NavMeshAgent& agent, Vec3 position) {
    Impl& I = *impl_;
    AgentState* s = I.StateOf(agent);
    dtPolyRef ref;
    Vec3 p;
    if (!s || !I.Nearest(position, ref, p)) return false;
    // Cleared first, or Place would plan the old destination again from the new spot.
    s->hasPath = false;
    I.Place(*s, p);
    agent.transform().SetPosition(s->position + Vec3(0, agent.baseOffset, 0));
    // Keeps the next update from taking the warp for a move by other code.
    s->written = s->position;
    return true;
}

NavWorld::AgentView NavWorld::View(const NavMeshAgent& agent) const {
    AgentView v;
    if (const AgentState* s = impl_->StateOf(agent)) {
        v.destination = s->destination;
        v.velocity = s->velocity;
        v.position = s->position;
        // A path walked to its end leaves its last remainder in the state, so it is hidden here.
        v.remaining = s->hasPath ? s->remaining : 0;
        v.hasPath = s->hasPath;
        v.onMesh = s->onMesh;
    }
    return v;
}

void NavWorld::AfterUpdate() {
    Impl& I = *impl_;
    float dt = I.world.time.deltaTime;
    // Index loop: an agent's move can enable or disable agents.
    for (size_t i = 0; i < I.agents.size(); ++i) {
        AgentState* s = I.agents[i].get();
        if (!s || !s->agent->isActiveAndEnabled() || s->agent->gameObject().destroying()) continue;
        I.Update(*s, dt);
    }
}

void NavWorld::LoadSceneSettings(const Json& section, LoadContext& ctx) {
    // Loading into a fresh object keeps the values of an earlier scene out of this one.
    NavBakeSettings loaded;
    TypeOf<NavBakeSettings>().Load(&loaded, section, ctx);
    settings = loaded;
}

void NavWorld::SceneUnloaded() {
    // A following scene without its own section then bakes with the defaults.
    settings = NavBakeSettings{};
}

void NavWorld::SceneLoaded() {
    // A failed bake leaves the agents standing still, so the result is not checked.
    Bake();
}

}  // namespace eng
