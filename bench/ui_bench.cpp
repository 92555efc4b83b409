// Cost of a frame of input and interface: device events and bindings, an immediate-mode
// pass of many controls, and canvases of many widgets laid out, hit and drawn.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/input/input.h"
#include "engine/ui/gui.h"
#include "engine/ui/interface.h"
#include "tests/support/fixture.h"

namespace {

namespace gui = eng::gui;

// Draws its controls afresh in each OnGUI call, so the cost measured grows with `count`.
class ButtonGrid : public eng::Component {
public:
    int count = 0;
    // Adding up what Button returns keeps a use for the result of each call.
    int clicks = 0;
    eng::Rect windowRect{200, 100, 600, 400};
    void OnGUI() override {
        // Rows of 20 on a 40 unit pitch: button 45 lands at x = 5 * 40 = 200, y = 2 * 40 = 80.
        for (int i = 0; i < count; ++i)
            clicks += gui::Button({float(i % 20) * 40, float(i / 20) * 40, 38, 38}, "B");
        // The returned rectangle is stored and passed in again next time, so a drag of the window
        // carries over between calls.
        windowRect = gui::Window(
            1, windowRect, [&](int) { gui::Label({10, 30, 200, 20}, "Status"); gui::DragWindow(); }, "W");
    }
};

// Builds the template text by hand, 30 widgets to a row: widget 31 is anchored at (40, 40). Each
// widget carries an Image and a Button, plus a child with a Text.
std::string Canvas(int widgets) {
    std::string children;
    for (int i = 0; i < widgets; ++i) {
        children += std::string(i ? "," : "") + R"({"name": "W", "layer": "UI", "components": [
            {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
             "anchoredPosition": [)" + std::to_string((i % 30) * 40) + "," + std::to_string((i / 30) * 40) +
                    R"(], "sizeDelta": [38, 38]}}, {"type": "Image"}, {"type": "Button"}],
            "children": [{"name": "T", "components": [{"type": "Text", "fields": {"text": "x"}}]}]})";
    }
    return R"({"name": "Canvas", "layer": "UI", "components": [{"type": "Canvas"}], "children": [)" + children + "]}";
}

// Arguments: immediate-mode buttons, retained widgets (each an image, a button and a text).
void BM_InterfaceFrame(benchmark::State& state) {
    auto world = test::MakeWorld(1);
    ENG_COMPONENT(world->registry(), ButtonGrid);
    world->CreateObject("Grid").AddComponent<ButtonGrid>().count = int(state.range(0));
    if (state.range(1) > 0) {
        eng::TemplateRef t = world->templates().AddFromJson("bench/canvas", Canvas(int(state.range(1))));
        world->Instantiate(t, {0, 0, 0}, eng::kIdentity);
    }
    eng::Input& in = world->Get<eng::Input>();
    // Ten frames run before timing starts, so work done only in the first frames stays out of the
    // result.
    for (int i = 0; i < 10; ++i) world->Step(1.0f / 60.0f);
    int frame = 0;
    for (auto _ : state) {
        // The pointer sweeps x from 0 to 799 and y from 300 to 499, so the control under it keeps
        // changing.
        in.MouseMove({float(frame % 800), float(300 + frame % 200)});
        // Pressed on frames 0, 8, 16 and released four frames later, so the button is held for
        // half of the frames.
        if (frame % 8 == 0) in.MouseButtonDown(0);
        if (frame % 8 == 4) in.MouseButtonUp(0);
        world->Step(1.0f / 60.0f);
        ++frame;
    }
    state.counters["records"] = double(world->Get<eng::Interface>().drawList().size());
    // A widget counts as three items, so {200, 600} gives 200 + 1800 = 2000. The {0, 0} run has no
    // items to divide by and gets no counter.
    if (const int64_t items = state.range(0) + 3 * state.range(1); items > 0)
        state.counters["per_item_ns"] = benchmark::Counter(
            double(items), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_InterfaceFrame)->Args({0, 0})->Args({100, 0})->Args({0, 300})->Args({200, 600})->Unit(benchmark::kMicrosecond);

// Device input alone: a burst of events and every binding per frame.
void BM_InputEvents(benchmark::State& state) {
    auto world = test::MakeWorld(1);
    eng::Input& in = world->Get<eng::Input>();
    int frame = 0;
    for (auto _ : state) {
        for (int i = 0; i < state.range(0); ++i) {
            in.MouseMove({float(i), float(frame % 100)});
            // Even indices press "a" and odd ones "w", so a burst of 32 repeats the same two keys.
            in.KeyDown(i % 2 ? "w" : "a");
        }
        in.BeginFrame();
        for (int i = 0; i < state.range(0); ++i) in.KeyUp(i % 2 ? "w" : "a");
        in.BeginFrame();
        benchmark::DoNotOptimize(in.GetAxis("Horizontal") + in.GetAxis("Vertical"));
        ++frame;
    }
    // One move, one key down and one key up per step: an argument of 32 makes 96 items per
    // iteration.
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0) * 3);
}
BENCHMARK(BM_InputEvents)->Arg(1)->Arg(32);

}  // namespace
