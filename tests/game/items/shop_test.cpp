// The immediate-mode shop: buying and selling through its windows and boxes, the
// prices, the failures and the pause rule.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/input/input.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/ui/widgets.h"
#include "game/items/shop.h"
#include "tests/game/items/inventory_fixture.h"

namespace {

using namespace inventory_test;
using ::testing::ElementsAre;

// Tests two shops that trade from the same kind of bag: one drawn as immediate-mode windows, the
// other a panel of scene objects. The first is opened by standing in its volume and pressing E,
// then driven by clicks on buttons found in the draw list. The second is driven mostly through its
// public methods, and its results are read back from Text components. Both groups check that a
// refused trade leaves cash and bag as they were, that a sale looks at the slot again before it
// takes anything, and that the time scale is handled correctly around opening and closing.
class ShopTest : public InventoryWorld {
protected:
    // The hero in the shop's volume, the shop open on its main page.
    game::ShopC& OpenShop(eng::GameObject& hero) {
        // The controller gives the hero a body that the shop's trigger sphere can notice. The test
        // relies on this to have enter set two frames later.
        hero.AddComponent<eng::CharacterController>().center = {0, 1, 0};
        // The goods are potion, ether and an empty entry, with the spear as the one piece of
        // equipment. Row numbers passed to ClickRow follow this order.
        eng::GameObject& o = Spawn(R"({"name": "Shop", "components": [{"type": "ShopC", "fields": {
            "itemShopSlot": [1, 2, 0], "equipmentShopSlot": [2, 0]}}, {"type": "SphereCollider", "fields": {"isTrigger": true}}]})");
        auto& shop = *o.GetComponent<game::ShopC>();
        // The database is an object of the fixture, so it is handed over in code, before the first
        // frame runs the shop.
        shop.database = database;
        Frames(2);
        EXPECT_TRUE(shop.enter);
        PressKey("e");
        EXPECT_TRUE(shop.menu && shop.shopMain);
        return shop;
    }
    // The ethers fill slot 0, so a newly bought kind of item is expected in slot 1, and the charm
    // likewise leaves one equipment slot free.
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
        // Counts only the buttons that pass the earlier conditions, since the increment stands
        // last in the chain. For k = 1 the first match compares 0 and is passed over, the second
        // compares 1 and is clicked.
        int seen = 0;
        for (const eng::DrawRecord* r : drawn().records())
            if (r->kind == eng::DrawKind::Button && r->window == 2 && r->rect.width == 75 && seen++ == k) return Click(r);
        ADD_FAILURE() << "no row " << k;
    }
    void TypeQuantity(const std::string& digits) {
        // The field is recognised by the text it shows, which is the present quantity. The test
        // must therefore have set shop, and the quantity window must be drawn.
        const eng::DrawRecord* field = drawn().Find(eng::DrawKind::TextField, std::to_string(shop->num));
        ASSERT_NE(field, nullptr);
        eng::InputSession s;
        // Two separate presses of backspace clear up to two digits before the new ones are typed.
        // Down and up fall in different frames so that each press counts by itself.
        s.Click(field->ScreenCenter(world().screen)).KeyDown("backspace").Frame().KeyUp("backspace").Frame();
        s.KeyDown("backspace").Frame().KeyUp("backspace").Frame().Text(digits).Frame();
        eng::InputPlayer(s).Run(world());
    }
    // Not owned: it points into the spawned shop object and is set by each test that uses the
    // windows.
    game::ShopC* shop = nullptr;
};

TEST_F(ShopTest, ThreePotionsAtTenNeedThirtyCash) {
    // Three potions at 10 cost 30. With 25 the purchase is refused, and with exactly 30 it goes
    // through and leaves 0, so the limit itself is enough.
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
        // Closing the shop gives the time scale back. Without it the second round would start in a
        // paused game, where a shop does not open.
        PressKey("e");
        world().Destroy(hero);
        world().Destroy(shop->gameObject());
        Frames(1);
    }
}

// A purchase rings on the hero and a refusal buzzes there, each sound only for its outcome.
TEST_F(ShopTest, APurchaseRingsOnTheHeroAndARefusalBuzzes) {
    struct Case {
        int cash;
        const char* sounds;
        bool heard;
    };
    // Each row gives the stall only one of the two sounds. At a price of 10, cash 100 buys and
    // cash 0 is refused, so the rows expecting silence show that a sound is not played for the
    // other outcome.
    const Case cases[] = {
        {100, R"("done": "audio:sfx/buy")", true},
        {0, R"("done": "audio:sfx/buy")", false},
        {0, R"("refused": "audio:sfx/error")", true},
        {100, R"("refused": "audio:sfx/error")", false},
    };
    for (const Case& c : cases) {
        // With playOnAwake off the source is silent at the start, so isPlaying can only come from
        // the trade.
        eng::GameObject& hero = Hero("", R"(, {"type": "AudioSource", "fields": {"playOnAwake": false}})");
        Inv(hero).cash = c.cash;
        auto& stall = *Spawn(std::string(R"({"name": "Stall", "components": [{"type": "ShopC", "fields": {"sounds": {)") +
                             c.sounds + "}}}]}")
                           .GetComponent<game::ShopC>();
        // Nobody has walked in or chosen a page here, so the buyer and the item page are set by
        // hand before ShopBuy is called directly.
        stall.player = &hero;
        stall.shopItem = true;
        stall.ShopBuy(kPotion, 0, 10, 1);
        EXPECT_EQ(hero.GetComponent<eng::AudioSource>()->isPlaying(), c.heard) << c.cash << " cash, " << c.sounds;
    }
}

TEST_F(ShopTest, SellingFiveOfThreeSellsThreeAtHalfThePriceRoundedDown) {
    auto& hero = Shopper(0);
    // An odd price makes the rounding visible. Each piece sells for 15 / 2 = 7, so the three held
    // bring 21; halving the total of 45 would have given 22.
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
    // One slot holding ethers is a full bag, but another ether only raises its count from 3 to 4
    // for 10 cash. A potion would need a slot of its own.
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
    // No quantity field is drawn for equipment, so a leftover quantity is put in directly. Cash
    // goes from 100 to 90, not to 30, which shows that it is ignored.
    shop->num = 7;
    ClickButton("Buy");
    EXPECT_EQ(Inv(hero).cash, 90);
    EXPECT_THAT(Inv(hero).equipment, ElementsAre(kCharm, kSpear));
}

TEST_F(ShopTest, SellAgainRechecksTheSlotSoTheNextItemIsNotSold) {
    auto& hero = Shopper(0);
    // A single ether is enough: using it empties slot 0 and makes the seeds move up while the sell
    // window is still open for the ether.
    Inv(hero).itemSlot = {kEther, kSeed, 0};
    Inv(hero).itemQuantity = {1, 4, 0};
    shop = &OpenShop(hero);
    ClickButton("Sell");
    ClickRow(0);
    ASSERT_TRUE(shop->sellwindow);
    Inv(hero).UseItem(0);  // the ether is gone; the seeds move up into slot 0
    // The sale has to compare the slot with the item the window was opened for. Going by the slot
    // number alone would sell one of the seeds.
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
    // The key is pressed in the quantity window, below the buying page, and still closes the whole
    // shop in one step.
    PressKey("e");
    EXPECT_FALSE(shop->menu);
    EXPECT_EQ(world().time.timeScale, 1);
    world().time.timeScale = 0;  // a dialogue
    PressKey("e");
    EXPECT_FALSE(shop->menu);
    // A pause that something else began must survive the key press, so the scale is still 0.
    EXPECT_EQ(world().time.timeScale, 0);
}

}  // namespace

// ---- the panel shop -------------------------------------------------------------------------

namespace {

// Drives the panel shop without a trigger volume: the tests call the methods that its buttons
// would call.
class ShopCanvasTest : public InventoryWorld {
protected:
    game::ShopCanvasC& Panel(eng::GameObject& hero) {
        // Two display rows for three goods make pages of two, so the spear at index 2 falls on the
        // second page. The error panel and its text are the same object, and the confirmations
        // start inactive.
        eng::GameObject& o = Spawn(R"({"name": "Panel", "components": [{"type": "ShopCanvasC", "fields": {
            "shopSlot": [{"itemId": 1}, {"itemId": 0}, {"itemId": 2, "itemType": "Equipment"}],
            "shupUi": [{"itemNameText": "obj:Panel/N0", "priceText": "obj:Panel/P0"}, {"itemNameText": "obj:Panel/N1", "priceText": "obj:Panel/P1"}],
            "buyErrorPanel": "obj:Panel/Error", "buyErrorText": "obj:Panel/Error", "cashText": "obj:Panel/Cash",
            "buyConfirmation": {"basePanel": "obj:Panel/Buy", "priceText": "obj:Panel/Buy/Price", "inputField": "obj:Panel/Buy/Field"},
            "sellConfirmation": {"basePanel": "obj:Panel/Sell", "priceText": "obj:Panel/Sell/Price", "inputField": "obj:Panel/Sell/Field"}}}],
          "children": [{"name": "N0", "components": [{"type": "Text"}]}, {"name": "P0", "components": [{"type": "Text"}]},
            {"name": "N1", "components": [{"type": "Text"}]}, {"name": "P1", "components": [{"type": "Text"}]},
            {"name": "Error", "active": false, "components": [{"type": "Text"}]}, {"name": "Cash", "components": [{"type": "Text"}]},
            {"name": "Buy", "active": false, "children": [{"name": "Price", "components": [{"type": "Text"}]},
                                                         {"name": "Field", "components": [{"type": "InputField"}]}]},
            {"name": "Sell", "active": false, "children": [{"name": "Price", "components": [{"type": "Text"}]},
                                                          {"name": "Field", "components": [{"type": "InputField"}]}]}]})");
        auto& p = *o.GetComponent<game::ShopCanvasC>();
        // The panel takes the database's ItemDataC component, where the window shop takes the
        // object. Player is set by hand because no contact sets it here.
        p.database = database->GetComponent<game::ItemDataC>();
        p.player = &hero;
        Frames(1);
        return p;
    }
    // Goes through the panel's transform, which also reaches inactive children such as Error
    // before it is shown.
    std::string Text(const char* path) {
        return world().Find("Panel")->transform().Find(path)->gameObject().GetComponent<eng::Text>()->text;
    }
    eng::GameObject& Shopper() {
        auto& hero = Hero();
        Inv(hero).cash = 100;
        // The seeds lie in slot 5, beyond the three goods entries, so that a sale there tells a
        // check of the bag from a check of the goods.
        Inv(hero).itemSlot = {kEther, 0, 0, 0, 0, kSeed};
        Inv(hero).itemQuantity = {3, 0, 0, 0, 0, 2};
        Inv(hero).equipment = {kCharm, 0};
        return hero;
    }
};

TEST_F(ShopCanvasTest, RightArrowAtNinetyNineGivesOneAndTheTotalFollowsTheQuantity) {
    auto& hero = Shopper();
    auto& p = Panel(hero);
    p.OpenShop();
    p.SwitchMode(0);
    EXPECT_EQ(Text("N0"), "Potion");
    EXPECT_EQ(Text("N1"), "") << "an empty goods entry";
    p.ButtonClick(1);
    // Buy exists from the start but is inactive, and world().Find passes over inactive objects. A
    // null result therefore means that the confirmation was not opened.
    EXPECT_FALSE(world().Find("Buy")) << "an empty entry opens nothing";
    p.ButtonClick(0);
    // The quantity runs in a ring from 1 to 99: 1 less 1 comes round to 99, priced at 99 x 10 =
    // 990, and the right arrow then steps from 99 back to 1.
    p.QuantitySubtract(1);
    EXPECT_EQ(p.pickupQuan, 99) << "below 1 wraps to 99";
    EXPECT_EQ(Text("Buy/Price"), "990");
    PressKey("right");
    EXPECT_EQ(p.pickupQuan, 1);
    p.QuantityInput("0");
    EXPECT_EQ(p.pickupQuan, 1) << "a typed 0 becomes 1";
    p.QuantityPlus(10);
    p.ShopBuy();
    EXPECT_EQ(Inv(hero).cash, 100) << "11 potions cost 110: not enough";
    EXPECT_EQ(Text("Error"), "Not Enough Cash");
    // The refused purchase keeps the chosen item, so a smaller quantity can be tried at once: 5 x
    // 10 = 50 out of 100 leaves 50.
    p.QuantityInput("5");
    p.ShopBuy();
    EXPECT_EQ(Inv(hero).cash, 50);
    EXPECT_EQ(Text("Cash"), "$ : 50");
}

TEST_F(ShopCanvasTest, EquipmentStaysOnePiece) {
    auto& hero = Shopper();
    auto& p = Panel(hero);
    p.SwitchMode(0);
    p.NextPage();
    // Button 0 counts from the start of the page, so on the second page it means goods index 2 +
    // 0.
    p.ButtonClick(0);  // the spear on the second page
    p.QuantityPlus(10);
    EXPECT_EQ(p.pickupQuan, 1);
    p.ShopBuy();
    EXPECT_EQ(Inv(hero).cash, 90);
    EXPECT_THAT(Inv(hero).equipment, ElementsAre(kCharm, kSpear));
}

TEST_F(ShopCanvasTest, SellingChecksTheBagNotTheGoodsAndPaysHalfOfTheTotal) {
    auto& hero = Shopper();
    Inv(hero).Database()->usableItem[kSeed].price = 15;
    auto& p = Panel(hero);
    p.SwitchMode(1);
    // The page is set directly. With two rows to a page, page 2 starts at entry 4, and button 1
    // then gives slot 4 + 1 = 5.
    p.page = 2;
    p.cPage = 4;
    p.ButtonClick(1);  // bag slot 5: past the three goods entries
    EXPECT_EQ(p.pickupSlot, 5);
    ASSERT_TRUE(world().Find("Sell")) << "the bag decides, not the goods list";
    p.QuantityPlus(1);
    EXPECT_EQ(p.pickupQuan, 2);
    // Stepping past the held amount goes round to 1, while a typed number is cut down to the
    // amount held.
    p.QuantityPlus(1);
    EXPECT_EQ(p.pickupQuan, 1) << "past the held two";
    p.QuantityInput("9");
    EXPECT_EQ(p.pickupQuan, 2) << "typed: clamped to what is held";
    EXPECT_EQ(Text("Sell/Price"), "15");
    // Here the total is halved, not the single price: 3 x 15 = 45 gives 22, where the window
    // shop's rule of 7 each would give 21. Cash ends at 122.
    Inv(hero).itemQuantity[5] = 3;
    p.QuantityInput("3");
    EXPECT_EQ(Text("Sell/Price"), "22") << "3 at 15, halved";
    p.ShopSell();
    EXPECT_EQ(Inv(hero).cash, 122);
    EXPECT_EQ(Inv(hero).itemSlot[5], 0);
}

TEST_F(ShopCanvasTest, SellingAgainAfterTheSlotChangedSellsNothing) {
    auto& hero = Shopper();
    auto& p = Panel(hero);
    p.SwitchMode(1);
    p.ButtonClick(0);  // the ether
    Inv(hero).itemSlot[0] = kPotion;  // something else now lies there
    // The slot no longer holds the ether chosen by the click, so the sale is refused and neither
    // cash nor quantity changes.
    p.ShopSell();
    EXPECT_EQ(Inv(hero).cash, 100);
    EXPECT_EQ(Inv(hero).itemQuantity[0], 3);
}

TEST_F(ShopCanvasTest, ThePanelOpensOnlyWhileTheGameRunsAndRestoresOnlyItsOwnPause) {
    auto& hero = Shopper();
    auto& p = Panel(hero);
    // Opening in a stopped game does nothing, so the CloseMenu that follows has no pause of its
    // own to lift and must leave the scale at 0.
    world().time.timeScale = 0;
    p.OpenShop();
    p.CloseMenu();
    EXPECT_EQ(world().time.timeScale, 0) << "not its pause";
    world().time.timeScale = 1;
    p.OpenShop();
    EXPECT_EQ(world().time.timeScale, 0);
    p.CloseMenu();
    EXPECT_EQ(world().time.timeScale, 1);
}

}  // namespace
