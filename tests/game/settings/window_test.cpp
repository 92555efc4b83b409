// The settings window on the title: every tab fits the screen on a phone, a desktop
// window and a wide tablet, at the smallest and the largest interface scale; rows that
// do not fit are paged; a value changed in the window applies at once.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/audio/audio_system.h"
#include "engine/input/session.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/interface.h"
#include "game/settings/settings.h"
#include "game/settings/settings_window.h"
#include "tests/game/settings/clicks.h"
#include "tests/support/fixture.h"

namespace {

class SettingsWindowTest : public test::WorldTest {
protected:
    const eng::DrawRecord* Button(std::string_view caption) { return test::Drawn(world(), caption); }
    bool Click(std::string_view caption) { return test::Click(world(), caption); }
    // What is drawn reaching outside the screen.
    std::string Outside() {
        const float w = float(world().screen.width) + 0.5f, h = float(world().screen.height) + 0.5f;
        std::ostringstream out;
        for (const eng::DrawRecord* r : world().Get<eng::Interface>().drawList().records()) {
            const eng::Rect& a = r->rect;
            if (a.x < -0.5f || a.y < -0.5f || a.x + a.width > w || a.y + a.height > h)
                out << " \"" << r->caption << "\" at " << a.x << "," << a.y << " " << a.width << "x" << a.height;
        }
        return out.str();
    }
    void OpenOnTitle(int width, int height, float scale) {
        world().screen.width = width;
        world().screen.height = height;
        ASSERT_TRUE(world().LoadScene("Title"));
        game::SettingValues v = game::Settings::Of(world()).values();
        v.interfaceScale = scale;
        game::Settings::Of(world()).Change(v);
        Frames(2);
        Click("OK");  // the first run's card about adverts
        ASSERT_TRUE(Click("Settings"));
        Frames(1);
    }
};

TEST_F(SettingsWindowTest, EveryTabFitsEveryScreenAtEveryInterfaceScale) {
    struct Case {
        int width, height;
        float scale;
    };
    for (const Case& c : {Case{480, 320, 0.75f}, Case{480, 320, 2}, Case{1280, 720, 1}, Case{1280, 720, 2},
                          Case{2400, 1080, 2}}) {
        OpenOnTitle(c.width, c.height, c.scale);
        for (const char* tab : {"Sound", "Display", "Camera", "Controls", "Touch"}) {
            ASSERT_TRUE(Click(tab)) << tab;
            Frames(1);
            EXPECT_EQ(Outside(), "") << tab << " at " << c.width << "x" << c.height << ", scale " << c.scale;
        }
        game::SettingsWindow::Of(world()).Close();
    }
}

TEST_F(SettingsWindowTest, RowsBeyondTheScreenArePagedAndAChangeAppliesAtOnce) {
    OpenOnTitle(1280, 720, 2);
    ASSERT_TRUE(Click("Controls"));
    Frames(1);
    EXPECT_EQ(Button("Pause menu"), nullptr);
    const eng::DrawRecord* first = Button("Up / W");  // moving forward, on the first page
    ASSERT_NE(first, nullptr);
    for (int i = 0; i < 6 && !Button("Esc"); ++i) {
        ASSERT_TRUE(Click(">")) << "the pager";
        Frames(1);
    }
    EXPECT_NE(Button("Esc"), nullptr) << "the pause menu's row is on a later page";

    ASSERT_TRUE(Click("Sound"));
    Frames(1);
    ASSERT_TRUE(Click("<"));  // master volume down a step
    EXPECT_FLOAT_EQ(world().Get<eng::AudioSystem>().volume, 0.9f);
    ASSERT_TRUE(Click("Reset to defaults"));
    EXPECT_FLOAT_EQ(world().Get<eng::AudioSystem>().volume, 1.0f);
    EXPECT_FLOAT_EQ(world().screen.interfaceScale, 1.0f);
}

}  // namespace
