// The settings window, the prompt's glyphs and the render scale through the real
// renderer (skipped where no display or GL exists). ARPG_SHOT_DIR keeps the pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/input/session.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/interface.h"
#include "game/core/hero.h"
#include "game/core/interaction.h"
#include "game/settings/settings.h"
#include "game/settings/settings_window.h"
#include "tests/game/settings/clicks.h"
#include "tests/support/offscreen.h"

namespace {

// Drives the real scenes and compares rendered pictures instead of only the draw list. The helpers
// below bind the shared ones to this world.
class SettingsScreenshot : public test::OffscreenTest {
protected:
    SettingsScreenshot() : OffscreenTest(1280, 720) {}
    // Finds buttons only, as that is the default kind; a label has to be looked up through
    // test::Drawn with its kind.
    const eng::DrawRecord* Drawn(std::string_view caption) { return test::Drawn(world(), caption); }
    bool Click(std::string_view caption) { return test::Click(world(), caption); }
    // The picture is rendered and returned either way, and is written to disk only when the
    // variable is set.
    eng::RgbaImage Shot(const std::string& name) {
        eng::RgbaImage img = Render();
        if (const char* dir = std::getenv("ARPG_SHOT_DIR")) eng::WritePng(std::string(dir) + "/" + name + ".png", img);
        return img;
    }
    // How much two pictures differ inside a rectangle of pixels from the top-left.
    int Changed(const eng::RgbaImage& a, const eng::RgbaImage& b, const eng::Rect& r) const {
        // Every second pixel is taken in both directions, so the result counts samples and not
        // pixels: a 100 x 38 rectangle gives at most 50 x 19 = 950. The bounds are not clamped
        // here, so the rectangle should lie inside both pictures.
        int n = 0;
        for (int y = int(r.y); y < int(r.y + r.height); y += 2)
            for (int x = int(r.x); x < int(r.x + r.width); x += 2) n += Difference(a.At(x, y), b.At(x, y)) > 40;
        return n;
    }
    void SetScale(float scale) {
        game::SettingValues v = game::Settings::Of(world()).values();
        v.interfaceScale = scale;
        game::Settings::Of(world()).Change(v);
    }
};

TEST_F(SettingsScreenshot, TheWindowCoversTheTitleAtInterfaceScalesOneAndTwo) {
    ASSERT_TRUE(world().LoadScene("Title"));
    Frames(2);
    // The result is ignored because the card with this button need not be showing.
    Click("OK");
    for (float scale : {1.0f, 2.0f}) {
        SetScale(scale);
        Frames(30);
        // Taken after the scale has changed, so the two pictures differ by the window and not by
        // the size of the title.
        const eng::RgbaImage title = Render();
        ASSERT_TRUE(Click("Settings"));
        ASSERT_TRUE(Click("Controls"));
        Frames(1);
        const eng::RgbaImage open = Shot("settings_controls_scale" + std::to_string(int(scale)));
        const eng::DrawRecord* tab = Drawn("Controls");
        ASSERT_NE(tab, nullptr);
        // The tab is 38 high at scale 1 and 76 at scale 2.
        EXPECT_NEAR(tab->rect.height, 38 * scale, 1) << "the window grows with the interface";
        EXPECT_GT(Changed(title, open, tab->rect), 50) << "the tab is drawn over the title";
        // The next round compares against a bare title, so the window must be gone before it
        // renders.
        game::SettingsWindow::Of(world()).Close();
    }
}

TEST_F(SettingsScreenshot, ThePromptShowsTheKeyThenThePadsButton) {
    ASSERT_TRUE(world().LoadScene("City"));
    Frames(2);
    eng::InputPlayer(eng::InputSession().PadDown("dpup").Frame().PadUp("dpup").Frame()).Run(world());
    EXPECT_NE(test::Drawn(world(), "Left Stick   move", eng::DrawKind::Label), nullptr) << "the help lists the pad";
    Shot("help_gamepad");
    Seconds(9);  // past the help panel's first showing
    // Another key press makes the keyboard the device in use again, so the prompt starts from
    // "[E]".
    eng::InputPlayer(eng::InputSession().PressKey("space")).Run(world());
    eng::GameObject* hero = game::FindHero(world());
    ASSERT_NE(hero, nullptr);
    eng::GameObject& mara = world().CreateObject("Mara");
    game::OfferInteraction(*hero, mara, "Talking", "Talk to Mara");
    Frames(1);
    const eng::DrawRecord* prompt = Drawn("[E] Talk to Mara");
    ASSERT_NE(prompt, nullptr);
    // Copied because the record belongs to the last interface pass, and the input run below makes
    // new passes.
    const eng::Rect where = prompt->rect;
    const eng::RgbaImage keys = Shot("prompt_keyboard");
    eng::InputPlayer(eng::InputSession().PadDown("dpup").Frame().PadUp("dpup").Frame()).Run(world());
    ASSERT_NE(Drawn("[Y] Talk to Mara"), nullptr);
    const eng::RgbaImage pad = Shot("prompt_gamepad");
    // The limit is low because only one letter, E to Y, changes inside the rectangle.
    EXPECT_GT(Changed(keys, pad, where), 3) << "the glyph is redrawn";
}

TEST_F(SettingsScreenshot, AHalfRenderScaleStillFillsTheScreenWithTheScene) {
    ASSERT_TRUE(world().LoadScene("BaseCamp"));
    Seconds(9);
    const eng::RgbaImage full = Shot("render_scale_full");
    // Set on the frame directly, so this covers the drawing and not the stored setting.
    frame().SetRenderScale(0.5f);
    const eng::RgbaImage half = Shot("render_scale_half");
    // The picture keeps its full size; only the scene inside it is drawn smaller and stretched.
    ASSERT_EQ(half.width, full.width);
    // Brightness is summed over every eighth pixel each way, 160 x 90 samples at 1280 x 720. A
    // scene filling only a quarter of the picture would move the ratio far from 1.
    long lumaFull = 0, lumaHalf = 0;
    for (int y = 0; y < full.height; y += 8)
        for (int x = 0; x < full.width; x += 8) {
            lumaFull += Luma(full.At(x, y));
            lumaHalf += Luma(half.At(x, y));
        }
    EXPECT_NEAR(double(lumaHalf) / double(lumaFull), 1.0, 0.1) << "the same scene, stretched";
    // The brightness check would also pass if the scale were ignored, so some samples must differ
    // too.
    EXPECT_GT(Changed(full, half, {0, 0, float(full.width), float(full.height)}), 20) << "at fewer pixels";
    frame().SetRenderScale(1);
}

}  // namespace
