// The arena: N monsters press on a hero standing in the middle of a walled 100 x 100
// field, through the real brain, character mover and attack payloads. A fixed
// workload so it can be set beside other engines:
// - a 100 x 1 x 100 ground box (top at y = 0), four perimeter walls, and 24 box walls
//   from a seeded generator (half-extents 0.5 to 3 horizontally, 1.5 high, 8 to 40
//   units from the centre); every wall is tagged "Wall";
// - the hero: a capsule of radius 0.5 standing at the centre, tagged "Player";
// - N monsters: capsules of radius 0.4 and height 1.8 on a shuffled 1.2-unit grid 6 to
//   45 units from the hero (grid points inside a wall are left out), each with StatusC,
//   the enemy brain tuned to keep pressing on the hero (approachDistance 0, detectRange
//   beyond the arena, chasing at 4 units/s with gravity 9.8 through the character
//   mover, colliding with the world, each other and the hero) and a trigger sphere of
//   radius 1, in one of three set-ups (the second argument): 0 none, 1 on the monster
//   itself (its layer, so it meets everything), 2 on a child object on a layer that
//   meets only the hero's (as other engines' scenes put such areas);
// - every 0.5 s (staggered per monster) each monster within 2 units of the hero spawns
//   an attack payload: a trigger sphere of radius 0.2 flying at 20 units/s toward the
//   hero for at most 1 s, removed when it hits the hero or a wall;
// - 50 physics steps per second; 600 frames of 0.02 s timed after set-up, one
//   physics step per frame.
// Arena_Companions adds C = 50 companions (the ally brain, a capsule of radius 0.35 and
// height 1.8, a two-hit combo spawning a sword-swing volume on the hero's side) on a
// ring 2 to 4 units around the hero, beside 500 monsters of set-up 2 made sturdy so
// that none dies, and times the same world with and without them: the cost per
// companion is the difference per frame divided by C (the monsters' extra work for
// the targets the companions give them included).
// Reported: milliseconds per frame, microseconds per monster, the first and second
// halves of the run (the crowd grows denser around the hero), C++ heap allocations
// per frame, and how deep the two monsters that overlap most are inside each other at
// the end (deepest_overlap_cm; the monsters' moves of a frame are made together, each
// from where the others stood). With the third argument 1 the physics world also times its
// phases (a few clock reads per Move, so the frame is a little slower), reported per
// frame: sync (transforms into the broadphase), moves_now (the moves made at once),
// queued_plan (the brains' queued moves planned on the physics threads), queued_apply
// (their results and callbacks), pairs (trigger and contact pairs), dispatch (their
// callbacks) and brains (everything else: the monsters' Update, the shots, the frame's
// own work); gather_thread and sweep_thread split the moves' planning into obstacle
// gathering and sweeps, in thread time summed over the threads; with work counts per
// Move and per frame. The fourth argument is the physics world's thread count (0:
// every core).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/random.h"
#include "engine/physics/physics_world.h"
#include "game/combat/bullet_status.h"
#include "game/combat/status.h"
#include "game/companions/ai_friend.h"
#include "tests/support/alloc_counter.h"
#include "tests/support/fixture.h"

namespace {

constexpr float kDt = 0.02f;
constexpr int kFrames = 600;
constexpr float kShotPeriod = 0.5f;
constexpr float kShotReach = 2;
constexpr int kHeroLayer = 8, kAuraLayer = 9;  // set-up 2: auras meet the hero only
long long gShots = 0;  // payloads spawned

// Spawns the payload at the hero while near it, every kShotPeriod seconds from its phase.
class ArenaShooter : public eng::Component {
public:
    float phase = 0;  // seconds before the first try
    eng::TemplateRef shot;
    eng::Ref<eng::GameObject> hero;

    void Update() override {
        phase -= world().time.deltaTime;
        if (phase > 0) return;
        phase += kShotPeriod;
        eng::GameObject* h = hero.get();
        if (!h) return;
        eng::Vec3 from = transform().position() + eng::Vec3(0, 1, 0);
        eng::Vec3 to = h->transform().position() + eng::Vec3(0, 1, 0);
        eng::Vec3 d = to - from;
        if (d.x * d.x + d.z * d.z > kShotReach * kShotReach) return;
        eng::GameObject* o = world().Instantiate(shot, from, eng::LookRotation(d));
        ++gShots;
        if (auto* payload = o ? o->GetComponent<game::BulletStatusC>() : nullptr)
            payload->Setting(5, 0, "Enemy", &gameObject());
    }
};

struct Box {
    eng::Vec3 center, half;
};

std::string Vec(eng::Vec3 v) {
    return "[" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + "]";
}

void AddWall(eng::World& w, const Box& b, int i) {
    auto t = w.templates().AddFromJson("bench/wall" + std::to_string(i),
        R"({"name": "Wall", "tag": "Wall", "components": [{"type": "BoxCollider", "fields": {"size": )" +
        Vec(b.half * 2.0f) + "}}]}");
    w.Instantiate(t, b.center, eng::kIdentity);
}

struct Arena {
    std::unique_ptr<eng::World> world;
    std::vector<Box> walls;
};

// `companions` < 0: the plain arena; otherwise sturdy monsters and that many companions.
Arena MakeArena(int monsters, int spheres, int companions = -1) {
    Arena a;
    a.world = test::MakeWorld(7);
    eng::World& w = *a.world;
    w.log.echoLevel = eng::LogLevel::Error;
    ENG_COMPONENT(w.registry(), ArenaShooter);
    w.time.fixedDeltaTime = kDt;
    w.Get<eng::PhysicsWorld>().SetGravity({0, -9.8f, 0});

    auto ground = w.templates().AddFromJson("bench/ground",
        R"({"name": "Ground", "components": [{"type": "BoxCollider", "fields": {"size": [100, 1, 100]}}]})");
    w.Instantiate(ground, {0, -0.5f, 0}, eng::kIdentity);
    a.walls = {{{0, 1.5f, 50.5f}, {51, 1.5f, 0.5f}},
               {{0, 1.5f, -50.5f}, {51, 1.5f, 0.5f}},
               {{50.5f, 1.5f, 0}, {0.5f, 1.5f, 51}},
               {{-50.5f, 1.5f, 0}, {0.5f, 1.5f, 51}}};
    eng::Random rng(2024);
    for (int i = 0; i < 24; ++i) {
        float angle = rng.Range(0.0f, 2 * eng::kPi);
        float r = rng.Range(8.0f, 40.0f);
        eng::Vec3 half{rng.Range(0.5f, 3.0f), 1.5f, rng.Range(0.5f, 3.0f)};
        a.walls.push_back({{r * std::cos(angle), 1.5f, r * std::sin(angle)}, half});
    }
    for (size_t i = 0; i < a.walls.size(); ++i) AddWall(w, a.walls[i], int(i));

    auto heroT = w.templates().AddFromJson("bench/hero", R"({"name": "Hero", "tag": "Player", "components": [
        {"type": "StatusC", "fields": {"maxHealth": 2000000000, "health": 2000000000}},
        {"type": "CharacterController", "fields": {"center": [0, 1, 0], "height": 2, "radius": 0.5}}]})");
    eng::GameObject* hero = w.Instantiate(heroT, {0, 0, 0}, eng::kIdentity);
    hero->layer = kHeroLayer;
    for (int l = 0; l < 32; ++l) w.Get<eng::PhysicsWorld>().IgnoreLayerCollision(kAuraLayer, l, l != kHeroLayer);

    auto shot = w.templates().AddFromJson("bench/shot", R"({"name": "Shot", "components": [
        {"type": "BulletStatusC", "fields": {"damage": 1, "damageMax": 3, "Popup": "template:combat/DamagePopup"}},
        {"type": "BulletShotC", "fields": {"Speed": 20, "duration": 1}},
        {"type": "SphereCollider", "fields": {"isTrigger": true, "radius": 0.2}}]})");
    const std::string sphere = R"({"type": "SphereCollider", "fields": {"isTrigger": true, "center": [0, 0.9, 0], "radius": 1}})";
    const std::string monsterStatus =
        companions < 0 ? R"({"atk": 5})" : R"({"atk": 5, "maxHealth": 2000000000, "health": 2000000000})";
    auto monsterT = w.templates().AddFromJson("bench/monster", R"({"name": "Monster", "components": [
        {"type": "StatusC", "fields": )" + monsterStatus + R"(},
        {"type": "CharacterController", "fields": {"center": [0, 0.9, 0], "height": 1.8, "radius": 0.4}},)" +
        (spheres == 1 ? sphere + "," : "") + R"(
        {"type": "AIenemyC", "fields": {"approachDistance": 0, "detectRange": 1000, "lostSight": 1000, "speed": 4}},
        {"type": "ArenaShooter"}])" +
        (spheres == 2 ? R"(, "children": [{"name": "Aura", "layer": )" + std::to_string(kAuraLayer) +
                            R"(, "components": [)" + sphere + "]}]"
                      : "") +
        "}");

    // Grid points 6 to 45 units out, clear of the walls, in a seeded shuffle.
    std::vector<eng::Vec3> spots;
    for (int i = -40; i <= 40; ++i)
        for (int j = -40; j <= 40; ++j) {
            eng::Vec3 p{i * 1.2f, 0, j * 1.2f};
            float r = std::sqrt(p.x * p.x + p.z * p.z);
            if (r < 6 || r > 45) continue;
            bool blocked = false;
            for (const Box& b : a.walls)
                blocked = blocked || (std::abs(p.x - b.center.x) < b.half.x + 0.45f &&
                                      std::abs(p.z - b.center.z) < b.half.z + 0.45f);
            if (!blocked) spots.push_back(p);
        }
    for (size_t i = spots.size() - 1; i > 0; --i) std::swap(spots[i], spots[size_t(rng.Range(0, int(i) + 1))]);
    if (size_t(monsters) > spots.size()) monsters = int(spots.size());
    for (int i = 0; i < monsters; ++i) {
        eng::GameObject* m = w.Instantiate(monsterT, spots[size_t(i)], eng::kIdentity);
        auto* s = m->GetComponent<ArenaShooter>();
        s->phase = kShotPeriod * float(i) / float(monsters);
        s->shot = shot;
        s->hero = hero;
    }
    w.templates().AddFromJson("bench/swing", R"({"name": "Swing", "components": [
        {"type": "BulletStatusC", "fields": {"damage": 1, "damageMax": 3, "flinch": true, "Popup": "template:combat/DamagePopup"}},
        {"type": "BulletSetParentC", "fields": {"duration": 0.15}},
        {"type": "BoxCollider", "fields": {"isTrigger": true, "center": [0, 0, 0.9], "size": [1.8, 1.6, 1.6]}}]})");
    auto allyT = w.templates().AddFromJson("bench/ally", R"({"name": "Ally", "components": [
        {"type": "StatusC", "fields": {"atk": 5, "maxHealth": 2000000000, "health": 2000000000}},
        {"type": "CharacterController", "fields": {"center": [0, 0.9, 0], "height": 1.8, "radius": 0.35}},
        {"type": "AIfriendC", "fields": {"approachDistance": 2, "attackPrefab": "template:bench/swing",
            "attackAnimation": ["clip:humanoid/attack1", "clip:humanoid/attack2"]}}]})");
    for (int i = 0; i < companions; ++i) {
        const float angle = 2 * eng::kPi * float(i) / float(companions);
        const float r = 2 + 2 * float(i % 5) / 4;
        eng::GameObject* ally = w.Instantiate(allyT, {r * std::cos(angle), 0, r * std::sin(angle)}, eng::kIdentity);
        ally->GetComponent<game::AIfriendC>()->master = hero;
    }
    w.Step(kDt);  // first frame: Start hooks, brains notice the hero
    return a;
}

// How far the two monsters that overlap most are inside each other at the end, metres
// (their capsules side by side): the mover keeps them apart, this shows how well.
double DeepestOverlap(eng::World& w) {
    std::vector<eng::Vec3> at;
    for (eng::GameObject* o : w.objects())
        if (o->name == "Monster(Clone)" && !o->destroying()) at.push_back(o->transform().position());
    std::sort(at.begin(), at.end(), [](eng::Vec3 a, eng::Vec3 b) { return a.x < b.x; });
    constexpr float kApart = 0.8f;  // two radii
    double deepest = 0;
    for (size_t i = 0; i < at.size(); ++i)
        for (size_t j = i + 1; j < at.size() && at[j].x - at[i].x < kApart; ++j) {
            const eng::Vec3 d = at[j] - at[i];
            if (std::abs(d.y) < 1.8f) deepest = std::max(deepest, double(kApart - std::sqrt(d.x * d.x + d.z * d.z)));
        }
    return deepest;
}

// Milliseconds per frame of kFrames frames of `a`.
double TimeFrames(Arena& a) {
    auto t0 = std::chrono::steady_clock::now();
    for (int f = 0; f < kFrames; ++f) a.world->Step(kDt);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / kFrames;
}

void Arena_Frame(benchmark::State& state) {
    const int monsters = int(state.range(0));
    const int spheres = int(state.range(1));
    const bool phases = state.range(2) != 0;
    const int threads = int(state.range(3));
    double first = 0, second = 0, deepestOverlap = 0;
    size_t shots = 0;
    long long allocations = 0, shotsFired = 0;
    eng::PhysicsWorld::Profile profile;
    for (auto _ : state) {
        state.PauseTiming();
        Arena a = MakeArena(monsters, spheres);
        auto& physics = a.world->Get<eng::PhysicsWorld>();
        physics.SetProfiling(phases);
        physics.SetThreads(threads);
        state.ResumeTiming();
        long long allocationsBefore = test::AllocationCount();
        gShots = 0;
        for (int f = 0; f < kFrames; ++f) {
            auto t0 = std::chrono::steady_clock::now();
            a.world->Step(kDt);
            double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            (f < kFrames / 2 ? first : second) += ms;
        }
        allocations += test::AllocationCount() - allocationsBefore;
        shotsFired += gShots;
        profile = physics.profile();
        state.PauseTiming();
        for (eng::GameObject* o : a.world->objects()) shots += o->name == "Shot(Clone)";
        deepestOverlap = std::max(deepestOverlap, DeepestOverlap(*a.world));
        a.world.reset();
        state.ResumeTiming();
    }
    double runs = double(state.iterations());
    double msPerFrame = (first + second) / runs / kFrames;
    state.counters["ms_per_frame"] = msPerFrame;
    state.counters["us_per_monster"] = msPerFrame * 1000.0 / monsters;
    state.counters["first_half_ms"] = first / runs / (kFrames / 2);
    state.counters["second_half_ms"] = second / runs / (kFrames / 2);
    state.counters["shots_alive_at_end"] = double(shots) / runs;
    state.counters["shots_per_second"] = double(shotsFired) / runs / (kFrames * kDt);
    state.counters["allocs_per_frame"] = double(allocations) / runs / kFrames;
    state.counters["threads"] = double(threads > 0 ? threads : int(std::thread::hardware_concurrency()));
    state.counters["deepest_overlap_cm"] = deepestOverlap * 100;
    if (!phases) return;
    // The last run's phases, per frame.
    const double frames = kFrames;
    auto ms = [&](double seconds) { return seconds * 1e3 / frames; };
    const eng::PhysicsWorld::Profile& p = profile;
    const double physics = p.syncSeconds + p.rigidSeconds + p.pairSeconds + p.dispatchSeconds + p.moveSeconds +
                           p.queuedPlanSeconds + p.queuedApplySeconds;
    state.counters["sync_ms"] = ms(p.syncSeconds);
    state.counters["moves_now_ms"] = ms(p.moveSeconds);
    state.counters["queued_plan_ms"] = ms(p.queuedPlanSeconds);
    state.counters["queued_apply_ms"] = ms(p.queuedApplySeconds);
    state.counters["gather_thread_ms"] = ms(p.gatherSeconds);
    state.counters["sweep_thread_ms"] = ms(p.sweepSeconds);
    state.counters["pairs_ms"] = ms(p.pairSeconds);
    state.counters["dispatch_ms"] = ms(p.dispatchSeconds);
    state.counters["brains_ms"] = msPerFrame - ms(physics);
    const double moves = double(std::max<uint64_t>(p.moves, 1));
    state.counters["obstacles_per_move"] = double(p.obstacles) / moves;
    state.counters["sweeps_per_move"] = double(p.sweeps) / moves;
    state.counters["trigger_tests_per_frame"] = double(p.triggerTests) / frames;
    state.counters["events_per_frame"] = double(p.events) / frames;
}

void Arena_Companions(benchmark::State& state) {
    const int monsters = int(state.range(0));
    const int companions = int(state.range(1));
    double without = 0, with = 0;
    long long allocations = 0;
    for (auto _ : state) {
        for (int count : {0, companions}) {  // one world runs at a time
            state.PauseTiming();
            Arena a = MakeArena(monsters, 2, count);
            state.ResumeTiming();
            const long long before = test::AllocationCount();
            (count == 0 ? without : with) += TimeFrames(a);
            if (count != 0) allocations += test::AllocationCount() - before;
            state.PauseTiming();
            a.world.reset();
            state.ResumeTiming();
        }
    }
    const double runs = double(state.iterations());
    state.counters["ms_per_frame_without"] = without / runs;
    state.counters["ms_per_frame_with"] = with / runs;
    state.counters["us_per_companion"] = (with - without) / runs * 1000.0 / companions;
    state.counters["allocs_per_frame_with"] = double(allocations) / runs / kFrames;
}

BENCHMARK(Arena_Companions)
    ->Args({500, 50})
    ->ArgNames({"monsters", "companions"})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

BENCHMARK(Arena_Frame)
    ->ArgsProduct({{100, 500, 1000, 2000, 4000}, {1, 2}, {0, 1}, {1, 0}})
    ->ArgNames({"monsters", "spheres", "phases", "threads"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
