// Camera controller cost. Each benchmark runs one controller's after-frame step on a
// real world (a hero walking in a circle inside a ring of walls, the mouse turning and
// zooming), with its wall test against the physics world; "allocs" counts heap allocations per
// step, which must be 0 in steady state. BM_CameraFrame is a whole frame of a world
// with the hero, its follow camera and the minimap.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "game/control/cameras.h"
#include "game/control/orbit_camera.h"
#include "game/control/trailing_camera.h"
#include "tests/support/alloc_counter.h"
#include "tests/support/fixture.h"

namespace {

struct CameraWorld {
    std::unique_ptr<eng::World> world = test::MakeWorld(3);
    eng::GameObject* hero = nullptr;

    CameraWorld() {
        eng::World& w = *world;
        hero = w.Instantiate(w.templates().AddFromJson("bench/hero", R"({"name": "Hero", "tag": "Player",
            "components": [{"type": "StatusC"}]})"),
                             {0, 0, 0}, eng::kIdentity);
        eng::TemplateRef wall = w.templates().AddFromJson("bench/wall", R"({"name": "Wall", "tag": "Wall",
            "components": [{"type": "BoxCollider", "fields": {"size": [4, 3, 0.5]}}]})");
        for (int i = 0; i < 24; ++i) {
            float a = float(i) * 0.2618f;
            w.Instantiate(wall, {std::cos(a) * 7, 1.5f, std::sin(a) * 7}, eng::Euler(0, -a * eng::kRad2Deg, 0));
        }
    }
    eng::GameObject& Camera(const std::string& type) {
        eng::World& w = *world;
        return *w.Instantiate(w.templates().AddFromJson("bench/" + type, R"({"name": "Cam",
            "components": [{"type": "Camera"}, {"type": ")" + type + R"("}]})"),
                              {0, 2, -4}, eng::kIdentity);
    }
    // Moves the hero on its circle and feeds this frame's mouse, then begins a frame.
    void Advance() {
        eng::World& w = *world;
        float t = float(w.time.frameCount) * 0.02f;
        hero->transform().SetPosition({std::cos(t) * 3, 0, std::sin(t) * 3});
        auto& in = w.Get<eng::Input>();
        in.MouseDelta({3, w.time.frameCount % 60 < 30 ? 2.0f : -2.0f});
        in.Wheel({0, w.time.frameCount % 40 < 20 ? 0.5f : -0.5f});
        w.Step(0.02f);
    }
};

template <class C>
void RunController(benchmark::State& state, const std::string& type) {
    CameraWorld cw;
    auto* cam = cw.Camera(type).GetComponent<C>();
    if constexpr (std::is_same_v<C, game::ARPGcameraC>) cam->lockOn = true;
    if constexpr (std::is_same_v<C, game::OrbitCameraBase>) cam->target = cw.hero;
    for (int i = 0; i < 60; ++i) cw.Advance();  // settle
    // Each step moves the hero on; the mouse state of the last frame keeps turning the camera.
    long before = test::AllocationCount();
    float t = 0;
    for (auto _ : state) {
        t += 0.02f;
        cw.hero->transform().SetPosition({std::cos(t) * 3, 0, std::sin(t) * 3});
        cam->LateUpdate();
    }
    state.counters["allocs"] = benchmark::Counter(double(test::AllocationCount() - before), benchmark::Counter::kAvgIterations);
}

void BM_ARPGcamera(benchmark::State& s) {
    RunController<game::ARPGcameraC>(s, "ARPGcameraC");
}
void BM_OrbitCamera(benchmark::State& s) {
    RunController<game::OrbitCameraBase>(s, "OrbitCamera");
}
void BM_OrbitCameraC(benchmark::State& s) {
    RunController<game::OrbitCameraBase>(s, "OrbitCameraC");
}
void BM_OrbitCameraCN(benchmark::State& s) {
    RunController<game::OrbitCameraBase>(s, "OrbitCameraCN");
}
void BM_SmoothFollowC(benchmark::State& s) {
    RunController<game::TrailingCamera>(s, "SmoothFollowC");
}
void BM_TopDownCameraC(benchmark::State& s) {
    RunController<game::TrailingCamera>(s, "TopDownCameraC");
}

void BM_CameraFrame(benchmark::State& state) {
    CameraWorld cw;
    eng::World& w = *cw.world;
    w.Instantiate(w.templates().TryGet("cameras/HeroCamera"), {0, 2, -4}, eng::kIdentity);
    w.Instantiate(w.templates().TryGet("cameras/Minimap"), {0, 0, 0}, eng::kIdentity);
    for (int i = 0; i < 60; ++i) cw.Advance();
    long before = test::AllocationCount();
    for (auto _ : state) cw.Advance();
    state.counters["allocs"] = benchmark::Counter(double(test::AllocationCount() - before), benchmark::Counter::kAvgIterations);
}

BENCHMARK(BM_ARPGcamera);
BENCHMARK(BM_OrbitCamera);
BENCHMARK(BM_OrbitCameraC);
BENCHMARK(BM_OrbitCameraCN);
BENCHMARK(BM_SmoothFollowC);
BENCHMARK(BM_TopDownCameraC);
BENCHMARK(BM_CameraFrame);

}  // namespace
