/*
 * Checks when the help panel is on screen. Each test spawns the overlay from JSON, steps frames
 * and searches the interface's draw list for the label "Controls", so it judges what is drawn and
 * not the component's own state.
 */
#include "game/world/help_overlay.h"

#include "engine/input/input.h"
#include "engine/ui/interface.h"
#include "tests/support/fixture.h"

namespace {

class HelpOverlayTest : public test::WorldTest {
protected:
    bool Shown() { return world().Get<eng::Interface>().drawList().Find(eng::DrawKind::Label, "Controls") != nullptr; }
    // The key is held for one frame and up for the next, so a second call counts as a new press.
    void PressF1() {
        world().Get<eng::Input>().KeyDown("f1");
        Frames(1);
        world().Get<eng::Input>().KeyUp("f1");
        Frames(1);
    }
};

TEST_F(HelpOverlayTest, ShowsForItsFirstSecondsStepsAsideWhilePausedThenHides) {
    Spawn(R"({"name": "Help", "components": [{"type": "HelpOverlayC",
        "fields": {"showSeconds": 2, "lines": ["WASD  move", "J  attack"]}}]})");
    Frames(1);
    EXPECT_TRUE(Shown());
    EXPECT_NE(world().Get<eng::Interface>().drawList().Find(eng::DrawKind::Label, "J  attack"), nullptr);
    world().time.timeScale = 0;  // a window is open: the panel is not drawn over it
    Frames(1);
    EXPECT_FALSE(Shown());
    Seconds(2.1f);  // but its first showing still counts down
    world().time.timeScale = 1;
    Frames(1);
    EXPECT_FALSE(Shown());
}

TEST_F(HelpOverlayTest, F1TogglesItAndTheFirstShowingNoLongerEndsIt) {
    // With showSeconds 0 the panel is already gone after one frame, so a later showing can come
    // only from the key.
    Spawn(R"({"name": "Help", "components": [{"type": "HelpOverlayC", "fields": {"showSeconds": 0}}]})");
    Frames(1);
    EXPECT_FALSE(Shown());
    PressF1();
    EXPECT_TRUE(Shown());
    Seconds(10);
    EXPECT_TRUE(Shown());
    PressF1();
    EXPECT_FALSE(Shown());
}

}  // namespace
