#pragma once
// A world with the interface, and pointer gestures played through the real input path.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/registry.h"
#include "engine/input/input.h"
#include "engine/input/session.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/gui.h"
#include "engine/ui/interface.h"
#include "tests/support/fixture.h"

namespace uitest {

// Runs a function in the interface pass, and records what Update saw of the world press.
class GuiProbe : public eng::Component {
public:
    std::function<void()> draw;
    int worldPresses = 0;  // Fire1 pressed while the pointer was not on the interface
    int presses = 0;
    void Update() override {
        if (!world().Get<eng::Input>().GetButtonDown("Fire1")) return;
        ++presses;
        if (!world().Get<eng::Interface>().pointerOverInterface()) ++worldPresses;
    }
    void OnGUI() override {
        if (draw) draw();
    }
};

class UiTest : public test::WorldTest {
protected:
    UiTest() { ENG_COMPONENT(world().registry(), GuiProbe); }

    eng::Input& input() { return world().Get<eng::Input>(); }
    eng::Interface& ui() { return world().Get<eng::Interface>(); }
    const eng::DrawList& drawn() { return ui().drawList(); }

    GuiProbe& Probe(std::function<void()> draw) {
        auto& p = world().CreateObject("Probe").AddComponent<GuiProbe>();
        p.draw = std::move(draw);
        return p;
    }
    void Play(const eng::InputSession& s) {
        eng::InputPlayer player(s);
        player.Run(world());
    }
    // Screen points are pixels from the bottom-left; interface rectangles count from the top-left.
    eng::Vec2 FromTop(float x, float y) { return {x, float(world().screen.height) - y}; }
    eng::Vec2 CenterOf(const eng::DrawRecord* r) { return r->ScreenCenter(world().screen); }
    void Tap(eng::Vec2 p) { Play(eng::InputSession().Tap(p)); }
    void Click(eng::Vec2 p) { Play(eng::InputSession().Click(p)); }
    // Press at `from`, move to `to` in `steps` frames, release there.
    void Drag(eng::Vec2 from, eng::Vec2 to, int steps = 4, bool mouse = true) {
        eng::InputSession s;
        if (mouse) s.MouseMove(from).MouseDown(0).Frame();
        else s.TouchBegan(0, from).Frame();
        for (int i = 1; i <= steps; ++i) {
            eng::Vec2 p = from + (to - from) * (float(i) / float(steps));
            if (mouse) s.MouseMove(p).Frame();
            else s.TouchMoved(0, p).Frame();
        }
        if (mouse) s.MouseUp(0).Frame();
        else s.TouchEnded(0, to).Frame();
        Play(s);
    }
};

}  // namespace uitest
