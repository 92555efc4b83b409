// The inventory's immediate-mode window and the retained panel that mirrors the bags.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/ui/widgets.h"
#include "game/items/inventory_canvas.h"
#include "tests/game/items/inventory_fixture.h"

namespace {

using namespace inventory_test;
using ::testing::ElementsAre;

// Plays keys, clicks and drags against the immediate-mode inventory window and reads the result
// from the last draw list. It then checks a retained panel that shows the same bags. Opening the
// window stops the game through timeScale and closing it starts the game again, so that one value
// also tells whether another window is already open. Both views act on the hero's inventory
// component, and the tests compare its fields after each action.
class InventoryWindowTest : public InventoryWorld {
protected:
    eng::GameObject& WindowHero() {
        // Gives each test a filled bag and a worn sword. The frame lets the components start
        // before any key arrives.
        auto& hero = Hero(R"("useLegacyUi": true, "itemSlot": [1, 2, 4], "itemQuantity": [3, 1, 2],
                             "equipment": [2, 15, 0, 0], "weaponEquip": 1)");
        Frames(1);
        return hero;
    }
    // The 75 x 75 row buttons of window 1 drawn in the last pass.
    std::vector<const eng::DrawRecord*> RowButtons() {
        std::vector<const eng::DrawRecord*> rows;
        // Window and width together pick out the rows: other buttons of the same window, such as
        // the worn weapon's with 70, have a different width.
        for (const eng::DrawRecord* r : drawn().records())
            if (r->kind == eng::DrawKind::Button && r->window == 1 && r->rect.width == 75) rows.push_back(r);
        return rows;
    }
    void Drag(eng::Vec2 from, eng::Vec2 by) {
        // Window rectangles count y from the top and the pointer counts it from the bottom, so
        // each y is subtracted from the screen height.
        const float h = float(world().screen.height);
        eng::InputSession s;
        s.MouseMove({from.x, h - from.y}).MouseDown().Frame();
        // The way is split into four steps with a frame each, so the window sees a moving pointer
        // while the button is held. For by.x = -400 the offsets are -100, -200, -300 and -400.
        for (int k = 1; k <= 4; ++k) s.MouseMove({from.x + by.x * float(k) / 4, h - from.y - by.y * float(k) / 4}).Frame();
        s.MouseUp().Frame();
        eng::InputPlayer(s).Run(world());
    }
};

TEST_F(InventoryWindowTest, TheKeyOpensTheWindowPausedAndClosesItRunning) {
    auto& inv = Inv(WindowHero());
    PressKey("i");
    EXPECT_TRUE(inv.menu);
    EXPECT_EQ(world().time.timeScale, 0);
    PressKey("return");
    EXPECT_FALSE(inv.menu);
    EXPECT_EQ(world().time.timeScale, 1);
}

TEST_F(InventoryWindowTest, AGamePausedByAnotherWindowKeepsItClosed) {
    auto& inv = Inv(WindowHero());
    world().time.timeScale = 0;
    // The time scale is already 0, which the inventory takes as a sign that another window owns
    // the pause. It must neither open nor set the scale back to 1.
    PressKey("i");
    EXPECT_FALSE(inv.menu);
    EXPECT_EQ(world().time.timeScale, 0);
}

TEST_F(InventoryWindowTest, TheItemPageDrawsOnlyTheRowsOfAShortBagAndClickingARowUsesIt) {
    auto& hero = WindowHero();
    auto& inv = Inv(hero);
    // Both vectors are cut to the same length, shorter than a full page, so drawing by page size
    // alone would run past the end.
    inv.itemSlot.resize(3);
    inv.itemQuantity.resize(3);
    PressKey("i");
    ASSERT_NE(drawn().FindByTexture(eng::DrawKind::Button, "ui/button_round"), nullptr);
    EXPECT_EQ(RowButtons().size(), 3u) << "no rows past the end of the bag";
    EXPECT_NE(drawn().Find(eng::DrawKind::Label, "$ 500"), nullptr);
    EXPECT_NE(drawn().Find(eng::DrawKind::Label, "3"), nullptr) << "the quantity";
    Click(RowButtons()[0]);
    EXPECT_EQ(Status(hero).health, 150);
    EXPECT_THAT(inv.itemQuantity, ElementsAre(2, 1, 2));
    Click(RowButtons()[2]);
    EXPECT_THAT(inv.itemQuantity, ElementsAre(2, 1, 2)) << "the unusable jelly";
    Click(drawn().FindButton("2"));
    // Page 2 starts at index 5, beyond a bag of three, so it has no rows to draw.
    EXPECT_EQ(inv.page, 5);
    EXPECT_TRUE(RowButtons().empty());
}

TEST_F(InventoryWindowTest, TheEquipmentTabEquipsARowAndTakesOffOnlyWhatItMay) {
    auto& hero = WindowHero();
    auto& inv = Inv(hero);
    PressKey("i");
    Click(drawn().FindButton("Equip"));
    ASSERT_TRUE(inv.equipMenu);
    EXPECT_NE(drawn().Find(eng::DrawKind::Window, "Equipment"), nullptr);
    // Row 1 is bag slot 1. Its armour leaves the bag, and the spear in slot 0 keeps its place.
    Click(RowButtons()[1]);  // armour 15
    EXPECT_EQ(inv.armorEquip, 15);
    EXPECT_THAT(inv.equipment, ElementsAre(2, 0, 0, 0));
    EXPECT_EQ(ShownBodies(inv), "c5");
    const eng::DrawRecord* weapon = nullptr;
    for (const eng::DrawRecord* r : drawn().records())
        if (r->kind == eng::DrawKind::Button && r->window == 1 && r->rect.width == 70 && r->caption.empty()) {
            weapon = r;
            break;
        }
    Click(weapon);
    EXPECT_EQ(inv.weaponEquip, kSword) << "allowWeaponUnequip is off";
    // The flag is read at each click, so the same button works as soon as it is set.
    inv.allowWeaponUnequip = true;
    Click(weapon);
    EXPECT_EQ(inv.weaponEquip, 0);
}

TEST_F(InventoryWindowTest, AWindowDraggedToMinusEightyComesBackWhenOpenedAgain) {
    auto& inv = Inv(WindowHero());
    PressKey("i");
    const eng::Rect first = inv.windowRect;
    // The window is held 15 below its top edge. Moving by -(x + 80) from x ends at -80 wherever it
    // started, and the y stays the same.
    Drag({first.x + 300, first.y + 15}, {-(first.x + 80), 0});
    EXPECT_NEAR(inv.windowRect.x, -80, 1);
    // The first press closes the window and the second opens it again; only opening puts it back
    // at its first position.
    PressKey("i");
    PressKey("i");
    EXPECT_EQ(inv.windowRect.x, first.x);
    EXPECT_EQ(inv.windowRect.y, first.y);
}

// ---- the retained panel ---------------------------------------------------------------------

TEST_F(InventoryWindowTest, ThePanelMirrorsTheBagsAndForwardsItsClicks) {
    auto& hero = WindowHero();
    // The lists differ in length on purpose: two item rows share one description, and one
    // equipment icon stands beside two names. The panel has to cope with the shorter list.
    eng::GameObject& panel = Spawn(R"({"name": "Panel", "components": [{"type": "InventoryUiCanvasC", "fields": {
        "moneyText": "obj:Panel/Money", "itemIcons": ["obj:Panel/Icon0", "obj:Panel/Icon1"],
        "itemNameText": ["obj:Panel/Name0", "obj:Panel/Name1"], "descriptionText": ["obj:Panel/Desc0"],
        "equipmentIcons": ["obj:Panel/Gear0"], "equipmentNameText": ["obj:Panel/GearName0", "obj:Panel/GearName1"],
        "weaponIcons": "obj:Panel/Weapon"}}],
      "children": [{"name": "Money", "components": [{"type": "Text"}]}, {"name": "Icon0", "components": [{"type": "Image"}]},
        {"name": "Icon1", "components": [{"type": "Image"}]}, {"name": "Name0", "components": [{"type": "Text"}]},
        {"name": "Name1", "components": [{"type": "Text"}]}, {"name": "Desc0", "components": [{"type": "Text"}]},
        {"name": "Gear0", "components": [{"type": "Image"}]}, {"name": "GearName0", "components": [{"type": "Text"}]},
        {"name": "GearName1", "components": [{"type": "Text"}]}, {"name": "Weapon", "components": [{"type": "Image"}]}]})");
    auto& canvas = *panel.GetComponent<game::InventoryUiCanvasC>();
    // Set before the first frame, because the panel reads the bags through its player when it
    // updates.
    canvas.player = &hero;
    auto& inv = Inv(hero);
    inv.itemSlot = {kPotion, 0};
    inv.itemQuantity = {3, 0};
    Frames(1);
    auto text = [&](const char* name) { return world().Find(name)->GetComponent<eng::Text>()->text; };
    EXPECT_EQ(text("Name0"), "Potion  : 3");
    EXPECT_EQ(text("Name1"), "  : ") << "an empty row shows no 0";
    EXPECT_EQ(text("Desc0"), "Heals");
    EXPECT_EQ(text("Money"), "500");
    EXPECT_EQ(text("GearName0"), "Spear");
    EXPECT_EQ(text("GearName1"), "") << "rows are those of the icon list";
    ASSERT_TRUE(world().Find("Weapon")->GetComponent<eng::Image>()->sprite);

    canvas.EquipItem(0);
    EXPECT_EQ(inv.weaponEquip, kSpear);
    // Here 0 chooses the worn weapon and is not an item id, unlike in the inventory's own UnEquip.
    canvas.UnEquip(0);
    EXPECT_EQ(inv.weaponEquip, 0) << "the panel consults no allow flag";
    canvas.UseItem(0);
    EXPECT_EQ(inv.itemQuantity[0], 2);
    // Index 40 is past the bag of four, and the call only has to return.
    canvas.EquipItem(40);
    // The panel was shown without pausing, so the pause is set by hand to prove that CloseMenu
    // lifts it.
    world().time.timeScale = 0;
    canvas.CloseMenu();
    EXPECT_EQ(world().time.timeScale, 1);
    EXPECT_FALSE(panel.activeSelf());
}

}  // namespace
