// The immediate-mode shop: buying and selling through its windows and boxes, the
// prices, the failures and the pause rule.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "game/items/shop.h"
#include "tests/game/items/inventory_fixture.h"

namespace {

using namespace inventory_test;
using ::testing::ElementsAre;

class ShopTest : public InventoryWorld {
protected:
    // The hero in the shop's volume, the shop open on its main page.
    game::ShopC& OpenShop(eng::GameObject& hero) {
        hero.AddComponent<eng::CharacterController>().center = {0, 1, 0};
        eng::GameObject& o = Spawn(R"({"name": "Shop", "components": [{"type": "ShopC", "fields": {
            "itemShopSlot": [1, 2, 0], "equipmentShopSlot": [2, 0]}}, {"type": "SphereCollider", "fields": {"isTrigger": true}}]})");
        auto& shop = *o.GetComponent<game::ShopC>();
        shop.database = database;
        Frames(2);
        EXPECT_TRUE(shop.enter);
        PressKey("e");
        EXPECT_TRUE(shop.menu && shop.shopMain);
        return shop;
    }
    eng::GameObject& Shopper(int cash) {
        auto& hero = Hero();
        Inv(hero).cash = cash;
        Inv(hero).itemSlot = {kEther, 0, 0};
        Inv(hero).itemQuantity = {3, 0, 0};
        Inv(hero).equipment = {kCharm, 0};
        return hero;
    }
    void ClickButton(std::string_view caption) { Click(drawn().FindButton(caption)); }
    // The 75 x 75 row button k of the shop window.
    void ClickRow(int k) {
        int seen = 0;
        for (const eng::DrawRecord* r : drawn().records())
            if (r->kind == eng::DrawKind::Button && r->window == 2 && r->rect.width == 75 && seen++ == k) return Click(r);
        ADD_FAILURE() << "no row " << k;
    }
    void TypeQuantity(const std::string& digits) {
        const eng::DrawRecord* field = drawn().Find(eng::DrawKind::TextField, std::to_string(shop->num));
        ASSERT_NE(field, nullptr);
        eng::InputSession s;
        s.Click(field->ScreenCenter(world().screen)).KeyDown("backspace").Frame().KeyUp("backspace").Frame();
        s.KeyDown("backspace").Frame().KeyUp("backspace").Frame().Text(digits).Frame();
        eng::InputPlayer(s).Run(world());
    }
    game::ShopC* shop = nullptr;
};

TEST_F(ShopTest, ThreePotionsAtTenNeedThirtyCash) {
    for (int cash : {25, 30}) {
        auto& hero = Shopper(cash);
        shop = &OpenShop(hero);
        ClickButton("Buy");
        ClickRow(0);  // the potion, price 10
        ASSERT_TRUE(shop->buywindow);
        TypeQuantity("3");
        EXPECT_EQ(shop->num, 3);
        ClickButton("Buy");
        if (cash == 25) {
            EXPECT_TRUE(shop->buyerror);
            EXPECT_EQ(shop->buyErrorLog, "Not Enough Cash");
            EXPECT_EQ(Inv(hero).cash, 25);
            EXPECT_THAT(Inv(hero).itemSlot, ElementsAre(kEther, 0, 0));
            ClickButton("OK");
            EXPECT_FALSE(shop->buyerror);
        } else {
            EXPECT_FALSE(shop->buyerror);
            EXPECT_EQ(Inv(hero).cash, 0);
            EXPECT_THAT(Inv(hero).itemSlot, ElementsAre(kEther, kPotion, 0));
            EXPECT_THAT(Inv(hero).itemQuantity, ElementsAre(3, 3, 0));
        }
        PressKey("e");
        world().Destroy(hero);
        world().Destroy(shop->gameObject());
        Frames(1);
    }
}

TEST_F(ShopTest, SellingFiveOfThreeSellsThreeAtHalfThePriceRoundedDown) {
    auto& hero = Shopper(0);
    Inv(hero).Database()->usableItem[kEther].price = 15;
    shop = &OpenShop(hero);
    ClickButton("Sell");
    ClickRow(0);
    ASSERT_TRUE(shop->sellwindow);
    EXPECT_NE(drawn().Find(eng::DrawKind::Box, "Price 7"), nullptr);
    TypeQuantity("5");
    ClickButton("Sell");
    EXPECT_EQ(Inv(hero).cash, 21) << "3 sold at 7";
    EXPECT_THAT(Inv(hero).itemSlot, ElementsAre(0, 0, 0));
}

TEST_F(ShopTest, AFullBagTakesAHeldItemButRefusesANewOneWithoutTakingMoney) {
    auto& hero = Shopper(100);
    Inv(hero).itemSlot = {kEther};
    Inv(hero).itemQuantity = {3};
    shop = &OpenShop(hero);
    ClickButton("Buy");
    ClickRow(1);  // ether: held, stacks
    ClickButton("Buy");
    EXPECT_THAT(Inv(hero).itemQuantity, ElementsAre(4));
    EXPECT_EQ(Inv(hero).cash, 90);
    ClickRow(0);  // potion: no room
    ClickButton("Buy");
    EXPECT_EQ(shop->buyErrorLog, "Inventory Full");
    EXPECT_EQ(Inv(hero).cash, 90);
}

TEST_F(ShopTest, EquipmentIsBoughtOnePieceAtATime) {
    auto& hero = Shopper(100);
    shop = &OpenShop(hero);
    ClickButton("Buy");
    ClickButton("Equip");
    ClickRow(0);  // the spear, price 10
    EXPECT_EQ(drawn().Find(eng::DrawKind::Label, "Quantity"), nullptr) << "no quantity for equipment";
    shop->num = 7;
    ClickButton("Buy");
    EXPECT_EQ(Inv(hero).cash, 90);
    EXPECT_THAT(Inv(hero).equipment, ElementsAre(kCharm, kSpear));
}

TEST_F(ShopTest, SellAgainRechecksTheSlotSoTheNextItemIsNotSold) {
    auto& hero = Shopper(0);
    Inv(hero).itemSlot = {kEther, kSeed, 0};
    Inv(hero).itemQuantity = {1, 4, 0};
    shop = &OpenShop(hero);
    ClickButton("Sell");
    ClickRow(0);
    ASSERT_TRUE(shop->sellwindow);
    Inv(hero).UseItem(0);  // the ether is gone; the seeds move up into slot 0
    ClickButton("Sell");
    EXPECT_THAT(Inv(hero).itemQuantity, ElementsAre(4, 0, 0)) << "the seeds are not sold";
    EXPECT_EQ(Inv(hero).cash, 0);
}

TEST_F(ShopTest, EClosesTheShopFromAnyWindowAndItOpensOnlyWhileTheGameRuns) {
    auto& hero = Shopper(100);
    shop = &OpenShop(hero);
    ClickButton("Buy");
    ClickRow(0);
    ASSERT_TRUE(shop->buywindow);
    PressKey("e");
    EXPECT_FALSE(shop->menu);
    EXPECT_EQ(world().time.timeScale, 1);
    world().time.timeScale = 0;  // a dialogue
    PressKey("e");
    EXPECT_FALSE(shop->menu);
    EXPECT_EQ(world().time.timeScale, 0);
}

}  // namespace
