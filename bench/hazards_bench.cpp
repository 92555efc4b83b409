// Hazard costs: whole frames of the shipped castle with the hero at the gate (its arrow
// slits, grates, pools, turrets and casting monsters all running), and frames of a
// field of N arrow slits, N/4 turrets and N ember grates, each slit shooting at a
// target standing in front of it (a capsule that takes every hit).
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/core/world.h"
#include "engine/physics/character_controller.h"
#include "game/combat/status.h"
#include "tests/support/fixture.h"

namespace {

using eng::Vec3;
constexpr float kFrame = 1.0f / 60.0f;

template <class Fn>
void TimeFrames(benchmark::State& state, eng::World& w, Fn&& beforeFrame) {
    double seconds = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        beforeFrame();
        auto t0 = std::chrono::steady_clock::now();
        w.Step(kFrame);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        ++frames;
    }
    state.counters["ms_per_frame"] = seconds / double(frames) * 1e3;
    state.counters["objects"] = double(w.objectCount());
}

void BM_CastleFrame(benchmark::State& state) {
    auto world = test::MakeWorld(3);
    eng::World& w = *world;
    if (!w.LoadScene("Castle")) return state.SkipWithError("no castle");
    for (int i = 0; i < 120; ++i) w.Step(kFrame);
    TimeFrames(state, w, [] {});
}
BENCHMARK(BM_CastleFrame)->Unit(benchmark::kMillisecond);

void BM_HazardField(benchmark::State& state) {
    const int n = int(state.range(0));
    auto world = test::MakeWorld(5);
    eng::World& w = *world;
    eng::TemplateRef trap = w.templates().TryGet("castle/ArrowTrap");
    eng::TemplateRef turret = w.templates().TryGet("castle/Turret");
    eng::TemplateRef grate = w.templates().TryGet("castle/FireFloor");
    for (int i = 0; i < n; ++i) {
        float x = float(i % 20) * 4 - 40, z = float(i / 20) * 4;
        w.Instantiate(trap, {x, 1.1f, z - 1.5f}, eng::kIdentity);
        w.Instantiate(grate, {x, 0, z + 1.5f}, eng::kIdentity);
        if (i % 4 == 0) w.Instantiate(turret, {x + 2, 0, z}, eng::kIdentity);
        auto& body = w.CreateObject("Target");
        body.SetTag("Player");
        body.transform().SetPosition({x, 0, z + 0.5f});
        body.AddComponent<eng::CharacterController>().center = {0, 1, 0};
        auto& s = body.AddComponent<game::StatusC>();
        s.maxHealth = s.health = 2000000000;
    }
    for (int i = 0; i < 180; ++i) w.Step(kFrame);
    TimeFrames(state, w, [] {});
    state.counters["per_hazard_us"] = state.counters["ms_per_frame"] * 1e3 / (2.25 * n);
}
BENCHMARK(BM_HazardField)->Arg(40)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace
