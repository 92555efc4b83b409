// The whole flow of a new game, played only through keys and clicks: the splash fades
// into the title; a new game in the first slot with a typed name and the second
// character; the hero starts in the classroom, walks through the teleporters into the
// city and on to the base camp, saves there through the pause menu and quits to the
// title; "Load Game" brings it back where it saved; then it walks into the arena, falls
// to the monsters, and "Retry" brings back the same character with the death
// snapshot's level, bag and name.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/world.h"
#include "engine/platform/advert.h"
#include "engine/platform/prefs.h"
#include "game/combat/status.h"
#include "game/items/inventory.h"
#include "game/world/interface_set.h"
#include "tests/scenarios/campaign_player.h"
#include "tests/support/fixture.h"

namespace {

TEST(TitleFlowScenario, ANewGameTravelsSavesLoadsDiesAndRetries) {
    auto owned = test::MakeWorld(5);
    eng::World& world = *owned;
    ASSERT_TRUE(world.LoadScene(world.buildScenes().front()));
    campaign::Player p(world);
    ASSERT_EQ(world.activeScene(), "splash");
    ASSERT_TRUE(p.Until([&] { return world.activeScene() == "Title"; }, 4.0f));
    EXPECT_GT(world.time.time, 3.4f) << "fade in, hold, fade out";

    // New game: the first slot ("SLOT 1", keys ending in 0), the name typed over the
    // default, the second character.
    p.Wait(2);
    ASSERT_TRUE(p.Click("OK")) << "the first run's card about adverts";
    EXPECT_TRUE(world.Get<eng::AdvertService>().initialized());
    p.NewGame("Mira", 1);
    ASSERT_EQ(world.activeScene(), "Classroom");
    ASSERT_NE(p.hero(), nullptr);
    EXPECT_EQ(p.status().characterName, "Mira");
    EXPECT_EQ(p.status().playerID, 1);
    EXPECT_NE(p.hero()->transform().Find("Garb"), nullptr) << "the mage's look";
    EXPECT_EQ(world.FindGameObjectsWithTag("MainCamera").size(), 1u);

    // Through the door into the city, then through the gate to the camp.
    ASSERT_TRUE(p.WalkOut("Door To City", 10))
        << "stuck at " << p.hero()->transform().position().x << ", " << p.hero()->transform().position().z;
    p.Wait(2);
    ASSERT_EQ(world.activeScene(), "City");
    EXPECT_LT(glm::length(p.hero()->transform().position() - world.Find("FromClassroom")->transform().position()),
              0.5f);
    ASSERT_TRUE(p.WalkOut("Gate To Camp", 40));
    p.Wait(2);
    ASSERT_EQ(world.activeScene(), "BaseCamp");
    ASSERT_TRUE(p.WalkTo({30, 0, 0}, 0.8f, 600));

    // Save through the pause menu, then quit to the title.
    p.Tap("escape");
    p.CloseAdvert();
    ASSERT_TRUE(p.Click("Save Game", true));
    EXPECT_FALSE(world.Get<eng::AdvertService>().showing());
    EXPECT_EQ(world.Get<eng::PrefStore>().GetInt("PreviousSave0"), 10) << "the first slot's keys end in 0";
    const eng::Vec3 saved = p.hero()->transform().position();
    p.Tap("escape");
    p.CloseAdvert();
    ASSERT_TRUE(p.Click("Quit Game", true));
    p.Wait(2);
    ASSERT_EQ(world.activeScene(), "Title");
    EXPECT_EQ(p.hero(), nullptr);

    // Continue the first slot: it stands where it saved.
    ASSERT_TRUE(p.Click("Load Game", true));
    ASSERT_TRUE(p.Click("Mira\nLevel 1"));
    ASSERT_TRUE(p.Until([&] { return world.activeScene() == "BaseCamp"; }, 2));
    p.Wait(3);
    ASSERT_NE(p.hero(), nullptr);
    EXPECT_LT(glm::length(p.hero()->transform().position() - saved), 0.5f);
    EXPECT_EQ(p.status().characterName, "Mira");

    // A red potion drunk from the inventory panel, so the bag is no longer the template's.
    auto* bag = p.hero()->GetComponent<game::InventoryC>();
    ASSERT_NE(bag, nullptr);
    const int potions = bag->itemQuantity[0];
    ASSERT_GT(potions, 0);
    p.Tap("i");
    const auto* set = p.hero()->GetComponent<game::UiMasterC>();
    ASSERT_TRUE(set && set->ev);
    ASSERT_TRUE(p.ClickWidget(*set->ev, "Inventory/Frame/ItemIcon0"));
    p.Tap("i");
    ASSERT_EQ(bag->itemQuantity[0], potions - 1);
    const std::vector<int> carried = bag->itemQuantity;

    // Into the arena, where the ogres are, and no fighting back.
    const int level = p.status().level;
    p.WalkTo({-7, 0, 42}, 0.8f, 40 * 60);
    ASSERT_TRUE(p.Until([&] { return p.hero() == nullptr; }, 120)) << "the monsters bring the hero down";
    ASSERT_TRUE(p.Until([&] { return world.Get<eng::AdvertService>().showing(); }, 4))
        << "the game-over screen's advert";
    p.CloseAdvert();
    ASSERT_TRUE(p.Click("Retry", true));
    p.Wait(2);
    ASSERT_NE(p.hero(), nullptr);
    EXPECT_EQ(world.activeScene(), "BaseCamp");
    EXPECT_EQ(p.status().characterName, "Mira");
    EXPECT_EQ(p.status().playerID, 1);
    EXPECT_EQ(p.status().level, level);
    EXPECT_EQ(p.hero()->GetComponent<game::InventoryC>()->itemQuantity, carried) << "the snapshot's bag";
    EXPECT_EQ(p.status().health, p.status().maxHealth);
    EXPECT_NE(p.hero()->transform().Find("Garb"), nullptr);
    // The save recorded its position in this scene during this run: the retry starts there.
    EXPECT_LT(glm::length(p.hero()->transform().position() - saved), 0.6f);
}

}  // namespace
