// Rendering costs: camera maths (used by game code every frame) and whole frames of
// the test scene through the GL backend (skipped where no display or GL exists).
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/platform/gl_frame.h"
#include "engine/platform/sdl_gl.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "tests/support/fixture.h"

namespace {

void BM_CameraProjectAndPick(benchmark::State& state) {
    auto world = test::MakeWorld();
    eng::GameObject& obj = world->CreateObject("Cam");
    obj.transform().SetPosition({0, 5, -10});
    obj.transform().SetEulerAngles({20, 10, 0});
    auto& cam = obj.AddComponent<eng::Camera>();
    eng::Vec3 p(1, 0, 4);
    for (auto _ : state) {
        eng::Vec3 s = cam.WorldToScreenPoint(p);
        eng::Ray r = cam.ScreenPointToRay(s);
        benchmark::DoNotOptimize(r);
        p.x += 1e-6f;
    }
}
BENCHMARK(BM_CameraProjectAndPick);

// A frame of RenderTest plus `extra` more parts (boxes in a grid in front of the camera).
void BM_RenderTestSceneFrame(benchmark::State& state) {
    eng::GlWindowOptions o;
    o.hidden = true;
    o.width = 1280;
    o.height = 720;
    std::string error;
    auto window = eng::GlWindow::Create(o, &error);
    if (!window) {
        state.SkipWithError(("no display or GL: " + error).c_str());
        return;
    }
    auto world = test::MakeWorld();
    world->LoadScene(std::string_view("RenderTest"));
    world->screen.width = 1280;
    world->screen.height = 720;
    int extra = int(state.range(0));
    for (int i = 0; i < extra; ++i) {
        eng::GameObject& box = world->CreateObject("Box");
        box.transform().SetPosition({float(i % 20) - 10, 0.25f, 20 + float(i / 20)});
        box.transform().SetLocalScale({0.5f, 0.5f, 0.5f});
        auto& r = box.AddComponent<eng::MeshRenderer>();
        r.mesh = world->assets().TryGet<eng::Mesh>("Cube");
        r.color = {0.8f, 0.3f, 0.2f, 1};
    }
    world->Step(1.0f / 60);
    {
        eng::GlFrame frame(*world, 1.0f);
        eng::GlOffscreen target(1280, 720);
        eng::FrameStats stats;
        for (auto _ : state) {
            target.Bind();
            stats = frame.Draw(1280, 720, 1.0f / 60);
            target.Finish();
        }
        state.counters["drawCalls"] = stats.drawCalls();
        state.counters["parts"] = stats.scene.instances;
    }
}
BENCHMARK(BM_RenderTestSceneFrame)->Arg(0)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
