// The settings as a player meets them: from the title, attack is rebound to F (and the
// pause menu refuses to give up Esc), then a new game is played with F; and a gamepad
// walks the hero in the camp and works the pause menu and the settings with its d-pad.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/session.h"
#include "engine/platform/advert.h"
#include "engine/platform/prefs.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/interface.h"
#include "game/combat/attack_trigger.h"
#include "game/flow/new_hero.h"
#include "game/flow/save_load.h"
#include "game/settings/settings_window.h"
#include "tests/support/fixture.h"

namespace {

// Drives a world the way a player does: input goes in through sessions, and what is on screen is
// read back from the interface's draw list. A caption can be found only once a frame has drawn it,
// so the tests run a frame between a change and the look at its result.
class Player {
public:
    explicit Player(eng::World& world) : world_(world) {}
    // Whatever `in` already holds comes first, and the `n` frames are added behind it, so a click
    // or an axis passed in is followed by time for the world to respond.
    void Frames(int n, eng::InputSession in = {}) {
        for (int i = 0; i < n; ++i) in.Frame();
        eng::InputPlayer(std::move(in)).Run(world_);
    }
    // Tests `done` before each frame, for at most `seconds` * 60 frames (4.0 gives 240), then once
    // more, so a condition met by the last frame still counts. `done` must bear being called
    // repeatedly.
    template <class F>
    bool Until(F done, float seconds) {
        for (int i = 0; i < int(seconds * 60) && !done(); ++i) Frames(1);
        return done();
    }
    const eng::DrawRecord* Drawn(std::string_view caption) const {
        // Labels with the same caption are passed over, and if two buttons share it the first in
        // the list wins.
        for (const eng::DrawRecord* r : world_.Get<eng::Interface>().drawList().records())
            if (r->caption == caption && r->kind == eng::DrawKind::Button) return r;
        return nullptr;
    }
    bool Click(std::string_view caption) {
        const eng::DrawRecord* r = Drawn(caption);
        if (!r) return false;
        Frames(1, eng::InputSession().Click(r->ScreenCenter(world_.screen)));
        return true;
    }
    void Press(std::string_view key) { eng::InputPlayer(eng::InputSession().PressKey(key)).Run(world_); }
    // Down and up go in separate frames, so the button is seen held before it is released.
    void Pad(std::string_view button) {
        Frames(1, eng::InputSession().PadDown(button));
        Frames(1, eng::InputSession().PadUp(button));
    }
    // The caption of the button the gamepad's focus is on.
    std::string Focused() const {
        // Focus is read from the hover look, so a button drawn as hovered for another reason would
        // count too. With none hovered the result is empty.
        for (const eng::DrawRecord* r : world_.Get<eng::Interface>().drawList().records())
            if (r->kind == eng::DrawKind::Button && r->state == eng::ControlState::Hover) return r->caption;
        return {};
    }
    eng::GameObject* hero() const { return world_.FindWithTag("Player"); }

private:
    eng::World& world_;
};

TEST(SettingsScenario, AttackReboundOnTheTitleIsTheKeyOfTheNewGame) {
    auto owned = test::MakeWorld(7);
    eng::World& world = *owned;
    ASSERT_TRUE(world.LoadScene(world.buildScenes().front()));
    Player p(world);
    ASSERT_TRUE(p.Until([&] { return world.activeScene() == "Title"; }, 4.0f));
    p.Frames(2);
    ASSERT_TRUE(p.Click("OK")) << "the first run's card about adverts";

    ASSERT_TRUE(p.Click("Settings"));
    game::SettingsWindow& settings = game::SettingsWindow::Of(world);
    ASSERT_TRUE(settings.open());
    ASSERT_TRUE(p.Click("Controls"));
    ASSERT_TRUE(p.Click("J")) << "attack's key";
    ASSERT_EQ(settings.listening(), game::FindAction("Attack"));
    p.Press("f");
    p.Frames(1);
    EXPECT_EQ(settings.listening(), nullptr);
    ASSERT_NE(p.Drawn("F"), nullptr) << "the row shows the new key";

    // Esc is the pause menu's only key: given to jump, the menu keeps it.
    ASSERT_TRUE(p.Click("Space"));
    p.Press("escape");  // cancels the wait: Esc is not taken
    EXPECT_EQ(settings.listening(), nullptr);
    EXPECT_NE(p.Drawn("Space"), nullptr);
    // F already belongs to Attack, so offering it to jump raises a question instead of binding it
    // at once.
    ASSERT_TRUE(p.Click("Space"));
    p.Press("f");
    p.Frames(1);
    EXPECT_EQ(settings.question(), "F is bound to Attack. Which action keeps it?");
    ASSERT_TRUE(p.Click("Attack"));  // attack keeps F
    EXPECT_NE(p.Drawn("Space"), nullptr);
    // One string holds both the key and the pad button, so rebinding the key has to keep the pad
    // half.
    EXPECT_EQ(world.Get<eng::PrefStore>().GetString("Bind.Attack"), "key:f|pad:x");

    ASSERT_TRUE(p.Click("Close"));
    EXPECT_FALSE(settings.open());
    ASSERT_TRUE(p.Click("Start Game"));
    ASSERT_TRUE(p.Click("SLOT 1"));
    p.Frames(1);
    ASSERT_TRUE(p.Click("Done"));
    // Waits for the hero as well as the scene, because the hero is dereferenced below.
    ASSERT_TRUE(p.Until([&] { return world.activeScene() == "Classroom" && p.hero(); }, 3.0f));
    p.Frames(30);

    auto& attack = *p.hero()->GetComponent<game::AttackTriggerC>();
    // J goes first: after F the hero would already be casting, and this check would prove nothing.
    p.Press("j");
    EXPECT_FALSE(attack.isCasting) << "J no longer attacks";
    p.Press("f");
    EXPECT_TRUE(attack.isCasting) << "F swings";
}

TEST(SettingsScenario, AGamepadWalksTheHeroAndWorksThePauseMenuAndTheSettings) {
    auto owned = test::MakeWorld(3);
    eng::World& world = *owned;
    ASSERT_TRUE(world.LoadScene(std::string_view("BaseCamp")));
    game::CreateNewHero(world, game::ControlScheme::Stick);
    Player p(world);
    p.Frames(30);
    ASSERT_NE(p.hero(), nullptr);

    const eng::Vec3 start = p.hero()->transform().position();
    // The axis is set once and stays pushed through the 60 frames, one second, until the zero
    // below lets go.
    p.Frames(60, eng::InputSession().PadAxis("lefty", 1));
    p.Frames(1, eng::InputSession().PadAxis("lefty", 0));
    eng::Vec3 moved = p.hero()->transform().position() - start;
    // Height is dropped so that settling or a slope does not pass for walking.
    moved.y = 0;
    EXPECT_GT(glm::length(moved), 2.0f) << "the left stick walks";

    p.Pad("start");  // the pause menu; its advert card comes first
    auto& menu = *p.hero()->GetComponent<game::SaveLoad>();
    ASSERT_TRUE(menu.menu);
    EXPECT_EQ(world.time.timeScale, 0);
    // An open card holds the focus, so it must be closed before the d-pad can reach the menu.
    if (world.Get<eng::AdvertService>().showing()) {
        p.Pad("dpdown");
        EXPECT_EQ(p.Focused(), "Close") << "the card takes the focus alone";
        p.Pad("a");
        ASSERT_FALSE(world.Get<eng::AdvertService>().showing());
    }
    // Eight presses at most, so a menu without the button fails the check below instead of looping
    // forever.
    for (int i = 0; i < 8 && p.Focused() != "Settings"; ++i) p.Pad("dpdown");
    ASSERT_EQ(p.Focused(), "Settings");
    p.Pad("a");
    game::SettingsWindow& settings = game::SettingsWindow::Of(world);
    ASSERT_TRUE(settings.open());
    EXPECT_EQ(settings.tab(), game::SettingsWindow::Tab::Sound);
    p.Frames(1);
    EXPECT_EQ(p.Focused(), "Sound") << "a new menu: the focus lands on its first button";
    p.Pad("dpdown");
    p.Pad("a");
    EXPECT_EQ(settings.tab(), game::SettingsWindow::Tab::Display);

    // Each press closes one layer: the first leaves the menu open, the second closes it and time
    // runs again.
    p.Pad("start");  // over the menu, the settings close first
    EXPECT_FALSE(settings.open());
    EXPECT_TRUE(menu.menu);
    p.Pad("start");
    EXPECT_FALSE(menu.menu);
    EXPECT_EQ(world.time.timeScale, 1);
}

}  // namespace
