// Physics step cost: N characters moving with CharacterController::Move among static
// walls, plus 500 trigger volumes moved by their transforms, each with a listener (a
// volume nobody listens to is never tested). One iteration is one
// physics step: every character's Move, the volumes' motion, then the world's step
// (sync, trigger pairs, contact callbacks).
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>

#include "engine/core/world.h"
#include "engine/nav/nav_world.h"
#include "engine/physics/physics_world.h"
#include "tests/support/alloc_counter.h"
#include "tests/support/fixture.h"

namespace {

using eng::Vec3;

// Counts the entries of its volume.
class Listener : public eng::Component {
public:
    long entries = 0;
    void OnTriggerEnter(eng::Collider&) override { ++entries; }
};

struct Scene {
    std::unique_ptr<eng::World> world;
    std::vector<eng::CharacterController*> characters;
    std::vector<eng::Transform*> volumes;
    float side = 0;
};

Scene Build(int characters, int volumes) {
    Scene s;
    s.world = test::MakeWorld(3);
    eng::World& w = *s.world;
    w.registry().Add<Listener>("BenchListener");
    int perRow = int(std::ceil(std::sqrt(float(characters))));
    s.side = float(perRow) * 3 + 10;
    auto box = [&](Vec3 p, Vec3 size) {
        auto& o = w.CreateObject("Wall");
        o.transform().SetPosition(p);
        o.AddComponent<eng::BoxCollider>().size = size;
    };
    box({0, -0.5f, 0}, {s.side * 2, 1, s.side * 2});
    // A wall between every other pair of rows and columns of characters.
    for (int i = 0; i < perRow; i += 2)
        for (int j = 0; j < perRow; j += 2)
            box({float(i) * 3 - s.side / 2 + 1.5f, 1, float(j) * 3 - s.side / 2 + 1.5f}, {2, 2, 0.3f});
    for (int i = 0; i < characters; ++i) {
        auto& o = w.CreateObject("Character");
        o.transform().SetPosition({float(i % perRow) * 3 - s.side / 2, 0.05f, float(i / perRow) * 3 - s.side / 2});
        auto& cc = o.AddComponent<eng::CharacterController>();
        cc.center = {0, 1, 0};
        s.characters.push_back(&cc);
    }
    for (int i = 0; i < volumes; ++i) {
        auto& o = w.CreateObject("Volume");
        o.AddComponent<eng::SphereCollider>().isTrigger = true;
        o.AddComponent<Listener>();
        s.volumes.push_back(&o.transform());
    }
    return s;
}

void Step(Scene& s, int frame, double& moveSeconds, double& stepSeconds) {
    eng::World& w = *s.world;
    const float dt = w.time.fixedDeltaTime;
    w.time.deltaTime = dt;
    float t = float(frame) * dt;
    auto t0 = std::chrono::steady_clock::now();
    for (size_t i = 0; i < s.characters.size(); ++i) {
        float a = float(i) * 0.7f + t * 0.5f;
        Vec3 v(std::cos(a) * 4, 0, std::sin(a) * 4);
        s.characters[i]->Move(v * dt - Vec3(0, 0.1f, 0));
    }
    for (size_t i = 0; i < s.volumes.size(); ++i) {
        float a = float(i) * 2.3f + t * 3;
        float r = s.side * 0.4f * float((i % 7) + 1) / 7;
        s.volumes[i]->SetPosition({std::cos(a) * r, 1, std::sin(a) * r});
    }
    auto t1 = std::chrono::steady_clock::now();
    w.Get<eng::PhysicsWorld>().PhysicsStep(dt);
    auto t2 = std::chrono::steady_clock::now();
    moveSeconds += std::chrono::duration<double>(t1 - t0).count();
    stepSeconds += std::chrono::duration<double>(t2 - t1).count();
}

void BM_CharactersAndVolumes(benchmark::State& state) {
    const int n = int(state.range(0));
    Scene s = Build(n, 500);
    double move = 0, step = 0;
    int frame = 0;
    for (int i = 0; i < 100; ++i) Step(s, frame++, move, step);  // settle, warm caches
    move = step = 0;
    int64_t steps = 0;
    long allocationsBefore = test::AllocationCount();
    for (auto _ : state) {
        Step(s, frame++, move, step);
        ++steps;
    }
    state.counters["allocs_per_step"] = double(test::AllocationCount() - allocationsBefore) / double(steps);
    double total = move + step;
    state.counters["ms_per_step"] = total / double(steps) * 1e3;
    state.counters["us_per_character"] = total / double(steps) / n * 1e6;
    state.counters["moves_ms"] = move / double(steps) * 1e3;
    state.counters["world_step_ms"] = step / double(steps) * 1e3;
    state.counters["trigger_pairs"] = double(s.world->Get<eng::PhysicsWorld>().stats().triggerPairs);
    state.counters["moved"] = double(s.world->Get<eng::PhysicsWorld>().stats().moved);
}

BENCHMARK(BM_CharactersAndVolumes)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

// Baking the navigation mesh of a square scene of `side` metres with a box every 25 m².
// With `cached` the geometry stays the same (a scene loaded again); without, one box
// moves a little before each bake, so every bake is a real one.
void BM_NavBake(benchmark::State& state) {
    const float side = float(state.range(0));
    const bool cached = state.range(1) != 0;
    auto world = test::MakeWorld(5);
    eng::Transform* mover = nullptr;
    auto box = [&](Vec3 p, Vec3 size) {
        auto& o = world->CreateObject("Box");
        o.transform().SetPosition(p);
        o.AddComponent<eng::BoxCollider>().size = size;
        if (!mover && p.y > 0) mover = &o.transform();
    };
    box({0, -0.5f, 0}, {side, 1, side});
    int n = 0;
    for (float x = -side / 2 + 2.5f; x < side / 2; x += 5)
        for (float z = -side / 2 + 2.5f; z < side / 2; z += 5, ++n)
            box({x, 0.5f, z}, {1 + float(n % 3), 1 + float(n % 2), 1});
    auto& nav = world->Get<eng::NavWorld>();
    int i = 0;
    for (auto _ : state) {
        if (!cached) mover->Translate({0.001f * float(++i % 100), 0, 0}, eng::Space::World);
        benchmark::DoNotOptimize(nav.Bake());
    }
    state.counters["boxes"] = double(n);
}

BENCHMARK(BM_NavBake)
    ->ArgsProduct({{50, 100, 200}, {0, 1}})
    ->ArgNames({"side", "cached"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
