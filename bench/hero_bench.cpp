// The hero's frame cost: N shipped stick-scheme heroes walking under keyboard input with
// clip animation; N shipped click-to-move heroes following a held pointer (a camera ray
// and a move each frame); and one hero holding "j" in front of a training dummy, so every
// frame carries the combo's routines and, four times a second, a spawned swing that hits.
// One iteration is one frame of 1/60 s.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "game/combat/status.h"
#include "tests/support/fixture.h"

namespace {

std::unique_ptr<eng::World> Yard() {
    auto w = test::MakeWorld(3);
    eng::TemplateRef floor = w->templates().AddFromJson(
        "bench/floor",
        R"({"name": "Floor", "components": [{"type": "BoxCollider", "fields": {"size": [600, 1, 600]}}]})");
    w->Instantiate(floor, {0, -0.5f, 0}, eng::kIdentity);
    return w;
}

void Heroes(benchmark::State& state, const char* tmpl) {
    const int n = int(state.range(0));
    auto world = Yard();
    eng::World& w = *world;
    eng::TemplateRef hero = w.templates().TryGet(tmpl);
    for (int i = 0; i < n; ++i)
        w.Instantiate(hero, {float(i % 10) * 4 - 20, 0, float(i / 10) * 4 - 20}, eng::kIdentity);
    eng::Input& input = w.Get<eng::Input>();
    input.KeyDown("w");
    input.MouseMove({640, 360});
    input.MouseButtonDown(0);
    auto frame = [&] {
        const float t = w.time.time;
        input.MouseMove({640 + 200 * std::cos(t), 360 + 200 * std::sin(t)});
        w.Step(1.0f / 60.0f);
    };
    for (int i = 0; i < 60; ++i) frame();
    for (auto _ : state) frame();
    state.counters["per_hero"] =
        benchmark::Counter(double(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_StickHeroesWalking(benchmark::State& state) {
    Heroes(state, "heroes/HeroStick");
}
void BM_ClickHeroesFollowingThePointer(benchmark::State& state) {
    Heroes(state, "heroes/HeroClick");
}
BENCHMARK(BM_StickHeroesWalking)->Arg(1)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClickHeroesFollowingThePointer)->Arg(1)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_HeroSwingingAtADummy(benchmark::State& state) {
    auto world = Yard();
    eng::World& w = *world;
    w.Instantiate(w.templates().TryGet("heroes/HeroStick"), {0, 0, 0}, eng::kIdentity);
    eng::GameObject* dummy = w.Instantiate(w.templates().TryGet("combat/TrainingDummy"), {0, 0, 1.5f}, eng::kIdentity);
    auto* status = dummy->GetComponent<game::StatusC>();
    w.Get<eng::Input>().KeyDown("j");
    for (int i = 0; i < 60; ++i) w.Step(1.0f / 60.0f);
    for (auto _ : state) {
        status->health = status->maxHealth = 1 << 30;  // never falls
        w.Step(1.0f / 60.0f);
    }
}
BENCHMARK(BM_HeroSwingingAtADummy)->Unit(benchmark::kMicrosecond);

}  // namespace
