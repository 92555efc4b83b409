// The hero's windows drawn by the GL backend on a small phone, a desktop window and a wide
// tablet: each window covers the view where its frame is, and its frame lies inside the
// picture. Set ARPG_SHOT_DIR to keep the pictures. Skipped where no display or GL exists.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "engine/input/input.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/interface.h"
#include "game/core/hero.h"
#include "game/items/inventory.h"
#include "game/items/skill_window.h"
#include "game/items/status_window.h"
#include "game/world/interface_set.h"
#include "tests/support/offscreen.h"

namespace {

struct Size {
    int width, height;
    bool touch = false;
};

class WindowScaleScreenshot : public test::OffscreenTest, public ::testing::WithParamInterface<Size> {
protected:
    WindowScaleScreenshot() : OffscreenTest(GetParam().width, GetParam().height) {}
    void SetUp() override {
        OffscreenTest::SetUp();
        if (IsSkipped()) return;
        world().screen.width = width_;
        world().screen.height = height_;
        world().Get<eng::Input>().SetTouchControlsShown(GetParam().touch);
        ASSERT_TRUE(world().LoadScene(std::string_view("BaseCamp")));
        Seconds(9);  // past the help panel
        hero = game::FindHero(world());
        ASSERT_NE(hero, nullptr);
    }
    std::string Name(const char* what) const {
        return std::string(what) + "_" + std::to_string(width_) + "x" + std::to_string(height_) +
               (GetParam().touch ? "_touch" : "");
    }
    void Keep(const eng::RgbaImage& img, const std::string& name) {
        if (const char* dir = std::getenv("ARPG_SHOT_DIR")) eng::WritePng(std::string(dir) + "/" + name + ".png", img);
    }
    // Opens an immediate-mode window, checks its frame is inside the picture and drawn over
    // the view near its corners, and closes it.
    void Shoot(const char* what, const char* title, const std::function<void()>& toggle) {
        const eng::RgbaImage before = Render();
        toggle();
        Frames(1);
        const eng::RgbaImage open = Render();
        Keep(open, Name(what));
        const eng::DrawRecord* frame = world().Get<eng::Interface>().drawList().Find(eng::DrawKind::Window, title);
        ASSERT_NE(frame, nullptr) << what;
        const eng::Rect& r = frame->rect;
        EXPECT_GE(r.x, 0) << what;
        EXPECT_GE(r.y, 0) << what;
        EXPECT_LE(r.x + r.width, float(width_)) << what;
        EXPECT_LE(r.y + r.height, float(height_)) << what;
        int covered = 0;
        for (float fx : {0.1f, 0.5f, 0.9f})
            for (float fy : {0.1f, 0.5f, 0.9f}) {
                const eng::Vec3 p{r.x + r.width * fx, float(height_) - (r.y + r.height * fy), 0};
                covered += Difference(At(before, p), At(open, p)) > 30;
            }
        EXPECT_GE(covered, 6) << what << ": the window's frame is drawn where it is";
        toggle();
        Frames(1);
    }
    eng::GameObject* hero = nullptr;
};

TEST_P(WindowScaleScreenshot, TheHerosWindowsAreDrawnInsideThePicture) {
    if (IsSkipped()) GTEST_SKIP();
    auto* status = hero->GetComponent<game::StatusWindowC>();
    auto* inventory = hero->GetComponent<game::InventoryC>();
    auto* skills = hero->GetComponent<game::SkillWindowC>();
    ASSERT_TRUE(status && inventory && skills);
    Keep(Render(), Name("hud"));
    Shoot("status_window", "Status", [&] { status->OnOffMenu(); });
    Shoot("inventory_window", "Items", [&] { inventory->OnOffMenu(); });
    Shoot("skill_window", "Skill", [&] { skills->OnOffMenu(); });
    Shoot("skill_list", "Skill", [&] {
        skills->OnOffMenu();
        skills->shortcutPage = false;
        skills->skillListPage = true;
    });
    // The retained panels of the interface set, kept for looking at.
    auto* set = hero->GetComponent<game::UiMasterC>();
    ASSERT_NE(set, nullptr);
    set->OnOffStatusMenu();
    Frames(1);
    Keep(Render(), Name("status_panel"));
    set->OnOffInventoryMenu();
    Frames(1);
    Keep(Render(), Name("inventory_panel"));
    set->OnOffSkillMenu();
    Frames(1);
    Keep(Render(), Name("skill_panel"));
}

INSTANTIATE_TEST_SUITE_P(Screens, WindowScaleScreenshot,
                         ::testing::Values(Size{480, 320}, Size{480, 320, true}, Size{1280, 720, true},
                                           Size{2400, 1080}),
                         [](const auto& tc) {
                             return std::to_string(tc.param.width) + "x" + std::to_string(tc.param.height) +
                                    (tc.param.touch ? "Touch" : "");
                         });

}  // namespace
