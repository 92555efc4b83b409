// The city's market played through the keys and the pointer: the hero walks to the general
// store, sells what the monsters dropped, buys a potion and healing herbs, buys a spear at
// the armourer, crafts red potions at the workbench from the bought herbs and a dropped
// slime jelly, and wears the spear from the inventory panel. Cash and bag are checked
// after every step.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/ui/interface.h"
#include "engine/ui/widgets.h"
#include "game/core/hero.h"
#include "game/items/crafting.h"
#include "game/items/inventory.h"
#include "game/items/item_data.h"
#include "game/items/shop.h"
#include "game/world/interface_set.h"
#include "tests/scenarios/campaign_player.h"
#include "tests/support/fixture.h"

namespace {

using eng::Vec3;

class CityMarketScenario : public scenario::SceneTest {
protected:
    void SetUp() override {
        Open("City");
        player = std::make_unique<campaign::Player>(world());
    }
    game::InventoryC& inv() { return *hero->GetComponent<game::InventoryC>(); }
    const game::ItemDataC& items() { return *inv().database->GetComponent<game::ItemDataC>(); }
    template <class C>
    C& At(const char* name) {
        eng::GameObject* o = world().Find(name);
        EXPECT_NE(o, nullptr) << name;
        return *o->GetComponent<C>();
    }
    void ClickButton(const std::string& caption) {
        ASSERT_TRUE(player->Click(world().Get<eng::Interface>().drawList().FindButton(caption))) << caption;
    }
    bool Shown(eng::GameObject& root, const std::string& path) {
        eng::Transform* t = root.transform().Find(path);
        return t && t->gameObject().activeInHierarchy();
    }
    const std::string& TextOf(eng::GameObject& root, const std::string& path) {
        return root.transform().Find(path)->gameObject().GetComponent<eng::Text>()->text;
    }
    std::unique_ptr<campaign::Player> player;
};

TEST_F(CityMarketScenario, DropsAreSoldPotionsHerbsAndASpearBoughtPotionsCraftedAndTheSpearWorn) {
    // What the monsters of the camp dropped, carried into the city.
    ASSERT_FALSE(inv().AddItem(7, 4));  // slime jelly, 5 each
    ASSERT_FALSE(inv().AddItem(8, 2));  // ogre tusk, 20 each
    int cash = inv().cash;
    ASSERT_EQ(cash, 500);
    ASSERT_EQ(player->Held(1), 3);

    // The general store: two tusks sold at 10 each, one jelly at 2.
    auto& store = At<game::ShopC>("General Store");
    ASSERT_TRUE(player->WalkTo({32.5f, 0, -4.5f}, 0.4f, 1500)) << "reached the general store";
    Frames(2);
    ASSERT_TRUE(store.enter);
    player->Tap("e");
    ASSERT_TRUE(store.menu);
    EXPECT_EQ(world().time.timeScale, 0);
    ClickButton("Sell");
    ASSERT_TRUE(store.itemInven);
    ASSERT_TRUE(player->ClickRow(items().UsableAt(8).icon.get()));
    ASSERT_TRUE(store.sellwindow);
    player->TypeQuantity("2");
    ClickButton("Sell");
    EXPECT_EQ(inv().cash, cash += 20);
    EXPECT_EQ(player->Held(8), 0) << "the tusks are gone and the bag packed";
    ASSERT_TRUE(player->ClickRow(items().UsableAt(7).icon.get()));
    ClickButton("Sell");
    EXPECT_EQ(inv().cash, cash += 2);
    EXPECT_EQ(player->Held(7), 3);

    // Back to the main page, then a red potion and two healing herbs bought.
    player->Tap("e");
    EXPECT_FALSE(store.menu);
    EXPECT_EQ(world().time.timeScale, 1);
    player->Tap("e");
    ClickButton("Buy");
    ASSERT_TRUE(store.shopItem);
    ASSERT_TRUE(player->ClickRow(items().UsableAt(1).icon.get()));
    ClickButton("Buy");
    EXPECT_EQ(inv().cash, cash -= 30);
    EXPECT_EQ(player->Held(1), 4);
    ASSERT_TRUE(player->ClickRow(items().UsableAt(11).icon.get()));
    player->TypeQuantity("2");
    ClickButton("Buy");
    EXPECT_EQ(inv().cash, cash -= 16);
    EXPECT_EQ(player->Held(11), 2);
    player->Tap("e");
    EXPECT_FALSE(store.menu);

    // The armourer across the street: a hunter's spear, one piece.
    auto& armourer = At<game::ShopC>("Armourer");
    ASSERT_TRUE(player->WalkTo({32.5f, 0, 4.5f}, 0.4f, 600)) << "reached the armourer";
    Frames(2);
    ASSERT_TRUE(armourer.enter);
    player->Tap("e");
    ClickButton("Buy");
    ClickButton("Equip");
    ASSERT_TRUE(armourer.shopEquip);
    ASSERT_TRUE(player->ClickRow(items().EquipAt(2).icon.get()));
    ClickButton("Buy");
    EXPECT_EQ(inv().cash, cash -= 250);
    EXPECT_EQ(inv().FindEquipmentSlot(2), 0) << "the spear is in the bag";
    player->Tap("e");
    EXPECT_FALSE(armourer.menu);

    // The workbench: two healing herbs and a slime jelly make two red potions.
    auto& bench = At<game::CraftingC>("Workbench");
    ASSERT_TRUE(player->WalkTo({48, 0, -4.1f}, 0.4f, 900)) << "reached the workbench";
    Frames(2);
    ASSERT_TRUE(bench.enter);
    player->Tap("e");
    ASSERT_EQ(bench.uiPage, 1);
    ClickButton("Red Potion x2");
    ASSERT_EQ(bench.uiPage, 2);
    ClickButton("Craft");
    EXPECT_EQ(bench.showError, "You Got Red Potion x2");
    EXPECT_EQ(player->Held(1), 6);
    EXPECT_EQ(player->Held(11), 0);
    EXPECT_EQ(player->Held(7), 2);
    EXPECT_EQ(inv().cash, cash) << "crafting costs nothing";
    player->Tap("e");
    EXPECT_EQ(bench.uiPage, 0);

    // The spear worn from the inventory panel; the sword goes back into the bag.
    auto* set = hero->GetComponent<game::UiMasterC>();
    player->Tap("i");
    ASSERT_TRUE(set->inv->activeSelf());
    ASSERT_TRUE(player->ClickWidget(*set->ev, "Inventory/Frame/EquipIcon0"));
    EXPECT_EQ(inv().weaponEquip, 2);
    EXPECT_EQ(inv().equipment[0], 1);
    player->Tap("i");
    EXPECT_EQ(world().time.timeScale, 1);
    EXPECT_EQ(inv().cash, cash);
    EXPECT_EQ(cash, 500 + 20 + 2 - 30 - 16 - 250);
}

// The herbalist's cart and the alchemy table, whose windows are the retained panels: "e"
// at the prompt opens them, and everything after is clicks and arrow keys.
TEST_F(CityMarketScenario, ThePanelShopAndThePanelTableTradeAndCraftThroughTheirWidgets) {
    ASSERT_FALSE(inv().AddItem(7, 4));  // slime jelly, dropped in the camp
    int cash = inv().cash;
    eng::GameObject& cart = *world().Find("Herbalist");
    ASSERT_TRUE(player->WalkTo({48, 0, 4.3f}, 0.4f, 1800)) << "reached the herbalist";
    Frames(2);
    player->Tap("e");
    ASSERT_TRUE(Shown(cart, "Panel/Menu"));
    EXPECT_EQ(world().time.timeScale, 0);

    // Three healing herbs: Right Arrow twice from 1, at 8 each.
    ASSERT_TRUE(player->ClickWidget(cart, "Panel/Menu/Buy"));
    ASSERT_TRUE(Shown(cart, "Panel/Goods"));
    EXPECT_EQ(TextOf(cart, "Panel/Goods/Name0"), "Healing Herb");
    ASSERT_TRUE(player->ClickWidget(cart, "Panel/Goods/Icon0"));
    ASSERT_TRUE(Shown(cart, "Panel/BuyConfirm"));
    player->Tap("right");
    player->Tap("right");
    EXPECT_EQ(TextOf(cart, "Panel/BuyConfirm/PriceText"), "24");
    ASSERT_TRUE(player->ClickWidget(cart, "Panel/BuyConfirm/Buy"));
    EXPECT_EQ(inv().cash, cash -= 24);
    EXPECT_EQ(player->Held(11), 3);
    EXPECT_EQ(TextOf(cart, "Panel/Goods/Cash"), "$ : " + std::to_string(cash));

    // The second page: a traveller's tunic, one piece with no quantity field.
    ASSERT_TRUE(player->ClickWidget(cart, "Panel/Goods/Next"));
    EXPECT_EQ(TextOf(cart, "Panel/Goods/Page"), "2");
    EXPECT_EQ(TextOf(cart, "Panel/Goods/Name2"), "Traveller's Tunic");
    ASSERT_TRUE(player->ClickWidget(cart, "Panel/Goods/Icon2"));
    EXPECT_FALSE(Shown(cart, "Panel/BuyConfirm/Field"));
    ASSERT_TRUE(player->ClickWidget(cart, "Panel/BuyConfirm/Buy"));
    EXPECT_EQ(inv().cash, cash -= 120);
    EXPECT_EQ(inv().FindEquipmentSlot(11), 0);

    // Two of the four jellies sold: (2 x 5) / 2.
    ASSERT_TRUE(player->ClickWidget(cart, "Panel/Goods/Back"));
    ASSERT_TRUE(player->ClickWidget(cart, "Panel/Menu/SellItems"));
    EXPECT_EQ(TextOf(cart, "Panel/Goods/Name2"), "Slime Jelly x 4");
    ASSERT_TRUE(player->ClickWidget(cart, "Panel/Goods/Icon2"));
    ASSERT_TRUE(Shown(cart, "Panel/SellConfirm"));
    player->Tap("right");
    EXPECT_EQ(TextOf(cart, "Panel/SellConfirm/PriceText"), "5");
    ASSERT_TRUE(player->ClickWidget(cart, "Panel/SellConfirm/Sell"));
    EXPECT_EQ(inv().cash, cash += 5);
    EXPECT_EQ(player->Held(7), 2);
    ASSERT_TRUE(player->ClickWidget(cart, "Panel/Goods/Close"));
    EXPECT_FALSE(Shown(cart, "Panel/Goods"));
    EXPECT_EQ(world().time.timeScale, 1);

    // The alchemy table: red potions from two bought herbs and a dropped jelly; a second
    // try lacks herbs and says so.
    eng::GameObject& table = *world().Find("Alchemy Table");
    ASSERT_TRUE(player->WalkTo({52, 0, -4.0f}, 0.4f, 900)) << "reached the alchemy table";
    Frames(2);
    player->Tap("e");
    ASSERT_TRUE(Shown(table, "Panel/Recipes"));
    EXPECT_EQ(TextOf(table, "Panel/Recipes/Recipe0/Name"), "Red Potion");
    ASSERT_TRUE(player->ClickWidget(table, "Panel/Recipes/Recipe0"));
    ASSERT_TRUE(Shown(table, "Panel/Ingredients"));
    EXPECT_EQ(TextOf(table, "Panel/Ingredients/Line0"), "Healing Herb x 2 (3)");
    ASSERT_TRUE(player->ClickWidget(table, "Panel/Ingredients/Craft"));
    EXPECT_EQ(TextOf(table, "Panel/Ingredients/Status"), "You Got Red Potion x2");
    EXPECT_EQ(player->Held(1), 5);
    EXPECT_EQ(player->Held(11), 1);
    EXPECT_EQ(player->Held(7), 1);
    const eng::Text& herbs = *table.transform().Find("Panel/Ingredients/Line0")->gameObject().GetComponent<eng::Text>();
    EXPECT_EQ(herbs.color, (eng::Color{1, 0, 0, 1})) << "one herb left: the line turns red";
    ASSERT_TRUE(player->ClickWidget(table, "Panel/Ingredients/Craft"));
    EXPECT_EQ(TextOf(table, "Panel/Ingredients/Status"), "Not enought items");
    EXPECT_EQ(player->Held(1), 5);
    ASSERT_TRUE(player->ClickWidget(table, "Panel/Ingredients/Back"));
    ASSERT_TRUE(player->ClickWidget(table, "Panel/Recipes/Close"));
    EXPECT_FALSE(Shown(table, "Panel/Recipes"));
    EXPECT_EQ(world().time.timeScale, 1);
    EXPECT_EQ(inv().cash, cash);
}

}  // namespace
