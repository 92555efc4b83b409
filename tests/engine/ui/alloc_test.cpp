// Steady-state frames of input and interface allocate nothing: counted by replacing
// the global allocator.
#include <cstdlib>

#include "engine/input/virtual_input.h"
#include "engine/ui/widgets.h"
#include "tests/support/alloc_counter.h"
#include "tests/engine/ui/ui_fixture.h"

namespace uitest {
namespace {

namespace gui = eng::gui;

// A busy heads-up display: windows, buttons, fields and labels with changing text.
class Hud : public eng::Component {
public:
    // Window returns the rectangle after any dragging and the next pass hands it back in, so this
    // field carries the position from frame to frame.
    eng::Rect windowRect{300, 100, 400, 300};
    std::string name = "Hero";
    int clicks = 0;
    // A fixed buffer, so that text changing with every frame is formatted without a heap string.
    char text[32] = {};
    void Update() override {
        eng::Input& in = world().Get<eng::Input>();
        eng::VirtualInput& vi = world().Get<eng::VirtualInput>();
        // Adding the results instead of joining them with || makes all four queries run in every
        // frame, so each is covered by the count.
        clicks += in.GetButtonDown("Fire1") + vi.GetButton("Jump") + in.GetKeyDown("e") + (in.GetAxis("Horizontal") > 0);
    }
    void OnGUI() override {
        std::snprintf(text, sizeof text, "HP %d", world().time.frameCount % 1000);
        gui::Label({10, 10, 200, 20}, text);
        for (int i = 0; i < 20; ++i) clicks += gui::Button({10.0f + float(i) * 30, 40, 28, 28}, "B", "talk");
        // The limit of 12 stops the name from growing with every typed round; that short, it fits
        // the inline storage of the common std::string implementations.
        gui::TextField({10, 80, 200, 24}, name, 12);
        windowRect = gui::Window(
            7, windowRect,
            [&](int) {
                clicks += gui::Button({10, 30, 100, 30}, "Close");
                gui::Box({10, 70, 100, 30}, text);
                gui::DragWindow({0, 0, 400, 20});
            },
            "Status");
    }
};

TEST_F(UiTest, SteadyStateInputAndInterfaceFramesAllocateNothing) {
    ENG_COMPONENT(world().registry(), Hud);
    world().CreateObject("Hud").AddComponent<Hud>();
    std::string widgets;
    // Builds 40 sibling objects as JSON, each a filled image with a button and a text child, 30
    // units apart; the comma goes before every object but the first.
    for (int i = 0; i < 40; ++i) {
        widgets += std::string(i ? "," : "") + R"({"name": "W)" + std::to_string(i) + R"(", "layer": "UI", "components": [
            {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
             "anchoredPosition": [)" + std::to_string(i * 30) + R"(, 600], "sizeDelta": [28, 28]}},
            {"type": "Image", "fields": {"type": "Filled", "fillAmount": 0.5}}, {"type": "Button"}],
            "children": [{"name": "T", "components": [{"type": "Text", "fields": {"text": "x"}}]}]})";
    }
    Spawn(R"({"name": "Canvas", "layer": "UI", "components": [{"type": "Canvas"}], "children": [)" + widgets + "]}");
    eng::Input& in = input();
    // One round of input: keys, a drag over the widgets and the window, a tap, typing.
    auto round = [&] {
        // The key goes down here and up only after the first frame, so the frame between sees a
        // real press.
        in.KeyDown("e");
        in.KeyDown("d");
        in.MouseMove({320, 590});
        in.MouseButtonDown(0);
        // Each call ends a frame, so press, move and release fall into different frames; one round
        // is five frames.
        Frames(1);
        in.KeyUp("e");
        in.MouseMove({400, 600});
        in.Text("a");
        Frames(1);
        in.MouseButtonUp(0);
        in.KeyUp("d");
        in.TouchBegan(1, {50, 100});
        in.GamepadAxis("leftx", 0.5f);
        Frames(1);
        in.TouchMoved(1, {60, 110});
        Frames(1);
        in.TouchEnded(1, {60, 110});
        Frames(1);
    };
    for (int i = 0; i < 5; ++i) round();  // warm up: queues, pools and lists reach their size
    // The baseline comes after the warm-up, so growth in those rounds does not count. What follows
    // is 5 rounds of 5 frames, and a single allocation in these 25 frames fails the test.
    const long allocationsBefore = test::AllocationCount();
    for (int i = 0; i < 5; ++i) round();
    EXPECT_EQ(test::AllocationCount() - allocationsBefore, 0);
    // An interface that drew nothing would allocate nothing either; the record count shows that
    // the measured frames had work to do.
    EXPECT_GT(drawn().size(), 100u);
}

}  // namespace
}  // namespace uitest
