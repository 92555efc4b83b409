// The full slot of the shipped hero through the save store: the bag's keys, the worn
// weapon and armour after a load, unknown identifiers in a save.
#include <gtest/gtest.h>

#include "engine/platform/prefs.h"
#include "game/combat/status.h"
#include "game/flow/save_load.h"
#include "game/flow/save_slot.h"
#include "game/items/inventory.h"
#include "tests/support/builders.h"
#include "tests/support/fixture.h"

namespace {

class FullSlotTest : public test::WorldTest {
protected:
    // The slot has to be stored before the hero is spawned, because the save store reads it on its
    // first frame. That frame is run here, so the hero is ready for saving when it is returned.
    eng::GameObject& HeroInSlot(int slot) {
        prefs().SetInt("SaveSlot", slot);
        eng::GameObject& hero = test::SpawnHero(world());
        Frames(1);
        return hero;
    }
    eng::PrefStore& prefs() { return world().Get<eng::PrefStore>(); }
    static game::SaveLoad& Store(eng::GameObject& h) { return *h.GetComponent<game::SaveLoad>(); }
    static game::InventoryC& Bag(eng::GameObject& h) { return *h.GetComponent<game::InventoryC>(); }
};

// A key is the name, the index and the slot run together: index 14 in slot 3 gives "Item143".
TEST_F(FullSlotTest, SlotThreeWithAFifteenSlotBagWritesItem03ToItem143) {
    auto& hero = HeroInSlot(3);
    ASSERT_EQ(Bag(hero).itemSlot.size(), 15u);
    for (int i = 0; i < 15; ++i) {
        // Identifiers cycle through 1, 2 and 3 while quantities run from 10 to 24, so a quantity
        // written under the wrong index is noticed.
        Bag(hero).itemSlot[size_t(i)] = 1 + i % 3;
        Bag(hero).itemQuantity[size_t(i)] = 10 + i;
    }
    Store(hero).SaveData();
    for (int i = 0; i < 15; ++i) {
        const std::string n = std::to_string(i);
        EXPECT_EQ(prefs().GetInt("Item" + n + "3"), 1 + i % 3) << i;
        EXPECT_EQ(prefs().GetInt("ItemQty" + n + "3"), 10 + i) << i;
    }
    // Index 15 would be one past the end of the bag.
    EXPECT_FALSE(prefs().HasKey("Item153"));
    EXPECT_EQ(prefs().GetInt("Cash3"), Bag(hero).cash);
    EXPECT_TRUE(prefs().HasKey("Equipm113"));
    EXPECT_TRUE(prefs().HasKey("WeaEquip3"));
    EXPECT_TRUE(prefs().HasKey("ArmoEquip3"));
}

TEST_F(FullSlotTest, ASaveWithNoWeaponLoadsWithTheWeaponHoldersHidden) {
    auto& hero = HeroInSlot(1);
    game::InventoryC& bag = Bag(hero);
    ASSERT_NE(bag.weaponEquip, 0) << "the shipped hero starts armed";
    ASSERT_TRUE(bag.weapon[0] && bag.weapon[0]->activeSelf());
    bag.weaponEquip = 0;
    Store(hero).SaveData();
    // Differs from the saved 0, so the check after the load can only pass if the load wrote the
    // field.
    bag.weaponEquip = 1;
    Store(hero).LoadData();
    EXPECT_EQ(bag.weaponEquip, 0);
    EXPECT_FALSE(bag.weapon[0]->activeSelf());
}

TEST_F(FullSlotTest, UnknownItemsInASaveBecomeEmptyAndTheRestLoads) {
    auto& hero = HeroInSlot(2);
    Store(hero).SaveData();
    // The slot was saved in full first, so only the keys changed here differ from a normal save.
    prefs().SetInt("Item02", 999);
    prefs().SetInt("Equipm02", -3);
    prefs().SetInt("PlayerLevel2", 7);
    game::SealSlot(prefs(), 2, {"Item02", "Equipm02", "PlayerLevel2"});  // as if saved so
    Store(hero).LoadData();
    EXPECT_EQ(Bag(hero).itemSlot[0], 0);
    EXPECT_EQ(Bag(hero).equipment[0], 0);
    EXPECT_EQ(hero.GetComponent<game::StatusC>()->level, 7);
    // Counts over the whole log: 999 and -3 give one line each, and the valid level gives none.
    int unknown = 0;
    for (const auto& line : world().log.lines()) unknown += line.text.starts_with("Unknown ");
    EXPECT_EQ(unknown, 2) << "one line each";
}

}  // namespace
