// The inventory and the costumes drawn by the GL backend into an offscreen target: the
// panel shows the items' icons, and two costumes with two weapons look different on the
// hero. Set ARPG_SHOT_DIR to keep the pictures. Skipped where no display or GL exists.
#include <gtest/gtest.h>

#include <string>

#include "engine/input/session.h"
#include "engine/render/camera.h"
#include "engine/ui/interface.h"
#include "engine/ui/widgets.h"
#include "game/core/hero.h"
#include "game/items/crafting.h"
#include "game/items/inventory.h"
#include "game/items/shop.h"
#include "game/world/interface_set.h"
#include "tests/support/offscreen.h"

namespace {

using eng::Vec3;

// The size of both the offscreen target and the interface's screen; the pixel positions below are
// worked out from it.
constexpr int kW = 1280, kH = 720;

// Draws the shipped base camp and compares single pixels by colour channel, with wide margins
// instead of exact values, so that small differences in drawing do not matter.
class InventoryScreenshotTest : public test::OffscreenTest {
protected:
    InventoryScreenshotTest() : OffscreenTest(kW, kH) {}
    // A skip in the base class only leaves the base's SetUp, so it has to be asked for here before
    // the scene is loaded and drawn.
    void SetUp() override {
        OffscreenTest::SetUp();
        if (IsSkipped()) return;
        ASSERT_TRUE(world().LoadScene(std::string_view("BaseCamp")));
        // The interface must be laid out at the size of the picture, or a widget's rectangle would
        // not match the pixels read from it.
        world().screen.width = kW;
        world().screen.height = kH;
        Seconds(9);  // past the help panel
        hero = game::FindHero(world());
        ASSERT_NE(hero, nullptr);
    }
    game::InventoryC& inv() { return *hero->GetComponent<game::InventoryC>(); }
    // The image pixel at the centre of a widget of the interface.
    const uint8_t* AtWidget(const eng::RgbaImage& img, const std::string& path) {
        // Paths start at the root of the hero's interface set. The method returns a value, so
        // ASSERT cannot be used in it and the check has to be an EXPECT.
        eng::Transform* t = hero->GetComponent<game::UiMasterC>()->ev->transform().Find(path);
        EXPECT_NE(t, nullptr) << path;
        eng::Rect r = t->gameObject().GetComponent<eng::RectTransform>()->screenRect();
        // Samples the middle of the width and slightly off the middle of the height, at 0.45 of
        // it.
        return At(img, {r.x + r.width / 2, r.y + r.height * 0.45f, 0});
    }
    eng::GameObject* hero = nullptr;
};

// Pieces are added before the panel is opened, and a frame after the key lets it fill its icons
// before the picture is taken.
TEST_F(InventoryScreenshotTest, TheOpenPanelShowsTheIconsOfWhatTheHeroCarries) {
    inv().AddItem(4, 2);   // power seed
    inv().AddItem(9, 3);   // shade crystal
    for (int id : {2, 4, 5, 12, 17}) inv().AddEquipment(id);
    eng::InputPlayer(eng::InputSession().PressKey("i")).Run(world());
    Frames(1);
    eng::RgbaImage img = Render();
    Keep(img, "inventory");
    const uint8_t* potion = AtWidget(img, "Inventory/Frame/ItemIcon0");
    // Channel 0 is red and channel 2 blue. A lead of 60 for the one or the other tells the two
    // potions apart without naming an exact shade.
    EXPECT_GT(potion[0], potion[2] + 60) << "the red potion";
    const uint8_t* ether = AtWidget(img, "Inventory/Frame/ItemIcon1");
    EXPECT_GT(ether[2], ether[0] + 60) << "the blue potion";
    const uint8_t* empty = AtWidget(img, "Inventory/Frame/ItemIcon10");
    EXPECT_GT(Difference(potion, empty), 80) << "an empty row shows no potion";
}

TEST_F(InventoryScreenshotTest, TheStatusAndSkillPanelsOfTheSetAreDrawnInTurn) {
    eng::RgbaImage before = Render();
    eng::InputPlayer(eng::InputSession().PressKey("c")).Run(world());
    Frames(1);
    eng::RgbaImage status = Render();
    Keep(status, "status_panel");
    // The status panel is still open when this key is pressed, so the picture also shows that the
    // skill panel takes its place and does not wait for it to be closed.
    eng::InputPlayer(eng::InputSession().PressKey("k")).Run(world());
    Frames(1);
    eng::RgbaImage skills = Render();
    Keep(skills, "skill_panel");
    const eng::Vec3 centre{kW / 2.0f, kH / 2.0f, 0};
    EXPECT_GT(Difference(At(before, centre), At(status, centre)), 40) << "the status panel covers the view";
    // Both pictures are read at the same point, 215 to the side of the centre, and must differ
    // there, which they would not if the status panel had stayed.
    EXPECT_GT(Difference(At(status, {kW / 2.0f + 215, kH / 2.0f + 30 - 40, 0}), At(skills, {kW / 2.0f + 215, kH / 2.0f + 30 - 40, 0})), 20)
        << "the tree replaced the status panel";
}

TEST_F(InventoryScreenshotTest, TheWorkbenchShowsItsRecipesAndARecipesIngredients) {
    // The bench is placed relative to where the hero stands and looks, 1.6 ahead, which keeps the
    // hero inside its volume so that the key opens it.
    eng::Vec3 at = hero->transform().position() + hero->transform().forward() * 1.6f;
    eng::GameObject* bench = world().Instantiate(world().templates().TryGet("items/CraftingStation"), at, hero->transform().rotation());
    ASSERT_NE(bench, nullptr);
    inv().AddItem(11, 3);
    inv().AddItem(7, 1);
    Frames(3);
    eng::InputPlayer(eng::InputSession().PressKey("e")).Run(world());
    Frames(1);
    eng::RgbaImage list = Render();
    Keep(list, "crafting_list");
    auto& station = *bench->GetComponent<game::CraftingC>();
    ASSERT_EQ(station.uiPage, 1);
    // Picks the first recipe without a click. The amounts are counted before the page is switched,
    // so that the detail page is drawn with the current ones.
    station.selection = 0;
    station.ShowItemQuantity();
    station.uiPage = 2;
    Frames(1);
    eng::RgbaImage detail = Render();
    Keep(detail, "crafting_recipe");
    EXPECT_GT(Difference(At(list, {kW / 2.0f, kH - 300.0f, 0}), At(detail, {kW / 2.0f, kH - 300.0f, 0})), 0)
        << "the detail page differs from the list";
}

// The stalls are shown one after the other at the same place, so each has to be closed and removed
// before the next is made.
TEST_F(InventoryScreenshotTest, TheTwoShopsShowTheirGoods) {
    for (const char* name : {"GeneralStore", "Armourer"}) {
        // The stall stands 2.6 ahead and is turned by 180 degrees to face the hero, who must still
        // be inside its volume.
        eng::Vec3 at = hero->transform().position() + hero->transform().forward() * 2.6f;
        eng::GameObject* stall = world().Instantiate(world().templates().TryGet(std::string("items/") + name), at,
                                                     hero->transform().rotation() * eng::Euler({0, 180, 0}));
        ASSERT_NE(stall, nullptr);
        Frames(3);
        auto& shop = *stall->GetComponent<game::ShopC>();
        ASSERT_TRUE(shop.enter) << name;
        eng::InputPlayer(eng::InputSession().PressKey("e")).Run(world());
        ASSERT_TRUE(shop.menu);
        // Leaves the shop's first page by setting its flags directly: the armourer goes to the
        // equipment page, the general store to the items.
        shop.shopMain = false;
        (std::string(name) == "Armourer" ? shop.shopEquip : shop.shopItem) = true;
        Frames(1);
        eng::RgbaImage img = Render();
        Keep(img, std::string("shop_") + name);
        EXPECT_NE(world().Get<eng::Interface>().drawList().Find(eng::DrawKind::Window, "Shop"), nullptr);
        // Closes the shop before it is destroyed, since an open one would leave the game paused.
        // The frames that follow let the stall disappear, so that the next key press reaches only
        // the new one.
        eng::InputPlayer(eng::InputSession().PressKey("e")).Run(world());
        world().Destroy(*stall);
        Frames(2);
    }
}

TEST_F(InventoryScreenshotTest, TwoCostumesWithTwoWeaponsLookDifferentOnTheHero) {
    eng::Camera* main = eng::Camera::main(world());
    ASSERT_NE(main, nullptr);
    // A piece has to be in the bag before it can be worn, and EquipItem needs the slot where it
    // landed, so the slot is looked up after adding. The second that follows gives the hero time
    // to settle before the picture.
    auto wear = [&](int weapon, int armour) {
        inv().AddEquipment(weapon);
        inv().EquipItem(weapon, inv().FindEquipmentSlot(weapon));
        inv().AddEquipment(armour);
        inv().EquipItem(armour, inv().FindEquipmentSlot(armour));
        Seconds(1);
    };
    wear(2, 12);  // spear, knight's plate
    // A point 1.05 above the hero's feet, on the body. It is worked out once and used for both
    // pictures, which works as long as neither the hero nor the camera moves in between.
    Vec3 back = main->WorldToScreenPoint(hero->transform().position() + Vec3(0, 1.05f, 0));
    eng::RgbaImage knight = Render();
    Keep(knight, "costume_knight_spear");
    wear(5, 13);  // fire staff, mage robe
    eng::RgbaImage mage = Render();
    Keep(mage, "costume_mage_staff");
    const uint8_t* plate = At(knight, back);
    const uint8_t* robe = At(mage, back);
    // Grey means that red and blue are nearly equal, so the two may differ by less than 40; the
    // violet robe is known by blue being well above green.
    EXPECT_LT(std::abs(int(plate[0]) - int(plate[2])), 40) << "grey steel";
    EXPECT_GT(robe[2], robe[1] + 30) << "violet cloth";
    EXPECT_GT(Difference(plate, robe), 60);
}

}  // namespace
