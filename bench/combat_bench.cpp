// Combat costs: the damage intake on its own; whole frames of a yard of training
// dummies under a steady rain of shipped arrows (spawned, flown, hitting with pop-ups
// and flinches, removed); and frames of many characters carrying ailment and buff
// routines, which should allocate nothing while they wait.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>

#include "engine/core/world.h"
#include "game/combat/bullet_status.h"
#include "game/combat/status.h"
#include "tests/support/alloc_counter.h"
#include "tests/support/fixture.h"

namespace {

using eng::Vec3;
constexpr float kFrame = 1.0f / 60.0f;

void BM_DamageIntake(benchmark::State& state) {
    auto world = test::MakeWorld(2);
    auto& o = world->CreateObject("Target");
    auto& s = o.AddComponent<game::StatusC>();
    s.maxHealth = s.health = 2000000000;
    s.def = 5;
    int amount = 40;
    for (auto _ : state) {
        benchmark::DoNotOptimize(s.OnDamage(amount, 1));
        amount = 40 + (amount & 15);
        if (s.health < 1000000) s.health = 2000000000;
    }
}
BENCHMARK(BM_DamageIntake);

// A grid of dummies; each frame a hero-side arrow is spawned in front of every column so
// that about one arrow per column is in flight.
void BM_ArrowVolleyFrame(benchmark::State& state) {
    const int columns = int(state.range(0));
    auto world = test::MakeWorld(4);
    eng::World& w = *world;
    eng::TemplateRef dummy = w.templates().TryGet("combat/TrainingDummy");
    eng::TemplateRef arrow = w.templates().TryGet("combat/Arrow");
    std::vector<game::StatusC*> dummies;
    for (int c = 0; c < columns; ++c)
        for (int row = 0; row < 3; ++row) {
            eng::GameObject* d = w.Instantiate(dummy, {float(c) * 3, 0, 10 + float(row) * 3}, eng::kIdentity);
            auto* s = d->GetComponent<game::StatusC>();
            s->maxHealth = s->health = 2000000000;
            dummies.push_back(s);
        }
    auto& shooter = w.CreateObject("Hero");
    shooter.SetTag("Player");
    int frame = 0;
    long hitsBefore = 0;
    auto fire = [&] {
        int c = frame % columns;
        eng::GameObject* a = w.Instantiate(arrow, {float(c) * 3, 1.2f, 7}, eng::kIdentity);
        a->GetComponent<game::BulletStatusC>()->Setting(30, 0, "Player", &shooter);
        ++frame;
    };
    for (int i = 0; i < 120; ++i) {
        for (int k = 0; k < std::max(1, columns / 20); ++k) fire();
        w.Step(kFrame);
    }
    for (auto* s : dummies) hitsBefore += 2000000000 - s->health;
    double seconds = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        for (int k = 0; k < std::max(1, columns / 20); ++k) fire();
        w.Step(kFrame);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        ++frames;
    }
    long damage = -hitsBefore;
    for (auto* s : dummies) damage += 2000000000 - s->health;
    state.counters["ms_per_frame"] = seconds / double(frames) * 1e3;
    state.counters["objects"] = double(w.objectCount());
    state.counters["damage_per_frame"] = double(damage) / double(frames);
}
BENCHMARK(BM_ArrowVolleyFrame)->Arg(20)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);

// N characters each poisoned, stunned and braved for far longer than the run: the
// routines wait (or tick) while frames step.
void BM_AilmentFrame(benchmark::State& state) {
    const int n = int(state.range(0));
    auto world = test::MakeWorld(6);
    eng::World& w = *world;
    for (int i = 0; i < n; ++i) {
        auto& o = w.CreateObject("Victim");
        auto& s = o.AddComponent<game::StatusC>();
        s.maxHealth = s.health = 1000000;
        s.ApplyAbnormalStat(0, 1e6f);
        s.ApplyAbnormalStat(2, 1e6f);
        s.ApplyBuff(3, 1e6f, 10);
    }
    for (int i = 0; i < 120; ++i) w.Step(kFrame);
    long before = test::AllocationCount();
    int64_t frames = 0;
    for (auto _ : state) {
        w.Step(kFrame);
        ++frames;
    }
    state.counters["allocs_per_frame"] = double(test::AllocationCount() - before) / double(frames);
    state.counters["routines"] = double(w.scheduler().runningCount());
}
BENCHMARK(BM_AilmentFrame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
