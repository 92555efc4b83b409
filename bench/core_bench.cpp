// The object model: creating and destroying objects from a template, and the cost of
// a frame when only some objects have a frame hook.
#include <benchmark/benchmark.h>

#include "tests/support/fixture.h"

namespace {

// Has no Update, so an object carrying only this gives a frame nothing to call.
class Idle : public eng::Component {
public:
    int value = 0;
    static void Reflect(eng::Reflector<Idle>& r) { ENG_FIELDS(r, value); }
};

class Spinner : public eng::Component {
public:
    float speed = 90;
    void Update() override { transform().Rotate({0, speed * world().time.deltaTime, 0}); }
    static void Reflect(eng::Reflector<Spinner>& r) { ENG_FIELDS(r, speed); }
};

std::unique_ptr<eng::World> MakeBenchWorld() {
    auto w = test::MakeWorld();
    // The template in InstantiateAndDestroy names Idle, so registration comes before it is added.
    ENG_COMPONENT(w->registry(), Idle);
    ENG_COMPONENT(w->registry(), Spinner);
    return w;
}

void InstantiateAndDestroy(benchmark::State& state) {
    auto w = MakeBenchWorld();
    auto t = w->templates().AddFromJson("bench/thing", R"({"name": "Thing",
        "components": [{"type": "Idle", "fields": {"value": 3}}, {"type": "Idle"}],
        "children": [{"name": "Part", "components": [{"type": "Idle"}]}]})");
    const int n = int(state.range(0));
    std::vector<eng::GameObject*> made;
    // Reserved once and only cleared between rounds, so push_back never reallocates inside the
    // timed loop.
    made.reserve(size_t(n));
    for (auto _ : state) {
        for (int i = 0; i < n; ++i) made.push_back(w->Instantiate(t, eng::Vec3(float(i), 0, 0), eng::kIdentity));
        for (auto* o : made) w->Destroy(*o);
        w->Step(1.0f / 60.0f);
        made.clear();
    }
    // n times iterations over time, inverted, is seconds per object: 10000 objects in a 5 ms
    // iteration read as 500 ns, Step included.
    state.counters["ns_per_object"] =
        benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(InstantiateAndDestroy)->Arg(10000)->Unit(benchmark::kMillisecond);

void FrameWithSomeUpdates(benchmark::State& state) {
    auto w = MakeBenchWorld();
    const int total = int(state.range(0)), updating = int(state.range(1));
    for (int i = 0; i < total; ++i) {
        eng::GameObject& o = w->CreateObject("O");
        // Spinners come first: {10000, 1000} makes 1000 of them and 9000 idle objects.
        if (i < updating) o.AddComponent<Spinner>();
        else o.AddComponent<Idle>();
    }
    // One untimed frame first, so that first-frame work on the new objects stays out of the loop.
    w->Step(1.0f / 60.0f);
    for (auto _ : state) w->Step(1.0f / 60.0f);
    // With no updating objects the count is taken as 1, so the counter gives the whole frame's
    // time instead of inverting zero.
    state.counters["ns_per_updating"] = benchmark::Counter(
        double(std::max(updating, 1)), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(FrameWithSomeUpdates)
    ->Args({10000, 1000})
    ->Args({10000, 0})
    ->Args({0, 0})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
