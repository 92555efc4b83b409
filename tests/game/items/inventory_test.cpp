// The inventory's bags, using and wearing, the costume rule and the checks on identifiers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/anim/clip.h"
#include "game/control/mouse_move.h"
#include "game/control/player_animation.h"
#include "tests/game/items/inventory_fixture.h"

namespace {

using namespace inventory_test;
using ::testing::ElementsAre;

// Calls the inventory component of a spawned hero directly and checks the bags, statistics, attack
// settings and models it leaves behind. Usable items sit in two parallel vectors, itemSlot and
// itemQuantity, where id 0 marks an empty slot; equipment is a single vector of ids without
// quantities. Equipping moves a piece into weaponEquip or armorEquip, returns the old piece to the
// bag and refreshes whatever depends on it. Tests that start from worn pieces or scene data run a
// frame first, and bags that matter are then assigned by hand.
class InventoryTest : public InventoryWorld {};

// ---- adding and removing --------------------------------------------------------------------

TEST_F(InventoryTest, AnItemHeldFurtherOnIsStackedAgainInAnEarlierEmptySlotOfAnUnpackedBag) {
    auto& inv = Inv(Hero());
    inv.itemSlot = {kPotion, 0, 0, kEther, 0};
    inv.itemQuantity = {1, 0, 0, 4, 0};
    // AddItem scans from slot 0 and stops at the first slot that holds the same id or is empty.
    // Slot 1 is reached before the ether in slot 3, so the 2 land there and one id ends up in two
    // slots.
    EXPECT_FALSE(inv.AddItem(kEther, 2));
    EXPECT_THAT(inv.itemSlot, ElementsAre(kPotion, kEther, 0, kEther, 0)) << "the first match or empty slot wins";
    EXPECT_THAT(inv.itemQuantity, ElementsAre(1, 2, 0, 4, 0));
    // Taking the only potion empties slot 0, and packing shifts both vectors together. The ether
    // stacks of 2 and 4 move up in order but are not merged.
    EXPECT_TRUE(inv.RemoveItem(kPotion, 1));
    EXPECT_THAT(inv.itemSlot, ElementsAre(kEther, kEther, 0, 0, 0)) << "packed after a removal";
    EXPECT_THAT(inv.itemQuantity, ElementsAre(2, 4, 0, 0, 0));
}

TEST_F(InventoryTest, AFullBagRefusesANewItemWithFullButStillStacksAHeldOne) {
    auto& inv = Inv(Hero());
    inv.itemSlot = {kPotion, kEther};
    inv.itemQuantity = {1, 1};
    // For AddItem true means the bag was full and nothing was added. RemoveItem reads the other
    // way round: there true means the item was found.
    EXPECT_TRUE(inv.AddItem(kSeed, 1));
    EXPECT_TRUE(world().log.Contains("Full"));
    EXPECT_THAT(inv.itemSlot, ElementsAre(kPotion, kEther));
    EXPECT_THAT(inv.itemQuantity, ElementsAre(1, 1));
    // Stacking needs no empty slot, so the full bag still takes these: 1 + 3 = 4.
    EXPECT_FALSE(inv.AddItem(kEther, 3));
    EXPECT_THAT(inv.itemQuantity, ElementsAre(1, 4));

    // Pieces do not stack, so one sword fills a bag of one slot. AddEquipment reports a full bag
    // with true, as AddItem does.
    inv.equipment = {kSword};
    EXPECT_TRUE(inv.AddEquipment(kSpear));
    EXPECT_THAT(inv.equipment, ElementsAre(kSword));
}

TEST_F(InventoryTest, TakingMoreThanIsHeldEmptiesTheSlotPacksAndStillSucceeds) {
    auto& inv = Inv(Hero());
    inv.itemSlot = {kPotion, kEther, kSeed};
    inv.itemQuantity = {2, 3, 1};
    // Asking for 5 of 3 ethers takes the 3 there are and reports success. The quantity must end at
    // 0, not at -2, and the seed moves up with its own count of 1.
    EXPECT_TRUE(inv.RemoveItem(kEther, 5));
    EXPECT_THAT(inv.itemSlot, ElementsAre(kPotion, kSeed, 0));
    EXPECT_THAT(inv.itemQuantity, ElementsAre(2, 1, 0));
    EXPECT_TRUE(inv.RemoveItem(kPotion, 1));
    EXPECT_THAT(inv.itemQuantity, ElementsAre(1, 1, 0)) << "the rest stays";
    EXPECT_FALSE(inv.RemoveItem(kOre, 1));
    EXPECT_TRUE(world().log.Contains("No Item"));
    // An id that is not held gives the bag's size plus 50, here 53, an index that lies outside the
    // bag. Callers have to compare the result with the size before they index with it.
    EXPECT_EQ(inv.FindItemSlot(kOre), 3 + 50);
    EXPECT_EQ(inv.FindItemSlot(0), 2) << "0 finds the first empty slot";
}

TEST_F(InventoryTest, RemovingEquipmentTakesOnePieceAndPacks) {
    auto& inv = Inv(Hero());
    inv.equipment = {kSword, kSpear, kSword, 0};
    // The search stops at the first match, so only the sword in slot 0 goes and the one in slot 2
    // moves up to slot 1.
    EXPECT_TRUE(inv.RemoveEquipment(kSword));
    EXPECT_THAT(inv.equipment, ElementsAre(kSpear, kSword, 0, 0));
    EXPECT_FALSE(inv.RemoveEquipment(kCharm));
}

// One question to CheckItem and its expected answer. Type 0 compares the held quantity with qty,
// so 3 potions satisfy 3 but not 4. Type 1 looks for a piece of equipment and ignores qty, which
// is why one spear satisfies 9. Type 2 matches nothing, even for a held potion.
struct CheckCase {
    int id, type, qty;
    bool held;
};

TEST_F(InventoryTest, CheckItemCountsItemsAndFindsPiecesByType) {
    auto& inv = Inv(Hero());
    inv.itemSlot = {kPotion, kEther};
    inv.itemQuantity = {3, 1};
    inv.equipment = {kSpear, 0};
    for (const CheckCase& c : {CheckCase{kPotion, 0, 3, true}, CheckCase{kPotion, 0, 4, false}, CheckCase{kSeed, 0, 1, false},
                               CheckCase{kSpear, 1, 9, true}, CheckCase{kSword, 1, 1, false}, CheckCase{kPotion, 2, 1, false}})
        EXPECT_EQ(inv.CheckItem(c.id, c.type, c.qty), c.held) << c.id << " type " << c.type << " qty " << c.qty;
}

TEST_F(InventoryTest, AddingNothingOrAnUnknownItemChangesNothingAndIsNotFull) {
    auto& inv = Inv(Hero());
    Frames(1);
    // The bag is left empty on purpose: a false result then cannot be confused with a lack of
    // room, and id 0 would match an empty slot if it were not turned away first.
    inv.itemSlot = {0, 0};
    inv.itemQuantity = {0, 0};
    for (auto [id, quan] : {std::pair{0, 5}, {-1, 1}, {kPotion, 0}, {kPotion, -3}, {99, 1}})
        EXPECT_FALSE(inv.AddItem(id, quan)) << id << " x " << quan;
    EXPECT_THAT(inv.itemSlot, ElementsAre(0, 0));
    EXPECT_THAT(inv.itemQuantity, ElementsAre(0, 0));
    inv.equipment = {0};
    // Id 21 lies just past the equipment records. Like 0 it is dropped with false, the answer that
    // also stands for a successful add.
    EXPECT_FALSE(inv.AddEquipment(21));
    EXPECT_FALSE(inv.AddEquipment(0));
    EXPECT_THAT(inv.equipment, ElementsAre(0));
}

TEST_F(InventoryTest, QuantitiesAndCashStopAtTheLargestInt) {
    auto& inv = Inv(Hero());
    inv.itemSlot = {kPotion};
    // INT_MAX - 1 plus 5 would overflow a signed int, which is undefined behaviour, so the sum has
    // to be limited before it is formed. The cash below meets the same limit at INT_MAX - 3 plus
    // 10.
    inv.itemQuantity = {INT_MAX - 1};
    inv.AddItem(kPotion, 5);
    EXPECT_EQ(inv.itemQuantity[0], INT_MAX);
    inv.cash = INT_MAX - 3;
    inv.AddCash(10);
    EXPECT_EQ(inv.cash, INT_MAX);
}

// ---- identifiers from data --------------------------------------------------------------------

TEST_F(InventoryTest, UnknownIdentifiersFromSceneDataBecomeEmptyWithOneLineEach) {
    // Mixes known and unknown ids in each field, so the clean-up has to replace single entries and
    // leave their neighbours in place.
    auto& hero = Hero(R"("itemSlot": [1, 77, 2], "itemQuantity": [1, 5, 2], "equipment": [2, 40, -3],
                         "weaponEquip": 33, "armorEquip": 15)");
    Frames(1);
    auto& inv = Inv(hero);
    EXPECT_THAT(inv.itemSlot, ElementsAre(kPotion, 0, kEther));
    // The quantity 5 goes together with id 77; an empty slot that kept a count would break the
    // pairing of the two vectors.
    EXPECT_THAT(inv.itemQuantity, ElementsAre(1, 0, 2));
    EXPECT_THAT(inv.equipment, ElementsAre(kSpear, 0, 0));
    EXPECT_EQ(inv.weaponEquip, 0);
    EXPECT_EQ(inv.armorEquip, 15) << "a known armour stays";
    EXPECT_EQ(world().log.Count("Unknown item id 77 in the inventory; using none"), 1);
    EXPECT_EQ(world().log.Count("Unknown equipment id 33 in the inventory; using none"), 1);
    EXPECT_EQ(world().log.Count("Unknown equipment id -3 in the inventory; using none"), 1);
    // The surviving armour id also decides the visible body, so the costume is already right after
    // the first frame without a call to EquipItem.
    EXPECT_EQ(ShownBodies(inv), "c5");
}

TEST_F(InventoryTest, LookupsOutsideTheDatabaseReadTheEmptyRecord) {
    auto& hero = Hero();
    Frames(1);
    const game::ItemDataC& db = *Inv(hero).Database();
    // Both ends are tried: a negative index, the first one past the records, and a far one.
    // UsableAt and EquipAt answer with a harmless empty record, so callers need no range check of
    // their own.
    for (int id : {-1, 6, 1000}) EXPECT_TRUE(db.UsableAt(id).unusable) << id;
    for (int id : {-5, 21, INT_MAX}) EXPECT_EQ(db.EquipAt(id).attack, 0) << id;
    auto& inv = Inv(hero);
    inv.itemSlot = {500};  // written past the checks
    inv.itemQuantity = {2};
    int hp = Status(hero).health;
    // Slot 0 holds an id without a record and slot 7 is outside a bag of one. Neither call may
    // heal or use up a unit.
    inv.UseItem(0);
    inv.UseItem(7);
    EXPECT_EQ(Status(hero).health, hp);
    EXPECT_THAT(inv.itemQuantity, ElementsAre(2));
    // SetEquipmentStatus reads the empty record for id 99, so the bonus becomes 0 and no memory
    // outside the table is read.
    inv.weaponEquip = 99;
    inv.SetEquipmentStatus();
    EXPECT_EQ(Status(hero).weaponAtk, 0);
}

// ---- using --------------------------------------------------------------------------------------

TEST_F(InventoryTest, UsingTheLastUnitHealsEmptiesItsSlotAndMovesTheRestUp) {
    auto& hero = Hero();
    auto& inv = Inv(hero);
    inv.itemSlot = {kEther, kPotion, kSeed, 0};
    inv.itemQuantity = {2, 1, 1, 0};
    // The potion heals 50, from 100 to 150. As it was the last unit, its slot empties and the seed
    // moves from slot 2 to slot 1, so an index remembered from before the call may now name
    // another item.
    inv.UseItem(1);
    EXPECT_EQ(Status(hero).health, 150);
    EXPECT_THAT(inv.itemSlot, ElementsAre(kEther, kSeed, 0, 0));
    EXPECT_THAT(inv.itemQuantity, ElementsAre(2, 1, 0, 0));
    // With 2 ethers held one unit remains, so the slot keeps its place and nothing is packed.
    inv.UseItem(0);
    EXPECT_EQ(Status(hero).mana, 30);
    EXPECT_THAT(inv.itemQuantity, ElementsAre(1, 1, 0, 0));
}

TEST_F(InventoryTest, ASeedRaisesTheBaseStatisticsForGood) {
    auto& hero = Hero();
    auto& inv = Inv(hero);
    inv.itemSlot = {kSeed};
    inv.itemQuantity = {1};
    inv.UseItem(0);
    // These are the base values themselves, not the add fields that equipment fills, so no later
    // change of equipment takes the gain away.
    auto& s = Status(hero);
    EXPECT_EQ(s.atk, 12);
    EXPECT_EQ(s.def, 1);
    EXPECT_EQ(s.matk, 3);
    EXPECT_EQ(s.mdef, 4);
}

TEST_F(InventoryTest, AnUnusableItemChangesNothingQuantityIncluded) {
    auto& hero = Hero();
    auto& inv = Inv(hero);
    inv.itemSlot = {kJelly};
    inv.itemQuantity = {3};
    // The jelly is refused before its quantity is touched; otherwise the player would lose a unit
    // for no effect.
    inv.UseItem(0);
    EXPECT_EQ(Status(hero).health, 100);
    EXPECT_THAT(inv.itemQuantity, ElementsAre(3));
}

// ---- wearing ------------------------------------------------------------------------------------

TEST_F(InventoryTest, EquippingFromSlotTwoPutsTheOldWeaponInTheFirstFreeSlotAndRecomputesBonuses) {
    auto& hero = Hero(R"("weaponEquip": 1)");
    Frames(1);
    auto& inv = Inv(hero);
    inv.equipment = {kCharm, kRod, kSpear, 0};
    EXPECT_EQ(Status(hero).weaponAtk, 5);
    // Slot 2 is cleared before the old sword is put back, so the first free slot is 2 and the
    // sword takes the spear's place. In the other order it would land in slot 3 and leave a gap.
    inv.EquipItem(kSpear, 2);
    EXPECT_EQ(inv.weaponEquip, kSpear);
    EXPECT_THAT(inv.equipment, ElementsAre(kCharm, kRod, kSword, 0));
    EXPECT_EQ(Status(hero).weaponAtk, 9);
    EXPECT_EQ(Status(hero).addDef, 1);
    EXPECT_EQ(Status(hero).addAtk, 10 + 9) << "CalculateStatus ran";
    EXPECT_EQ(Attack(hero).attackPrefab.path(), "test/Thrust");
}

TEST_F(InventoryTest, ASlotBeyondTheBagTakesNothingFromIt) {
    auto& hero = Hero();
    Frames(1);
    auto& inv = Inv(hero);
    inv.equipment = {kSpear, 0, 0};
    // Index 8 in a bag of three: the spear is equipped, yet the one in slot 0 stays. Later tests
    // pass 99 for the same reason, to equip a piece without preparing the bag.
    inv.EquipItem(kSpear, int(inv.equipment.size()) + 5);
    EXPECT_EQ(inv.weaponEquip, kSpear);
    EXPECT_THAT(inv.equipment, ElementsAre(kSpear, 0, 0));
}

TEST_F(InventoryTest, WithAFullBagAndNothingTakenFromItTheWornPieceIsNotLost) {
    auto& hero = Hero(R"("weaponEquip": 1)");
    Frames(1);
    auto& inv = Inv(hero);
    inv.equipment = {kCharm, kRod};
    // Slot 7 frees nothing in a bag of two, so the worn sword has nowhere to go. The exchange is
    // refused as a whole: the sword stays on and the bag is unchanged.
    inv.EquipItem(kSpear, 7);
    EXPECT_TRUE(world().log.Contains("Full"));
    EXPECT_EQ(inv.weaponEquip, kSword);
    EXPECT_THAT(inv.equipment, ElementsAre(kCharm, kRod));
    // This one succeeds in the same full bag, because no armour has to go back. Slot 0 empties and
    // the rod moves up.
    inv.EquipItem(kCharm, 0);
    EXPECT_EQ(inv.armorEquip, kCharm) << "nothing was worn in that slot";
    EXPECT_THAT(inv.equipment, ElementsAre(kRod, 0));
}

TEST_F(InventoryTest, ZeroAndUnknownPiecesAreNotEquipped) {
    auto& hero = Hero();
    Frames(1);
    auto& inv = Inv(hero);
    inv.EquipItem(0, 0);
    inv.EquipItem(21, 0);
    EXPECT_EQ(inv.weaponEquip, 0);
    EXPECT_EQ(inv.armorEquip, 0);
}

TEST_F(InventoryTest, AWeaponReplacesTheModelInTheHolderUnderTheSameParent) {
    auto& hero = Hero();
    Frames(1);
    auto& inv = Inv(hero);
    // A Ref turns false once its object is destroyed, which lets the test observe the end of the
    // old model. Its position is read now, while it still exists.
    eng::Ref<eng::GameObject> old = inv.weapon[0];
    eng::Vec3 at = old->transform().position();
    inv.EquipItem(kSpear, 99);
    ASSERT_TRUE(inv.weapon[0]);
    EXPECT_EQ(inv.weapon[0]->name, "SpearModel(Clone)");
    EXPECT_EQ(inv.weapon[0]->transform().parent(), &world().Find("Hand")->transform());
    EXPECT_NEAR(glm::length(inv.weapon[0]->transform().position() - at), 0, 1e-4f);
    // The frame lets the destruction of the old model take effect before the reference is tested.
    Frames(1);
    EXPECT_FALSE(old) << "the old model is destroyed";
    inv.EquipItem(kRod, 99);
    EXPECT_EQ(inv.weapon[0]->name, "SpearModel(Clone)") << "a weapon without a model keeps the current one";
}

TEST_F(InventoryTest, ArmourFifteenShowsTheFifthCostumeOnlyAndArmourSevenChangesNoBody) {
    auto& hero = Hero();
    Frames(1);
    auto& inv = Inv(hero);
    EXPECT_EQ(ShownBodies(inv), "nude") << "no armour on the first frame";
    inv.equipment = {15, 7, 0};
    inv.EquipItem(15, 0);
    EXPECT_EQ(ShownBodies(inv), "c5");
    // After the first piece left slot 0 the bag was packed, so armour 7 now sits there. Armour 15
    // goes back to the bag, but its body remains shown because 7 has no costume of its own.
    inv.EquipItem(7, 0);
    EXPECT_EQ(inv.armorEquip, 7);
    EXPECT_EQ(ShownBodies(inv), "c5");
    EXPECT_THAT(inv.equipment, ElementsAre(15, 0, 0));
    // Taking off armour shows the bare body even when the piece itself had changed nothing.
    inv.UnEquip(7);
    EXPECT_EQ(ShownBodies(inv), "nude");
}

TEST_F(InventoryTest, TakingOffArmourWithAFullBagLogsFullAndKeepsItOn) {
    auto& hero = Hero(R"("armorEquip": 12)");
    Frames(1);
    auto& inv = Inv(hero);
    inv.equipment = {kSword};
    // The piece needs a free slot to go to. Since the only one holds the sword, the armour stays
    // on and so does its costume.
    inv.UnEquip(12);
    EXPECT_TRUE(world().log.Contains("Full"));
    EXPECT_EQ(inv.armorEquip, 12);
    EXPECT_EQ(ShownBodies(inv), "c2");
}

TEST_F(InventoryTest, UnEquipTakesOffTheWornPieceItNames) {
    auto& hero = Hero(R"("weaponEquip": 3, "armorEquip": 4)");
    Frames(1);
    auto& inv = Inv(hero);
    inv.equipment = {0, 0, 0};
    // Id 0 names no piece, so both worn pieces must stay on.
    inv.UnEquip(0);
    EXPECT_EQ(inv.weaponEquip, kRod);
    EXPECT_EQ(inv.armorEquip, kCharm);
    inv.UnEquip(kRod);  // a weapon without a model: still the weapon, not the armour
    EXPECT_EQ(inv.weaponEquip, 0);
    EXPECT_EQ(inv.armorEquip, kCharm);
    EXPECT_EQ(Attack(hero).attackPrefab.path(), "test/Fist");
    // With no weapon the model in the holder is hidden, not destroyed, so weapon[0] can still be
    // read here.
    EXPECT_FALSE(inv.weapon[0]->activeSelf());
    inv.UnEquip(kCharm);
    EXPECT_EQ(inv.armorEquip, 0);
    EXPECT_THAT(inv.equipment, ElementsAre(kRod, kCharm, 0));
    EXPECT_EQ(Status(hero).addDef, 0);
    EXPECT_EQ(Status(hero).weaponMatk, 0);
}

// ---- weapon animation -----------------------------------------------------------------------------

TEST_F(InventoryTest, TheClipHeroTakesTheWeaponsComboOnLayerFifteenItsTimingsAndItsMovementClips) {
    auto& hero = Hero("", R"(, {"type": "PlayerAnimationC", "fields": {"idle": "clip:humanoid/idle",
        "run": "clip:humanoid/run", "back": "clip:humanoid/back", "right": "clip:humanoid/right"}})");
    Frames(1);
    auto& attack = Attack(hero);
    // The old counter would point past the new combo, which has two clips with indexes 0 and 1.
    // Equipping therefore has to reset it to 0.
    attack.c = 2;
    Inv(hero).EquipItem(kSpear, 99);
    ASSERT_EQ(attack.attackCombo.size(), 2u);
    EXPECT_EQ(attack.attackCombo[0]->name, "humanoid/attack2");
    EXPECT_EQ(attack.c, 0);
    EXPECT_EQ(attack.whileAttack, game::whileAtk::Immobile);
    EXPECT_FLOAT_EQ(attack.attackSpeed, 0.3f);
    EXPECT_FLOAT_EQ(attack.atkDelay1, 0.2f);
    auto* anim = attack.mainModel->GetComponent<eng::Animation>();
    // The animation must know the combo clips as states of its own, and the second clip is checked
    // so that adding only the first would not pass.
    ASSERT_NE(anim->State("humanoid/attack3"), nullptr);
    EXPECT_EQ(anim->State("humanoid/attack3")->layer, 15);
    auto* clips = hero.GetComponent<game::PlayerAnimationC>();
    EXPECT_EQ(clips->idle->name, "humanoid/walk");
    EXPECT_EQ(clips->back->name, "humanoid/left");
    EXPECT_EQ(clips->right->name, "humanoid/right") << "an unset clip leaves the current one";
}

TEST_F(InventoryTest, AnArmourLeavesTheComboAndTimingsAlone) {
    auto& hero = Hero("", R"(, {"type": "PlayerAnimationC"})");
    Frames(1);
    auto& attack = Attack(hero);
    // The speed is remembered, not written as a number, so the test holds whatever the hero starts
    // with.
    const float speed = attack.attackSpeed;
    Inv(hero).EquipItem(kCharm, 99);
    EXPECT_FLOAT_EQ(attack.attackSpeed, speed);
    EXPECT_EQ(attack.attackCombo.size(), 3u);
}

TEST_F(InventoryTest, TheClickHeroTakesTheComboTheApproachDistanceAndIdleAndRun) {
    auto& hero = Hero("", R"(, {"type": "CharacterMouseMoveC", "fields": {
        "legacyAnimationSet": {"idle": "clip:humanoid/idle", "run": "clip:humanoid/run"}}})");
    Frames(1);
    Inv(hero).EquipItem(kSpear, 99);
    auto* mouse = hero.GetComponent<game::CharacterMouseMoveC>();
    EXPECT_FLOAT_EQ(mouse->targetApproachDistance, 3);
    EXPECT_EQ(mouse->legacyAnimationSet.idle->name, "humanoid/walk");
    EXPECT_EQ(mouse->legacyAnimationSet.run->name, "humanoid/back");
    EXPECT_EQ(Attack(hero).attackCombo[1]->name, "humanoid/attack3");
    // The click-driven hero needs the same registration on layer 15 as the clip hero, although it
    // has another movement component.
    eng::AnimationState* swing = Attack(hero).mainModel->GetComponent<eng::Animation>()->State("humanoid/attack2");
    ASSERT_NE(swing, nullptr);
    EXPECT_EQ(swing->layer, 15);
}

TEST_F(InventoryTest, TheStateMachineHeroGetsTheWeaponTypeAndKeepsItsIdleWhenTheRecordHasNone) {
    auto& hero = Hero("", R"(, {"type": "PlayerMecanimAnimationC"})");
    eng::GameObject& model = *world().Find("Model");
    model.AddComponent<eng::Animator>().controller = world().assets().TryGet<eng::AnimatorController>("humanoid");
    Frames(2);
    auto* animator = model.GetComponent<eng::Animator>();
    auto& attack = Attack(hero);
    attack.c = 1;
    Inv(hero).EquipItem(kSpear, 99);
    EXPECT_EQ(animator->GetInteger("weaponType"), 2);
    // Unlike on the clip path, no reset happens here; 1 is still a valid index for the new combo
    // of two.
    EXPECT_EQ(attack.c, 1) << "the counter is left alone on this path";
    EXPECT_EQ(attack.attackCombo.size(), 2u);
    EXPECT_EQ(animator->currentStateName(0), "walk") << "the record's idle state plays";
    auto& db = *Inv(hero).Database();
    // Only the weapon type of the sword's record changes. It still has no idle clip, which is the
    // case under test.
    db.equipment[kSword].weaponType = 4;
    // Cleared here so that the loop below sees only the lines logged by the second EquipItem.
    world().log.Clear();
    Inv(hero).EquipItem(kSword, 99);
    EXPECT_EQ(animator->GetInteger("weaponType"), 4);
    EXPECT_EQ(animator->currentStateName(0), "walk") << "no idle clip: the current state plays on";
    for (const eng::Log::Line& line : world().log.lines())
        EXPECT_NE(line.level, eng::LogLevel::Warning) << "no missing state asked for: " << line.text;
}

}  // namespace
