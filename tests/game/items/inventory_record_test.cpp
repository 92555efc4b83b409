// The inventory's rows of the hero record, on the shipped stick hero: the keys of both
// forms, and reading back (a saved weapon worn again, the costume shown, damaged
// identifiers dropped).
#include <gtest/gtest.h>

#include "engine/platform/prefs.h"
#include "game/core/hero_record.h"
#include "game/items/inventory.h"
#include "tests/support/builders.h"
#include "tests/support/fixture.h"

namespace {

using game::HeroRecord;
using game::RecordForm;
using game::RecordPurpose;

// Works on the preference store directly: one test writes a record and reads the keys, the others
// read a record into a fresh hero.
class InventoryRecordTest : public test::WorldTest {
protected:
    eng::PrefStore& prefs() { return world().Get<eng::PrefStore>(); }
    static game::InventoryC& Inv(eng::GameObject& hero) { return *hero.GetComponent<game::InventoryC>(); }
};

// A slot's keys end in the slot's number, after the bag index if there is one: "Item03" is bag
// place 0 in slot 3, and "Item143" is place 14 in slot 3. The snapshot puts "Temp" in front and
// has no number at the end.
TEST_F(InventoryRecordTest, SlotThreeAndTheSnapshotCarryCashBagsAndWornPieces) {
    eng::GameObject& hero = test::SpawnHero(world());
    Frames(1);
    auto& inv = Inv(hero);
    inv.cash = 777;
    inv.itemSlot[0] = 3;
    inv.itemQuantity[0] = 4;
    inv.itemSlot[14] = 9;
    inv.itemQuantity[14] = 1;
    inv.equipment[2] = 13;
    inv.armorEquip = 15;
    auto& record = HeroRecord::Of(world());
    ASSERT_TRUE(record.Write(world(), hero, RecordForm::Slot(3)));
    ASSERT_TRUE(record.Write(world(), hero, RecordForm::Temp()));
    EXPECT_EQ(prefs().GetInt("Cash3"), 777);
    EXPECT_EQ(prefs().GetInt("Item03"), 3);
    EXPECT_EQ(prefs().GetInt("ItemQty03"), 4);
    EXPECT_EQ(prefs().GetInt("Item143"), 9);
    EXPECT_EQ(prefs().GetInt("Equipm23"), 13);
    // The weapon was not set above; 1 is the one the shipped hero starts with.
    EXPECT_EQ(prefs().GetInt("WeaEquip3"), 1);
    EXPECT_EQ(prefs().GetInt("ArmoEquip3"), 15);
    EXPECT_EQ(prefs().GetInt("TempCash"), 777);
    EXPECT_EQ(prefs().GetInt("TempItemQty0"), 4);
    EXPECT_EQ(prefs().GetInt("TempEquipm2"), 13);
    EXPECT_EQ(prefs().GetInt("TempArmoEquip"), 15);
}

// The keys are written by hand as slot 2, with two ids that no item has. Those must become 0 while
// the good rows beside them are still read.
TEST_F(InventoryRecordTest, ReadingBackWearsTheSavedWeaponShowsTheCostumeAndDropsUnknownIds) {
    prefs().SetInt("Cash2", 50);
    prefs().SetInt("Item02", 1);
    prefs().SetInt("ItemQty02", 6);
    prefs().SetInt("Item12", 4000);  // damaged
    prefs().SetInt("ItemQty12", 3);
    prefs().SetInt("Equipm02", 99);  // damaged
    prefs().SetInt("WeaEquip2", 2);  // the spear
    prefs().SetInt("ArmoEquip2", 12);
    eng::GameObject& hero = test::SpawnHero(world());
    Frames(1);
    ASSERT_TRUE(HeroRecord::Of(world()).Read(world(), hero, RecordForm::Slot(2), RecordPurpose::MenuLoad));
    auto& inv = Inv(hero);
    EXPECT_EQ(inv.cash, 50);
    EXPECT_EQ(inv.itemSlot[0], 1);
    EXPECT_EQ(inv.itemQuantity[0], 6);
    EXPECT_EQ(inv.itemSlot[1], 0);
    // The quantity of 3 is dropped with its unknown id, since an amount without an item would
    // break the pairing of the two lists.
    EXPECT_EQ(inv.itemQuantity[1], 0);
    EXPECT_EQ(inv.equipment[0], 0);
    EXPECT_EQ(world().log.Count("Unknown item id 4000 in the inventory; using none"), 1);
    EXPECT_EQ(inv.weaponEquip, 2);
    // The name shows that the weapon in the hand was really created from the spear's template and
    // that not just the number was restored.
    EXPECT_EQ(inv.weapon[0]->name, "Spear(Clone)");
    // Costume ids start at 11 for c1, so armour 12 shows c2 and hides the nude body.
    EXPECT_TRUE(inv.c2->activeSelf());
    EXPECT_FALSE(inv.nude->activeSelf());
    EXPECT_EQ(inv.equipment[1], 0) << "the saved weapon is not taken from the bag, nor is a piece put back";
}

// Nothing has been stored, so the missing key reads as weapon 0. The starting weapon must then be
// hidden, while the reference to its object stays valid.
TEST_F(InventoryRecordTest, NoSavedWeaponEmptiesTheHands) {
    eng::GameObject& hero = test::SpawnHero(world());
    Frames(1);
    ASSERT_TRUE(HeroRecord::Of(world()).Read(world(), hero, RecordForm::Temp(), RecordPurpose::Retry));
    EXPECT_EQ(Inv(hero).weaponEquip, 0);
    EXPECT_FALSE(Inv(hero).weapon[0]->activeSelf());
}

}  // namespace
