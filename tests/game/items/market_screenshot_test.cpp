// The city's market drawn by the GL backend: the street with its two stalls and the
// workbench as the hero walks up, and each shop's and the workbench's window opened where
// they stand. Set ARPG_SHOT_DIR to keep the pictures. Skipped where no display or GL exists.
#include <gtest/gtest.h>

#include <string>

#include "engine/input/session.h"
#include "engine/render/camera.h"
#include "engine/ui/interface.h"
#include "engine/ui/widgets.h"
#include "game/core/hero.h"
#include "game/items/crafting.h"
#include "game/items/shop.h"
#include "tests/support/offscreen.h"

namespace {

using eng::Vec3;

// Loads the City scene into an offscreen GL world, stands the hero at fixed spots and opens each
// shop and crafting station there, then checks the result in the draw list and in rendered pixels.
// SetUp finds the hero that Stand moves, so a test begins with Stand, goes on with Press and
// Click, and ends with Render and Keep. Click looks its button up by caption in the current draw
// list, so the page holding it must already have been drawn. Colour checks compare channels or
// differences instead of exact values, which leaves room for lighting.
constexpr int kW = 1280, kH = 720;

class MarketScreenshotTest : public test::OffscreenTest {
protected:
    MarketScreenshotTest() : OffscreenTest(kW, kH) {}
    void SetUp() override {
        OffscreenTest::SetUp();
        // A skip raised in the base SetUp returns only from that function, so this override must
        // leave by itself before it touches the world.
        if (IsSkipped()) return;
        ASSERT_TRUE(world().LoadScene(std::string_view("City")));
        // With the screen the same size as the rendered image, a point from the interface or the
        // camera is directly a pixel position for At.
        world().screen.width = kW;
        world().screen.height = kH;
        Seconds(9);  // past the help panel
        hero = game::FindHero(world());
        // A fatal failure in SetUp keeps the test body from running, so the tests use hero without
        // checking it.
        ASSERT_NE(hero, nullptr);
    }
    void Stand(Vec3 at, float yaw) { StandHero(*hero, at, yaw); }
    void Press(const char* key) { eng::InputPlayer(eng::InputSession().PressKey(key)).Run(world()); }
    void Click(const std::string& caption) {
        const eng::DrawRecord* r = world().Get<eng::Interface>().drawList().FindButton(caption);
        // The assertion leaves only this helper, not the test that called it. The caption in the
        // message tells which click went missing.
        ASSERT_NE(r, nullptr) << caption;
        eng::InputPlayer(eng::InputSession().Click(r->ScreenCenter(world().screen)).Frame()).Run(world());
    }
    // The pixel where a point of the world is seen.
    const uint8_t* Seen(const eng::RgbaImage& img, Vec3 point) {
        return At(img, eng::Camera::main(world())->WorldToScreenPoint(point));
    }
    eng::GameObject* hero = nullptr;
};

TEST_F(MarketScreenshotTest, TheStreetShowsBothStallsByTheirAwnings) {
    Stand({22, 0, 0}, 90);
    eng::RgbaImage img = Render();
    Keep(img, "city_market");
    const uint8_t* green = Seen(img, world().Find("General Store")->transform().Find("Stall/Awning")->position());
    const uint8_t* red = Seen(img, world().Find("Armourer")->transform().Find("Stall/Awning")->position());
    // Seen from below, in their own shade.
    EXPECT_GT(green[1], green[0] * 3 / 2) << "a green awning on the right";
    // The bytes widen to int before the product, so nothing wraps: a green of 50 asks for a red
    // above 150.
    EXPECT_GT(red[0], red[1] * 3) << "a red awning on the left";
}

TEST_F(MarketScreenshotTest, EachShopAndTheWorkbenchOpenTheirWindowsWhereTheyStand) {
    struct Stall {
        const char* name;
        Vec3 front;
        float yaw;
        const char* tab;  // the buy window shown
    };
    for (const Stall& s :
         {Stall{"General Store", {32.5f, 0, -4.5f}, 180, "Item"}, Stall{"Armourer", {32.5f, 0, 4.5f}, 0, "Equip"}}) {
        Stand(s.front, s.yaw);
        auto& shop = *world().Find(s.name)->GetComponent<game::ShopC>();
        // Checked before the key press, so that a spot outside the shop's volume fails here and
        // not later as a missing Buy button.
        ASSERT_TRUE(shop.enter) << s.name;
        Press("e");
        Click("Buy");
        Click(s.tab);
        eng::RgbaImage img = Render();
        Keep(img, std::string("city_") + s.name);
        EXPECT_NE(world().Get<eng::Interface>().drawList().Find(eng::DrawKind::Window, "Shop"), nullptr) << s.name;
        // The same key closes the window. This must happen before the next stall, because a shop
        // opens only while the game runs.
        Press("e");
        EXPECT_FALSE(shop.menu);
    }
    Stand({48, 0, -4.1f}, 180);
    auto& bench = *world().Find("Workbench")->GetComponent<game::CraftingC>();
    ASSERT_TRUE(bench.enter);
    Press("e");
    eng::RgbaImage list = Render();
    Keep(list, "city_workbench_list");
    Click("Red Potion x2");
    ASSERT_EQ(bench.uiPage, 2);
    eng::RgbaImage detail = Render();
    Keep(detail, "city_workbench_recipe");
    EXPECT_NE(world().Get<eng::Interface>().drawList().FindButton("Craft"), nullptr);
}

TEST_F(MarketScreenshotTest, TheHerbalistsAndTheAlchemyTablesPanelsAreDrawn) {
    Stand({48, 0, 4.3f}, 0);
    eng::GameObject& cart = *world().Find("Herbalist");
    Press("e");
    // Mode 0 is the buying side. The menu and goods pages are switched by hand here, in place of a
    // click on the panel's own menu.
    cart.GetComponent<game::ShopCanvasC>()->SwitchMode(0);
    cart.transform().Find("Panel/Menu")->gameObject().SetActive(false);
    cart.transform().Find("Panel/Goods")->gameObject().SetActive(true);
    Frames(1);
    eng::RgbaImage goods = Render();
    Keep(goods, "city_herbalist_goods");
    const eng::Rect icon =
        cart.transform().Find("Panel/Goods/Icon0")->gameObject().GetComponent<eng::RectTransform>()->screenRect();
    // Both samples are placed relative to the icon: for one at x 100 with a width of 50 they lie
    // at x 115 and x 350.
    const uint8_t* herb = At(goods, {icon.x + icon.width * 0.3f, icon.y + icon.height / 2, 0});  // a leaf
    const uint8_t* beside = At(goods, {icon.x + icon.width + 200, icon.y + icon.height / 2 - 25, 0});
    EXPECT_GT(herb[1], herb[0] + 30) << "the healing herb's green leaves on the first row";
    EXPECT_GT(Difference(herb, beside), 40) << "the icon stands out from the panel";
    // Ends the herbalist's panel and its pause before the alchemy table is opened with the same
    // key.
    cart.GetComponent<game::ShopCanvasC>()->CloseMenu();
    cart.transform().Find("Panel/Goods")->gameObject().SetActive(false);

    Stand({52, 0, -4.0f}, 180);
    eng::GameObject& table = *world().Find("Alchemy Table");
    Press("e");
    Frames(1);
    eng::RgbaImage recipes = Render();
    Keep(recipes, "city_alchemy_recipes");
    auto& station = *table.GetComponent<game::CraftingCanvasC>();
    station.ButtonClick(0);
    Frames(1);
    eng::RgbaImage ingredients = Render();
    Keep(ingredients, "city_alchemy_ingredients");
    const eng::Vec3 centre{kW / 2.0f, kH / 2.0f, 0};
    // The same pixel, (640, 360), is read from both pictures, so a difference means that the page
    // there has changed.
    EXPECT_GT(Difference(At(recipes, centre), At(ingredients, centre)), 40)
        << "the light ingredient page replaced the list";
}

}  // namespace
