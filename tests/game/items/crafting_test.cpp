// Crafting at both stations: checking and taking ingredients, giving the product, the
// immediate-mode station's pages and the panel's rows.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/physics/character_controller.h"
#include "engine/ui/widgets.h"
#include "game/items/crafting.h"
#include "tests/game/items/inventory_fixture.h"

namespace {

using namespace inventory_test;
using ::testing::ElementsAre;

// Recipe numbers of the test database.
constexpr int kBrew = 1, kForge = 2, kSix = 3, kTwice = 4;

// Gives a world with recipes on top of the item database. The recipe list starts with a blank
// entry, so a recipe's number is its index, as with item ids. A test fills a hero's bag, makes a
// station and runs a frame before it crafts, since the station's numbers have been turned into
// recipes by then.
class CraftingTest : public InventoryWorld {
protected:
    CraftingTest() {
        // Forge asks for 4 swords, but an equipment ingredient counts as one piece, which the
        // tests below rely on. Six has one ingredient more than the detail page has lines, and
        // Twice names the same item in two entries.
        std::string recipes = R"({"itemName": ""},
            {"itemName": "Brew", "ingredient": [{"itemId": 4, "quantity": 2}], "gotItem": {"itemId": 1, "quantity": 1}},
            {"itemName": "Forge", "ingredient": [{"itemId": 5, "quantity": 3}, {"itemId": 1, "itemType": "Equipment", "quantity": 4}],
             "gotItem": {"itemId": 2, "itemType": "Equipment"}},
            {"itemName": "Six", "ingredient": [{"itemId": 1}, {"itemId": 2}, {"itemId": 3}, {"itemId": 4}, {"itemId": 5},
                                               {"itemId": 3, "itemType": "Equipment"}], "gotItem": {"itemId": 3, "quantity": 2}},
            {"itemName": "Twice", "ingredient": [{"itemId": 4, "quantity": 2}, {"itemId": 4, "quantity": 2}],
             "gotItem": {"itemId": 2, "quantity": 1}})";
        // Recipes 5 to 12 need nothing and only lengthen the list: with the four above there are
        // twelve real recipes, more than the nine a page shows.
        for (int k = 5; k <= 12; ++k)
            recipes += R"(, {"itemName": "Recipe )" + std::to_string(k) + R"(", "ingredient": [], "gotItem": {"itemId": 1}})";
        recipesDb = &Spawn(R"({"name": "Recipes", "components": [{"type": "CraftingDataC", "fields": {"craftingData": [)" +
                           recipes + "]}}]}");
    }
    // `list` is the text of a JSON array, such as "[1, 2]", pasted into the fields. Both databases
    // are set after the spawn, so the caller has to run a frame only once this has returned.
    game::CraftingC& Station(const std::string& list) {
        eng::GameObject& o = Spawn(R"({"name": "Station", "components": [{"type": "CraftingC", "fields": {"craftingListId": )" +
                                   list + "}}]}");
        auto& c = *o.GetComponent<game::CraftingC>();
        c.itemDatabase = database;
        c.craftingDatabase = recipesDb;
        return c;
    }
    // The amounts sit exactly at the recipes' limits: 2 jellies for Brew, 3 ores and a sword for
    // Forge. Slots and quantities are parallel lists, with 0 marking a free slot, and one
    // equipment slot is left free for a product.
    eng::GameObject& Bagged() {
        auto& hero = Hero();
        Inv(hero).itemSlot = {kPotion, kJelly, kOre, 0, 0};
        Inv(hero).itemQuantity = {1, 2, 3, 0, 0};
        Inv(hero).equipment = {kSword, 0};
        return hero;
    }
    // The selection is an index into the station's list and not a recipe number: with the list [2,
    // 4], recipe 4 is selection 1. A recipe that is not listed leaves the selection as it was.
    void Choose(game::CraftingC& c, int recipe) {
        for (size_t i = 0; i < c.craftingListId.size(); ++i)
            if (c.craftingListId[i] == recipe) c.selection = int(i);
    }
    // Counts the buttons of the last drawn frame that are at least `minWidth` wide, which
    // separates the wide recipe rows from the narrower buttons of the window.
    int Buttons(int minWidth) {
        int n = 0;
        for (const eng::DrawRecord* r : drawn().records())
            if (r->kind == eng::DrawKind::Button && r->rect.width >= float(minWidth)) ++n;
        return n;
    }
    eng::Ref<eng::GameObject> recipesDb;
};

// Holding exactly the amount asked for is enough. The first craft uses up both jellies, so the
// second one fails and must leave the bag untouched.
TEST_F(CraftingTest, TwoOfTwoIngredientsCraftOnceEmptyTheirSlotAndPackTheBag) {
    auto& hero = Bagged();
    auto& c = Station("[1, 2, 3, 4]");
    Frames(1);
    Choose(c, kBrew);
    c.Craft();
    EXPECT_EQ(c.showError, "You Got Brew");
    // The jelly slot falls to 2 - 2 = 0 and is freed, the ores move forward into it, and the new
    // potion joins the old one in slot 0, making 1 + 1 = 2.
    EXPECT_THAT(Inv(hero).itemSlot, ElementsAre(kPotion, kOre, 0, 0, 0));
    EXPECT_THAT(Inv(hero).itemQuantity, ElementsAre(2, 3, 0, 0, 0));
    c.Craft();
    EXPECT_EQ(c.showError, "Not enought items");
    EXPECT_THAT(Inv(hero).itemQuantity, ElementsAre(2, 3, 0, 0, 0)) << "nothing changes";
}

// Room for the product is checked before anything is taken. The sword is itself an ingredient and
// would free its slot, yet a bag without a free slot at the start is still refused.
TEST_F(CraftingTest, AnEquipmentProductIntoAFullBagKeepsTheIngredients) {
    auto& hero = Bagged();
    // A bag of one slot, already filled by the sword; the ores and the sword would otherwise
    // satisfy Forge.
    Inv(hero).equipment = {kSword};
    auto& c = Station("[2]");
    Frames(1);
    c.Craft();
    EXPECT_EQ(c.showError, "Inventory Full");
    EXPECT_THAT(Inv(hero).itemQuantity, ElementsAre(1, 2, 3, 0, 0));
    EXPECT_THAT(Inv(hero).equipment, ElementsAre(kSword));
    Inv(hero).equipment = {kSword, 0};
    c.Craft();
    // The recipe says 4 swords and the hero has one, yet the craft succeeds, because the quantity
    // of an equipment ingredient is not used. The 3 ores go down to 0 and free their slot.
    EXPECT_THAT(Inv(hero).equipment, ElementsAre(kSpear, 0)) << "the sword taken as one piece, the spear given";
    EXPECT_THAT(Inv(hero).itemSlot, ElementsAre(kPotion, kJelly, 0, 0, 0));
}

// The page has room for five ingredient lines, but crafting must look at the whole list. The sixth
// ingredient is the one missing at first, so a check that stopped at five would let the craft
// through.
TEST_F(CraftingTest, SixIngredientsAreAllCheckedAndTakenButFiveLinesShown) {
    auto& hero = Hero();
    auto& inv = Inv(hero);
    inv.itemSlot = {1, 2, 3, 4, 5, 0};
    inv.itemQuantity = {1, 1, 1, 1, 1, 0};
    inv.equipment = {0, 0};
    auto& c = Station("[3]");
    Frames(1);
    c.Craft();
    EXPECT_EQ(c.showError, "Not enought items") << "the sixth, a rod, is missing";
    inv.equipment = {kRod, 0};
    // The detail page is set by hand instead of by a click, so the held amounts have to be
    // refreshed by ShowItemQuantity before the frame is drawn.
    c.OnOffMenu();
    c.uiPage = 2;
    c.ShowItemQuantity();
    Frames(1);
    int lines = 0;
    // Ingredient labels have the form "Ore  x 3  (3)", so two spaces and a bracket tell them from
    // the other labels.
    for (const eng::DrawRecord* r : drawn().records())
        if (r->kind == eng::DrawKind::Label && r->caption.find("  (") != std::string::npos) ++lines;
    EXPECT_EQ(lines, 5);
    c.Craft();
    // The seed is both ingredient and product. The one held is taken and two are given, so the
    // slot ends at 2 and not at 3, and the other four items and the rod are gone.
    EXPECT_THAT(inv.itemSlot, ElementsAre(kSeed, 0, 0, 0, 0, 0));
    EXPECT_THAT(inv.itemQuantity, ElementsAre(2, 0, 0, 0, 0, 0));
    EXPECT_THAT(inv.equipment, ElementsAre(0, 0));
}

// Each of the two entries asks for 2 jellies and is compared with the full 3, so both pass
// although together they ask for 4. Taking them leaves 3 - 2 = 1, and the second removal then
// empties the slot instead of going below zero.
TEST_F(CraftingTest, AnItemListedTwiceIsCheckedEntryByEntryAndTakenTwice) {
    auto& hero = Bagged();
    Inv(hero).itemQuantity = {1, 3, 3, 0, 0};  // three jellies for 2 + 2
    auto& c = Station("[4]");
    Frames(1);
    c.Craft();
    EXPECT_EQ(c.showError, "You Got Twice");
    EXPECT_THAT(Inv(hero).itemSlot, ElementsAre(kPotion, kOre, kEther, 0, 0)) << "the second removal emptied the slot";
}

// Follows the station's window from the list to the detail page and through a craft by clicking
// its buttons, as a player does.
TEST_F(CraftingTest, TheStationListsNineOfTwelveRecipesAndSkipsUnknownNumbers) {
    Bagged();
    // Thirteen numbers, the last of which has no recipe: it is logged once and left out, and the
    // twelve others stay.
    auto& c = Station("[1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 40]");
    Frames(1);
    EXPECT_EQ(c.craftingData.size(), 12u);
    EXPECT_EQ(world().log.Count("Unknown recipe id 40 in the crafting station; skipped"), 1);
    // Twelve recipes at nine to a page make two pages, the second with three rows.
    EXPECT_EQ(c.maxPage, 2);
    c.OnOffMenu();
    Frames(1);
    ASSERT_NE(drawn().Find(eng::DrawKind::Box, "Crafting Menu"), nullptr);
    EXPECT_EQ(Buttons(350), 9);
    EXPECT_NE(drawn().FindButton("Recipe 9"), nullptr);
    EXPECT_EQ(drawn().FindButton("Recipe 10"), nullptr);
    Click(drawn().FindButton("Forge"));
    EXPECT_EQ(c.uiPage, 2);
    // These are the amounts the hero holds, not the ones the recipe needs: 3 ores and 1 sword. The
    // label shows both, the need first and the holding in brackets.
    EXPECT_EQ(c.itemQty1, 3);
    EXPECT_EQ(c.itemQty2, 1);
    EXPECT_NE(drawn().Find(eng::DrawKind::Label, "Ore  x 3  (3)"), nullptr);
    Click(drawn().FindButton("Craft"));
    EXPECT_EQ(c.showError, "You Got Forge");
    // The held amounts are read again after a craft, so the page does not go on showing the 3 ores
    // that were just used.
    EXPECT_EQ(c.itemQty1, 0);
}

// Here the station is driven by the key and its trigger volume, where the tests above call its
// methods. The fixture's hero has no mover by default, so it gets a controller that the trigger
// can notice.
TEST_F(CraftingTest, TheHeroOpensTheStationWithEInsideItsVolumeAndNotOverAnotherPause) {
    auto& hero = Bagged();
    hero.AddComponent<eng::CharacterController>().center = {0, 1, 0};
    auto& c = Station("[1]");
    c.gameObject().AddComponent<eng::SphereCollider>().isTrigger = true;
    Frames(2);
    ASSERT_TRUE(c.enter);
    // Time already stopped while the menu is closed means that something else has paused the game.
    // Opening then would let the station's closing restart time under the other pause, so the key
    // is ignored.
    world().time.timeScale = 0;  // a dialogue
    PressKey("e");
    EXPECT_EQ(c.uiPage, 0);
    world().time.timeScale = 1;
    PressKey("e");
    EXPECT_EQ(c.uiPage, 1);
    EXPECT_EQ(world().time.timeScale, 0);
    // Time is stopped now as well, but by the station itself, so the same key must still close the
    // menu and set the scale back to 1.
    PressKey("e");
    EXPECT_EQ(c.uiPage, 0);
    EXPECT_EQ(world().time.timeScale, 1);
}

// The panel has two recipe rows and two ingredient lines, so its three recipes take two pages. Its
// widgets are found by paths that start at the object's name, and the children must keep the names
// used in the fields.
TEST_F(CraftingTest, ThePanelShowsRowsColoursAndTheStatusOfAFailedCraft) {
    auto& hero = Bagged();
    eng::GameObject& panel = Spawn(R"({"name": "Panel", "components": [{"type": "CraftingCanvasC", "fields": {
        "craftingListId": [1, 2, 4], "gotItemText": "obj:Panel/Got", "menuPanel": "obj:Panel/Menu",
        "ingredientPanel": "obj:Panel/Ingredients",
        "craftMenuUi": [{"itemIcons": "obj:Panel/Menu/I0", "itemNameText": "obj:Panel/Menu/T0"},
                        {"itemIcons": "obj:Panel/Menu/I1", "itemNameText": "obj:Panel/Menu/T1"}],
        "ingredientUi": [{"itemNameText": "obj:Panel/Ingredients/T0"}, {"itemNameText": "obj:Panel/Ingredients/T1"}]}}],
      "children": [{"name": "Got", "components": [{"type": "Text"}]},
        {"name": "Menu", "children": [{"name": "I0", "components": [{"type": "Image"}]}, {"name": "T0", "components": [{"type": "Text"}]},
                                      {"name": "I1", "components": [{"type": "Image"}]}, {"name": "T1", "components": [{"type": "Text"}]}]},
        {"name": "Ingredients", "children": [{"name": "T0", "components": [{"type": "Text"}]}, {"name": "T1", "components": [{"type": "Text"}]}]}]})");
    auto& c = *panel.GetComponent<game::CraftingCanvasC>();
    // The panel holds the database components themselves, while the station above is given the
    // objects that carry them.
    c.itemDatabase = database->GetComponent<game::ItemDataC>();
    c.craftingDatabase = recipesDb->GetComponent<game::CraftingDataC>();
    Frames(1);
    EXPECT_EQ(c.maxPage, 2);
    c.OpenCraftMenu();
    EXPECT_EQ(world().time.timeScale, 0);
    // Paths are relative to the panel. The result is dereferenced unchecked, so a path must name
    // an existing child with a Text component.
    auto text = [&](const char* path) -> eng::Text& { return *panel.transform().Find(path)->gameObject().GetComponent<eng::Text>(); };
    EXPECT_EQ(text("Menu/T0").text, "Potion");
    // A row shows the name of the product and not of the recipe: Brew appears as Potion and Forge
    // as Spear.
    EXPECT_EQ(text("Menu/T1").text, "Spear");
    c.NextPage();
    EXPECT_EQ(c.cPage, 2);
    EXPECT_EQ(text("Menu/T1").text, "") << "past the end of the list";
    // ButtonClick takes a row of the current page. Row 1 is Forge on the first page but lies past
    // the end of the list on the second, so the page has to be turned back first.
    c.PreviousPage();
    c.ButtonClick(1);  // the forge
    EXPECT_EQ(text("Ingredients/T0").text, "Ore x 3 (3)");
    // Holding 3 of the 3 needed already counts as enough for the colour.
    EXPECT_EQ(text("Ingredients/T0").color, c.haveAllItemColor);
    Inv(hero).equipment = {0, 0};
    // The bag was changed behind the panel's back, so the texts and colours have to be rebuilt by
    // hand before they are compared.
    c.UpdateUi();
    EXPECT_EQ(text("Ingredients/T1").text, "Sword x 1 (0)");
    EXPECT_EQ(text("Ingredients/T1").color, c.notEnoughtItemColor);
    c.CraftItem();
    EXPECT_EQ(text("Got").text, "Not enought items") << "not the last success";
    c.CloseMenu();
    EXPECT_EQ(world().time.timeScale, 1);
}

}  // namespace

#include "tests/support/builders.h"

namespace {

// Uses the templates and databases the game ships with, not the small test ones, so a change to
// the shipped data can break it.
class ShippedCraftingTest : public test::WorldTest {};

TEST_F(ShippedCraftingTest, TheShippedWorkbenchBrewsRedPotionsFromHerbsAndSlimeJelly) {
    eng::GameObject& hero = test::SpawnHero(world());
    // The bench stands 1.2 in front of the origin, near enough for the hero to be inside its
    // trigger volume, which the check of `enter` confirms before the key is pressed.
    eng::GameObject* bench = world().Instantiate(world().templates().TryGet("items/CraftingStation"), {0, 0, 1.2f},
                                                 eng::Quat(1, 0, 0, 0));
    ASSERT_NE(bench, nullptr);
    auto& inv = *hero.GetComponent<game::InventoryC>();
    // Two of item 11 and one of item 7 are exactly what the recipe uses, so both stacks are gone
    // afterwards and the product lands in the first slot.
    inv.itemSlot = {11, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    inv.itemQuantity = {2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    Frames(3);
    auto& station = *bench->GetComponent<game::CraftingC>();
    ASSERT_TRUE(station.enter) << "the hero stands in its volume";
    EXPECT_EQ(station.craftingData.size(), 9u) << "as many as its window shows";
    eng::InputPlayer(eng::InputSession().PressKey("e")).Run(world());
    ASSERT_EQ(station.uiPage, 1);
    // The button is looked up afresh in the current draw list for each click, and the extra frame
    // lets the window react. A failed ASSERT here leaves only the lambda, not the test.
    auto click = [&](std::string_view caption) {
        const eng::DrawRecord* r = world().Get<eng::Interface>().drawList().FindButton(caption);
        ASSERT_NE(r, nullptr) << caption;
        eng::InputPlayer(eng::InputSession().Click(r->ScreenCenter(world().screen)).Frame()).Run(world());
    };
    click("Red Potion x2");
    click("Craft");
    EXPECT_EQ(station.showError, "You Got Red Potion x2");
    EXPECT_EQ(inv.itemSlot[0], 1);
    EXPECT_EQ(inv.itemQuantity[0], 2);
    EXPECT_EQ(inv.itemSlot[1], 0);
}

}  // namespace
