// Playing by touch with the shipped hero and on-screen controls: the pointer is a
// finger, so it is never locked; the on-screen buttons jump and open the windows, and
// the help lists the touch controls.
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/input/session.h"
#include "engine/ui/interface.h"
#include "game/control/cameras.h"
#include "game/control/character_motor.h"
#include "game/world/interface_set.h"
#include "tests/support/fixture.h"

namespace {

class TouchTest : public test::WorldTest {
protected:
    void SetUp() override {
        world().Get<eng::Input>().SetTouchControlsShown(true);
        Spawn(R"({"name": "Floor", "transform": {"position": [0, -0.5, 0]},
                  "components": [{"type": "BoxCollider", "fields": {"size": [100, 1, 100]}}]})");
        world().Instantiate(world().templates().TryGet("heroes/HeroControls"), {0, 0, 0}, eng::kIdentity);
        hero_ = world().Instantiate(world().templates().TryGet("heroes/HeroStick"), {0, 0.05f, 0}, eng::kIdentity);
        ASSERT_NE(hero_, nullptr);
        Spawn(R"({"name": "Help", "components": [{"type": "HelpOverlayC"}]})");
        Seconds(0.5f);
    }
    // Taps the screen at `p` (pixels from the bottom-left) with finger 1.
    void Tap(eng::Vec2 p) {
        eng::InputPlayer(eng::InputSession().TouchBegan(1, p).Frame().Frame().TouchEnded(1, p).Frame()).Run(world());
    }
    eng::GameObject* hero_ = nullptr;
};

TEST_F(TouchTest, ThePointerStaysFreeInPlayWhileTouchControlsAreShown) {
    EXPECT_FALSE(world().Get<eng::Input>().cursorLocked());
    EXPECT_TRUE(world().Get<eng::Input>().cursorVisible());
}

TEST_F(TouchTest, TheJumpButtonHoldsJumpAndTheWindowButtonsOpenTheWindows) {
    // Jump: anchored 450 px left of the right edge, 90 up.
    eng::InputPlayer(eng::InputSession().TouchBegan(2, {1280 - 450, 90}).Frame()).Run(world());
    EXPECT_TRUE(hero_->GetComponent<game::CharacterMotorC>()->inputJump);
    eng::InputPlayer(eng::InputSession().TouchEnded(2, {1280 - 450, 90}).Frame()).Run(world());

    Tap({20 + 55, 720 - 124 - 24});  // "Skills", under the status display
    EXPECT_EQ(world().time.timeScale, 0.0f) << "the skill window opened";
    Tap({20 + 55, 720 - 124 - 24});
    EXPECT_EQ(world().time.timeScale, 1.0f) << "the skill window closed";

    Tap({260 + 55, 720 - 124 - 24});  // "Items"
    const auto* set = hero_->GetComponent<game::UiMasterC>();
    ASSERT_NE(set, nullptr);
    ASSERT_TRUE(set->inv);
    EXPECT_TRUE(set->inv->activeInHierarchy()) << "the inventory opened";
    EXPECT_EQ(world().time.timeScale, 0.0f);
}

TEST_F(TouchTest, ADragOnTheRightHalfTurnsTheCameraAndTheButtonsThereStillWork) {
    game::ARPGcameraC* camera = nullptr;
    for (eng::GameObject* o : world().objects())
        if (auto* c = o->GetComponent<game::ARPGcameraC>()) camera = c;
    ASSERT_NE(camera, nullptr);
    const float yaw = camera->x;
    eng::InputSession drag;
    drag.TouchBegan(3, {760, 420}).Frame();
    for (int i = 1; i <= 10; ++i) drag.TouchMoved(3, {760 + 20.0f * float(i), 420}).Frame();
    drag.TouchEnded(3, {960, 420}).Frame();
    eng::InputPlayer(drag).Run(world());
    EXPECT_GT(camera->x - yaw, 10) << "dragged right by 200 px";
    const float turned = camera->x;
    Seconds(0.2f);
    EXPECT_EQ(camera->x, turned) << "it stops with the finger";
    // A drag on the left half is the stick's, not the camera's (nor is the mouse's motion).
    eng::InputPlayer(eng::InputSession().TouchBegan(4, {300, 420}).Frame().TouchMoved(4, {500, 420}).Frame()
                         .TouchEnded(4, {500, 420}).Frame()).Run(world());
    EXPECT_EQ(camera->x, turned);
    // Jump sits over the pad and still takes the press.
    eng::InputPlayer(eng::InputSession().TouchBegan(2, {1280 - 450, 90}).Frame()).Run(world());
    EXPECT_TRUE(hero_->GetComponent<game::CharacterMotorC>()->inputJump);
    EXPECT_EQ(camera->x, turned);
}

TEST_F(TouchTest, TheHelpListsTheTouchControls) {
    const eng::DrawList& drawn = world().Get<eng::Interface>().drawList();
    EXPECT_NE(drawn.Find(eng::DrawKind::Label, "Attack   hold to swing"), nullptr);
    EXPECT_NE(drawn.Find(eng::DrawKind::Label, "Drag the right side   turn the camera"), nullptr) << "the stick hero";
    EXPECT_EQ(drawn.Find(eng::DrawKind::Label, "WASD / arrows   move"), nullptr);
}

}  // namespace
