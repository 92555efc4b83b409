// A friendship played through: talking with Rose in her garden befriends her, the mall's
// café then seats her and takes her on a date (she follows to the table, where the date's
// talk opens for her), the garden shows what the friendship unlocked, and a second slot
// started afterwards begins with none of it while the first slot keeps it.
#include <gtest/gtest.h>

#include "engine/input/session.h"
#include "engine/platform/prefs.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/interface.h"
#include "game/companions/dating.h"
#include "game/companions/spawn_partner.h"
#include "game/events/dialogue.h"
#include "game/flow/save_load.h"
#include "game/flow/title.h"
#include "game/items/inventory.h"
#include "tests/scenarios/key_player.h"
#include "tests/support/fixture.h"

namespace {

// Scene objects by name, hidden ones too.
eng::GameObject* Named(eng::World& world, std::string_view name) {
    for (eng::GameObject* o : world.objects())
        if (o->name == name && !o->destroying()) return o;
    return nullptr;
}
bool Shown(eng::World& world, std::string_view name) {
    eng::GameObject* o = Named(world, name);
    return o && o->activeInHierarchy();
}

class Player : public scenario::PathWalker {
public:
    using PathWalker::PathWalker;

    // Pages through a talk with E until `done` (the talk finished, or what it opens).
    template <class Done>
    bool TalkUntil(Done done) {
        for (int press = 0; press < 16 && !done(); ++press) {
            Press("e");
            Wait(200);  // the page types out (in unscaled time, while paused)
        }
        return done();
    }
    bool TalkThrough(game::Dialogue& talk) {
        return TalkUntil([&talk] { return talk.talkFinish; });
    }
    const eng::DrawRecord* Drawn(std::string_view caption, std::string_view style = {}) {
        for (const eng::DrawRecord* r : world_.Get<eng::Interface>().drawList().records())
            if ((caption.empty() || r->caption == caption) && (style.empty() || r->styleName == style)) return r;
        return nullptr;
    }
    bool Click(const eng::DrawRecord* r) {
        if (!r) return false;
        eng::InputPlayer(eng::InputSession().Click(r->ScreenCenter(world_.screen)).Frame()).Run(world_);
        Wait(2);
        return true;
    }
};

TEST(SwitchesDatingScenario, AFriendshipMadeByTalkingLeadsToADateShowsElsewhereAndStaysInItsSlot) {
    auto owned = test::MakeWorld(5);
    eng::World& world = *owned;
    auto& prefs = world.Get<eng::PrefStore>();
    ASSERT_TRUE(world.LoadScene("Rose"));
    Player player(world);
    player.Wait(10);
    eng::GameObject& hero = *player.hero();
    hero.GetComponent<game::InventoryC>()->cash = 1000;
    EXPECT_FALSE(Shown(world, "Bouquet"));

    // Rose's talk befriends her.
    auto& rose = *world.Find("Rose")->GetComponent<game::DialogueC>();
    ASSERT_TRUE(player.WalkTo(world.Find("Rose")->transform().position(), 1.9f));
    ASSERT_TRUE(player.TalkThrough(rose));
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
    ASSERT_TRUE(player.WalkTo(counter->transform().position(), 2.2f));
    auto& spot = *counter->GetComponent<game::Dating>();
    ASSERT_TRUE(player.TalkUntil([&spot] { return spot.begin; }));
    ASSERT_TRUE(player.Click(player.Drawn("Rose : LV 4\n Pay :300")));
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
    ASSERT_TRUE(player.Click(player.Drawn("", "talk")));
    ASSERT_TRUE(player.TalkThrough(table));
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
