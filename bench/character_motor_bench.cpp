// Character motor cost: N heroes with motors walking in circles on a floor, a third of
// them hopping. One iteration is one frame of 0.02 s (one physics step): input, the
// motors' motion steps with their character moves, and the physics world's step.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "game/control/character_motor.h"
#include "tests/support/fixture.h"

namespace {

void BM_MotorsWalking(benchmark::State& state) {
    const int n = int(state.range(0));
    auto world = test::MakeWorld(5);
    eng::World& w = *world;
    const int perRow = int(std::ceil(std::sqrt(float(n))));
    const float side = float(perRow) * 4 + 10;
    eng::TemplateRef floor = w.templates().AddFromJson(
        "bench/floor", R"({"name": "Floor", "components": [{"type": "BoxCollider", "fields": {"size": [)" +
                           std::to_string(side * 2) + ", 1, " + std::to_string(side * 2) + "]}}]}");
    w.Instantiate(floor, {0, -0.5f, 0}, eng::kIdentity);
    eng::TemplateRef hero = w.templates().AddFromJson("bench/hero", R"({"name": "Hero", "components": [
        {"type": "CharacterController", "fields": {"center": [0, 1, 0]}}, {"type": "CharacterMotorC"}]})");
    std::vector<game::CharacterMotorC*> motors;
    for (int i = 0; i < n; ++i) {
        eng::Vec3 p(float(i % perRow) * 4 - side / 2, 0.05f, float(i / perRow) * 4 - side / 2);
        auto* m = w.Instantiate(hero, p, eng::kIdentity)->GetComponent<game::CharacterMotorC>();
        motors.push_back(m);
    }
    auto frame = [&] {
        float t = w.time.time;
        for (size_t i = 0; i < motors.size(); ++i) {
            float a = t * 1.5f + float(i);
            motors[i]->inputMoveDirection = {std::cos(a), 0, std::sin(a)};
            motors[i]->inputJump = i % 3 == 0 && (w.time.frameCount / 25) % 2 == 0;
        }
        w.Step(0.02f);
    };
    for (int i = 0; i < 50; ++i) frame();  // settle
    for (auto _ : state) frame();
    // Seconds of frame per motor.
    state.counters["per_motor"] =
        benchmark::Counter(double(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_MotorsWalking)->Arg(1)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
