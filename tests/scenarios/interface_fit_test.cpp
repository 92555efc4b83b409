// Every window and panel of the base camp's hero fits the screen on a small phone, a
// desktop window and a wide tablet: each one opened in turn, nothing it or the heads-up
// display draws lies outside the screen.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/interface.h"
#include "game/core/hero.h"
#include "game/flow/save_load.h"
#include "game/items/inventory.h"
#include "game/items/skill_window.h"
#include "game/items/status_window.h"
#include "game/world/interface_set.h"
#include "tests/support/fixture.h"

namespace {

// Opens the hero's windows one after another at several screen sizes and searches the draw list
// for anything that crosses the screen's edge. SetUp fixes the size and touch controls, loads the
// scene and finds the hero with its UiMasterC. Check runs the open, measure and close cycle
// through the toggle it is given, and Outside describes the offending records in a text that is
// empty when all fits. Because one toggle both opens and closes, each window must be closed when
// its turn comes.
struct ScreenCase {
    int width, height;
    bool touch;
};

class InterfaceFit : public test::WorldTest, public ::testing::WithParamInterface<ScreenCase> {
protected:
    void SetUp() override {
        const ScreenCase& c = GetParam();
        // Size and touch controls are set before the scene loads, so that whatever is laid out
        // during loading already sees the screen under test.
        world().screen.width = c.width;
        world().screen.height = c.height;
        world().Get<eng::Input>().SetTouchControlsShown(c.touch);
        ASSERT_TRUE(world().LoadScene("BaseCamp"));
        Frames(2);
        hero = game::FindHero(world());
        ASSERT_NE(hero, nullptr);
        set = hero->GetComponent<game::UiMasterC>();
        ASSERT_NE(set, nullptr);
    }

    // What is drawn this frame (only its buttons with `buttonsOnly`), clipped to its window,
    // reaching outside the screen.
    std::string Outside(bool buttonsOnly = false) {
        // Half a unit of slack on each side absorbs rounding: on a 480 wide screen a record may
        // span from -0.5 to 480.5.
        const float w = float(world().screen.width) + 0.5f, h = float(world().screen.height) + 0.5f;
        std::ostringstream out;
        for (const eng::DrawRecord* r : list().records()) {
            if (buttonsOnly && r->kind != eng::DrawKind::Button) continue;
            eng::Rect a = r->rect;
            if (r->clipped) {
                // Only the part inside the clip rectangle counts. A record at x 400, 200 wide, in
                // a clip at x 300, 150 wide, shrinks to 400 through 450 and fits a 480 wide
                // screen, though unclipped it would reach 600. One that misses its clip is skipped
                // below.
                const float x0 = std::max(a.x, r->clip.x), y0 = std::max(a.y, r->clip.y);
                const float x1 = std::min(a.x + a.width, r->clip.x + r->clip.width);
                const float y1 = std::min(a.y + a.height, r->clip.y + r->clip.height);
                a = {x0, y0, x1 - x0, y1 - y0};
                if (a.width <= 0 || a.height <= 0) continue;
            }
            if (a.x >= -0.5f && a.y >= -0.5f && a.x + a.width <= w && a.y + a.height <= h) continue;
            out << " [" << int(r->kind) << " \"" << r->caption << "\" " << r->texture << " at " << a.x << "," << a.y
                << " " << a.width << "x" << a.height << "]";
        }
        return out.str();
    }

    // Opens a window (an immediate-mode one has a title), checks the frame it draws, closes it.
    void Check(const char* name, const char* title, const std::function<void()>& toggle,
               const std::function<void()>& page = {}) {
        // The baseline must be taken before the toggle. A panel without a title is recognised by
        // its added images and texts: from 40 when closed, the count has to reach at least 51.
        const size_t closed = widgets();
        toggle();
        Frames(2);
        if (title)
            EXPECT_NE(list().Find(eng::DrawKind::Window, title), nullptr) << name << " is drawn";
        else
            EXPECT_GT(widgets(), closed + 10) << name << " is drawn";
        EXPECT_EQ(Outside(), "") << name << " at " << world().screen.width << "x" << world().screen.height;
        if (page) {
            page();
            Frames(2);
            EXPECT_EQ(Outside(), "") << name << " (second page) at " << world().screen.width << "x"
                                     << world().screen.height;
        }
        // Closing matters to the next call too: a window left open would raise its baseline and be
        // measured along with it.
        toggle();
        Frames(2);
    }

    const eng::DrawList& list() { return world().Get<eng::Interface>().drawList(); }
    size_t widgets() {
        size_t n = 0;
        for (const eng::DrawRecord* r : list().records()) n += r->kind == eng::DrawKind::Image || r->kind == eng::DrawKind::Text;
        return n;
    }

    eng::GameObject* hero = nullptr;
    game::UiMasterC* set = nullptr;
};

TEST_P(InterfaceFit, EveryWindowAndTheHeadsUpDisplayStayOnScreen) {
    EXPECT_EQ(Outside(), "") << "the heads-up display";
    Check("the status panel", nullptr, [&] { set->OnOffStatusMenu(); });
    Check("the inventory panel", nullptr, [&] { set->OnOffInventoryMenu(); });
    Check("the skill tree", nullptr, [&] { set->OnOffSkillMenu(); });
    // A hero without a quest log skips this check rather than failing it.
    if (set->qu) Check("the quest log", nullptr, [&] { set->OnOffQuestMenu(); });

    auto* inventory = hero->GetComponent<game::InventoryC>();
    ASSERT_NE(inventory, nullptr);
    Check("the inventory window", "Items", [&] { inventory->OnOffMenu(); }, [&] {
        // Both flags are written because the page is switched directly, while the window stays
        // open.
        inventory->itemMenu = false;
        inventory->equipMenu = true;
    });
    auto* skills = hero->GetComponent<game::SkillWindowC>();
    ASSERT_NE(skills, nullptr);
    Check("the skill window", "Skill", [&] { skills->OnOffMenu(); }, [&] {
        skills->shortcutPage = false;
        skills->skillListPage = true;
    });
    auto* status = hero->GetComponent<game::StatusWindowC>();
    ASSERT_NE(status, nullptr);
    Check("the status window", "Status", [&] { status->OnOffMenu(); });

    // The pause menu's backdrop is a tall picture the screen cuts off; its buttons fit.
    if (auto* store = hero->GetComponent<game::SaveLoad>()) {
        // Check is not used here, since it measures every record and the oversized backdrop would
        // fail it. The menu flag proves that the toggle opened the menu before its buttons are
        // measured.
        store->OnOffMenu();
        Frames(2);
        ASSERT_TRUE(store->menu);
        EXPECT_NE(list().FindByStyle(eng::DrawKind::Button, "Save Game"), nullptr);
        EXPECT_EQ(Outside(true), "") << "the pause menu";
        store->OnOffMenu();
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, InterfaceFit,
                         ::testing::Values(ScreenCase{480, 320, false}, ScreenCase{480, 320, true},
                                           ScreenCase{1280, 720, true}, ScreenCase{2400, 1080, false},
                                           ScreenCase{2400, 1080, true}),
                         [](const auto& tc) {
                             // The suffix keeps names unique where one size runs both ways, as in
                             // 480x320 and 480x320Touch; GoogleTest does not accept duplicate
                             // names.
                             return std::to_string(tc.param.width) + "x" + std::to_string(tc.param.height) +
                                    (tc.param.touch ? "Touch" : "");
                         });

}  // namespace
