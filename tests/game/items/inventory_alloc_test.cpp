// Steady frames with the inventory open allocate nothing: the immediate-mode window
// drawn on both pages, and the shipped hero's panel mirroring the bags. Counted by
// replacing the global allocator.
#include <gtest/gtest.h>

#include "engine/input/session.h"
#include "game/world/interface_set.h"
#include "tests/game/items/inventory_fixture.h"
#include "tests/support/alloc_counter.h"
#include "tests/support/builders.h"

namespace {

using namespace inventory_test;

class InventoryAllocTest : public InventoryWorld {
protected:
    long Allocations(int frames) {
        Frames(frames);
        const long before = test::AllocationCount();
        Frames(frames);
        return test::AllocationCount() - before;
    }
};

TEST_F(InventoryAllocTest, TheOpenWindowAllocatesNothingOnEitherPage) {
    auto& inv = Inv(Hero(R"("useLegacyUi": true, "itemSlot": [1, 2, 3], "itemQuantity": [12, 1, 3],
                            "equipment": [2, 15, 0], "weaponEquip": 1, "armorEquip": 12, "cash": 123456)"));
    Frames(1);
    PressKey("i");
    ASSERT_TRUE(inv.menu);
    EXPECT_EQ(Allocations(60), 0) << "item page";
    inv.itemMenu = false;
    inv.equipMenu = true;
    EXPECT_EQ(Allocations(60), 0) << "equipment page";
}

TEST_F(InventoryAllocTest, TheShippedHerosOpenPanelAllocatesNothing) {
    eng::GameObject& hero = test::SpawnHero(world());
    Frames(1);
    PressKey("i");
    ASSERT_TRUE(hero.GetComponent<game::UiMasterC>()->inv->activeSelf());
    EXPECT_EQ(Allocations(60), 0);
}

}  // namespace
