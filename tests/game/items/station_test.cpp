// The stations the hero uses from inside their volumes (the shop, the workbench): who
// comes in, who leaves, and E only while the hero is inside.
#include <functional>

#include <gtest/gtest.h>

#include "game/items/crafting.h"
#include "game/items/shop.h"
#include "tests/game/items/inventory_fixture.h"

namespace {

using namespace inventory_test;

// Runs one scenario over a table, so the shop and the workbench are held to the same rules. Each
// row pairs a component type name, spliced into the station's JSON, with two readers: one for the
// hero being inside, one for the window being up. Bodies are moved through the trigger sphere and
// frames run after each move, so coming and going is noticed by the world itself.
struct StationRow {
    const char* type;
    std::function<bool(eng::GameObject&)> enter, open;
};

// An open window shows as the menu flag in ShopC but as a uiPage other than 0 in CraftingC. The
// type must name the component that the readers fetch, since they use it without a null check.
const StationRow kStations[] = {
    {"ShopC", [](eng::GameObject& o) { return o.GetComponent<game::ShopC>()->enter; },
     [](eng::GameObject& o) { return o.GetComponent<game::ShopC>()->menu; }},
    {"CraftingC", [](eng::GameObject& o) { return o.GetComponent<game::CraftingC>()->enter; },
     [](eng::GameObject& o) { return o.GetComponent<game::CraftingC>()->uiPage != 0; }},
};

class StationTest : public InventoryWorld {
protected:
    void MoveTo(eng::GameObject& body, eng::Vec3 at) {
        body.transform().SetPosition(at);
        Frames(2);
    }
};

TEST_F(StationTest, OnlyTheHeroWithBagsComesInAndOnlyItsLeavingSendsItOut) {
    for (const StationRow& row : kStations) {
        SCOPED_TRACE(row.type);
        eng::GameObject& station = Spawn(std::string(R"({"name": "Station", "components": [{"type": ")") + row.type +
                                         R"("}, {"type": "SphereCollider", "fields": {"isTrigger": true}}]})");
        // It shares the Player tag and the capsule with the hero, so neither can be what sets the
        // two apart.
        eng::GameObject& bagless = test::SpawnCharacter(
            world(), {.name = "Bagless", .tag = "Player", .at = {0, 0, 9}, .mover = test::Capsule{}});
        eng::GameObject& hero = Hero("", "", test::Capsule{});
        hero.transform().SetPosition({0, 0, 9});
        MoveTo(bagless, {});
        EXPECT_FALSE(row.enter(station)) << "a body without bags is not served";
        MoveTo(hero, {});
        EXPECT_TRUE(row.enter(station));
        // Both bodies are inside at this point, so the exit has to be matched to the hero.
        MoveTo(bagless, {0, 0, 9});
        EXPECT_TRUE(row.enter(station)) << "another body leaving changes nothing";
        MoveTo(hero, {0, 0, 9});
        EXPECT_FALSE(row.enter(station));
        PressKey("e");
        EXPECT_FALSE(row.open(station)) << "E outside opens nothing";
        MoveTo(hero, {});
        PressKey("e");
        EXPECT_TRUE(row.open(station));
        PressKey("e");
        EXPECT_FALSE(row.open(station)) << "E inside closes it again";
        world().Destroy(station);
        world().Destroy(bagless);
        world().Destroy(hero);
        Frames(1);
    }
}

}  // namespace
