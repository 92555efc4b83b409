// A friendship played through: talking with Rose in her garden befriends her, the mall's
// café then seats her and takes her on a date (she follows to the table, where the date's
// talk opens for her), the garden shows what the friendship unlocked, and a second slot
// started afterwards begins with none of it while the first slot keeps it.
#include <gtest/gtest.h>

#include "engine/platform/prefs.h"
#include "game/companions/dating.h"
#include "game/companions/spawn_partner.h"
#include "game/events/dialogue.h"
#include "game/flow/save_load.h"
#include "game/flow/title.h"
#include "game/items/inventory.h"
#include "tests/scenarios/campaign_player.h"
#include "tests/support/fixture.h"

namespace {

bool Shown(eng::World& world, std::string_view name) {
    eng::GameObject* o = campaign::Named(world, name);
    return o && o->activeInHierarchy();
}

TEST(SwitchesDatingScenario, AFriendshipMadeByTalkingLeadsToADateShowsElsewhereAndStaysInItsSlot) {
    auto owned = test::MakeWorld(5);
    eng::World& world = *owned;
    auto& prefs = world.Get<eng::PrefStore>();
    ASSERT_TRUE(world.LoadScene("Rose"));
    campaign::Player player(world);
    player.Wait(10);
    eng::GameObject& hero = *player.hero();
    hero.GetComponent<game::InventoryC>()->cash = 1000;
    EXPECT_FALSE(Shown(world, "Bouquet"));

    // Rose's talk befriends her.
    auto& rose = *world.Find("Rose")->GetComponent<game::DialogueC>();
    ASSERT_TRUE(player.Talk("Rose"));
    EXPECT_TRUE(rose.talkFinish);
    player.Wait(2);
    EXPECT_EQ(prefs.GetInt("LoveRose"), 1);

    // In the club room, reading the noticeboard (the probe's "[e] Check") finds Kaoru's
    // note, which befriends her, and the storeroom key, which opens its door.
    ASSERT_TRUE(world.LoadScene("Class"));
    player.Wait(10);
    ASSERT_TRUE(Shown(world, "Storeroom Door"));
    const eng::Vec3 board = world.Find("Club Noticeboard")->transform().position();
    ASSERT_TRUE(player.WalkTo({board.x, 0, board.z - 1.1f}, 0.4f));  // facing north, as the camera looks
    EXPECT_NE(player.Drawn("[e] Check"), nullptr);
    player.Press("e");
    EXPECT_EQ(prefs.GetInt("LoveKaoru"), 1);
    EXPECT_FALSE(Shown(world, "Storeroom Door"));
    hero.GetComponent<game::SaveLoad>()->SaveData();

    // The café seats her now, and its host's talk opens the dating window.
    ASSERT_TRUE(world.LoadScene("Mall"));
    player.Wait(10);
    EXPECT_TRUE(Shown(world, "Rose At The Cafe"));
    EXPECT_FALSE(Shown(world, "Reserved Card")) << "Kaoru's table is hers now";
    eng::GameObject* counter = world.Find("Cafe Counter");
    auto& spot = *counter->GetComponent<game::Dating>();
    ASSERT_TRUE(player.Talk("Cafe Counter", [&spot] { return spot.begin; }, 2.2f));
    ASSERT_TRUE(player.Click("Rose : LV 4\n Pay :300"));
    player.Wait(2);
    EXPECT_EQ(prefs.GetInt("LoveRose"), 2);
    EXPECT_EQ(hero.GetComponent<game::InventoryC>()->cash, 700);
    EXPECT_EQ(counter->GetComponent<game::Dating>(), nullptr) << "one date per visit";
    eng::GameObject* date = hero.GetComponent<game::SpawnPartnerC>()->currentPartner[0].get();
    ASSERT_NE(date, nullptr);

    // She follows to the table, where the date's talk opens for her.
    auto& table = *world.Find("Date Table")->GetComponent<game::DialogueDating>();
    ASSERT_TRUE(player.WalkTo(world.Find("Date Table")->transform().position(), 1.6f));
    player.Wait(120);
    ASSERT_TRUE(table.enter);
    EXPECT_EQ(table.player.get(), date);
    ASSERT_TRUE(player.Click("talk", true));
    player.Wait(2);
    ASSERT_TRUE(player.Talk("Date Table"));
    EXPECT_TRUE(table.talkFinish);
    EXPECT_TRUE(Shown(world, "Shared Dessert"));

    // Back in the garden, the friendship shows.
    ASSERT_TRUE(world.LoadScene("Rose"));
    player.Wait(5);
    EXPECT_TRUE(Shown(world, "Bouquet"));
    hero.GetComponent<game::SaveLoad>()->SaveData();

    // A new game in another slot starts with none of it.
    hero.GetComponent<game::SaveLoad>()->QuitGame();
    player.Wait(5);
    auto* title = world.FindObjectOfType<game::TitleC>();
    ASSERT_NE(title, nullptr);
    title->saveSlot = 1;
    title->NewGame();
    player.Wait(10);
    EXPECT_EQ(prefs.GetInt("LoveRose"), 0);
    ASSERT_TRUE(world.LoadScene("Rose"));
    player.Wait(5);
    EXPECT_FALSE(Shown(world, "Bouquet"));
    ASSERT_TRUE(world.LoadScene("Mall"));
    player.Wait(5);
    EXPECT_FALSE(Shown(world, "Rose At The Cafe"));

    // The first slot keeps its story.
    auto& store = static_cast<game::SaveLoadC&>(*player.hero()->GetComponent<game::SaveLoad>());
    store.saveSlot = 0;
    store.LoadData();
    player.Wait(5);
    EXPECT_EQ(prefs.GetInt("LoveRose"), 2);
}

}  // namespace
