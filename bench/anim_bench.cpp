// Animation sampling: frames of many humanoid models animated by clips (cross-fading
// locomotion with play-now swings on a layer above) or by the state-machine animator.
#include <benchmark/benchmark.h>

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "tests/support/fixture.h"

namespace {

// Ends the process when the clip is absent, so a benchmark can't go on to time models that play
// nothing. The reference comes from the world's assets, and callers keep that world for the whole
// run.
const eng::AnimationClip& Clip(eng::World& w, const char* name) {
    const auto* c = w.assets().TryGet<eng::AnimationClip>(name);
    if (!c) std::abort();
    return *c;
}

std::vector<eng::GameObject*> Models(eng::World& w, int n) {
    eng::TemplateRef hero = w.templates().TryGet("models/hero");
    if (!hero) std::abort();
    std::vector<eng::GameObject*> out;
    out.reserve(size_t(n));
    // Rows of 50, one unit apart: model 73 stands at x = 23, z = 1, and 1000 models fill 20 rows.
    for (int i = 0; i < n; ++i) out.push_back(w.Instantiate(hero, eng::Vec3(float(i % 50), 0, float(i / 50)), eng::kIdentity));
    return out;
}

// The same frames with the models standing still: what the world costs without animation.
void NoAnimation(benchmark::State& state) {
    auto w = test::MakeWorld();
    const int n = int(state.range(0));
    Models(*w, n);
    // Two seconds of frames run before the timed loop, so start-up work stays out of the figure.
    for (int i = 0; i < 120; ++i) w->Step(1.0f / 60.0f);
    for (auto _ : state) w->Step(1.0f / 60.0f);
    // The rate is models times iterations over time, and the inversion makes it time per model per
    // frame: 100 models over 2000 frames in 1 s give 5 microseconds.
    state.counters["ns_per_model"] =
        benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
// The same two sizes as the benchmarks below, so results can be subtracted count by count.
BENCHMARK(NoAnimation)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void LegacyClips(benchmark::State& state) {
    auto w = test::MakeWorld();
    const int n = int(state.range(0));
    const eng::AnimationClip& idle = Clip(*w, "humanoid/idle");
    const eng::AnimationClip& run = Clip(*w, "humanoid/run");
    const eng::AnimationClip& swing = Clip(*w, "humanoid/attack1");
    std::vector<eng::Animation*> anims;
    for (eng::GameObject* o : Models(*w, n)) {
        auto& a = o->AddComponent<eng::Animation>();
        a.State(swing).layer = 15;
        a.Play(idle);
        // These pointers are used on every later frame, so the models and their components must
        // stay in place until the run ends.
        anims.push_back(&a);
    }
    int frame = 0;
    auto step = [&] {
        // Every model changes gait twice a second and swings once a second, staggered.
        for (int i = 0; i < n; ++i) {
            // The offset by i spreads the load: with 100 models, each of the three phases below
            // matches one or two models on any frame.
            int phase = (frame + i) % 60;
            if (phase == 0) anims[size_t(i)]->CrossFade(run, 0.2f);
            if (phase == 30) anims[size_t(i)]->CrossFade(idle, 0.2f);
            // Phase 15 is 0.25 s after the change to run, so that 0.2 s fade is over when the
            // swing starts.
            if (phase == 15) anims[size_t(i)]->PlayQueued(swing, eng::QueueMode::PlayNow);
        }
        w->Step(1.0f / 60.0f);
        ++frame;
    };
    // 120 frames are two whole cycles of 60, so every model has made each change twice and timing
    // starts with model 0 at phase 0 again.
    for (int i = 0; i < 120; ++i) step();
    for (auto _ : state) step();
    state.counters["ns_per_model"] =
        benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(LegacyClips)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void AnimatorStateMachine(benchmark::State& state) {
    auto w = test::MakeWorld();
    const int n = int(state.range(0));
    const auto* controller = w->assets().TryGet<eng::AnimatorController>("humanoid_ai");
    if (!controller) std::abort();
    std::vector<eng::Animator*> animators;
    for (eng::GameObject* o : Models(*w, n)) {
        auto& a = o->AddComponent<eng::Animator>();
        a.controller = controller;
        animators.push_back(&a);
    }
    int frame = 0;
    auto step = [&] {
        for (int i = 0; i < n; ++i) {
            int phase = (frame + i) % 60;
            eng::Animator& a = *animators[size_t(i)];
            // True for phases 0 to 29 and false for 30 to 59, so the value changes twice a second
            // though it is set on each frame.
            a.SetBool("run", phase < 30);  // every frame, as the brains do
            a.SetBool("hurt", false);
            // Falls in the half of the cycle where "run" is false, 15 frames after it was cleared.
            if (phase == 45) a.Play("humanoid/attack1");
        }
        w->Step(1.0f / 60.0f);
        ++frame;
    };
    for (int i = 0; i < 120; ++i) step();
    for (auto _ : state) step();
    state.counters["ns_per_model"] =
        benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(AnimatorStateMachine)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
