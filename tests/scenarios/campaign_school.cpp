// The campaign's first chapter, played through keys and clicks only: the splash fades
// into the title, a new game starts in the first slot with a typed name and Kaito; in
// the classroom the supply cupboard bursts and its two young slimes are fought; the ring
// leads to the club room, where the stage's gold mark opens the curtain, the noticeboard
// is read and Erica befriended; back through the classroom into the city.
#include <gtest/gtest.h>

#include "engine/platform/advert.h"
#include "engine/platform/prefs.h"
#include "game/combat/status.h"
#include "tests/scenarios/campaign_chapters.h"
#include "tests/support/fixture.h"

namespace campaign {
namespace {

void NewGame(Player& p) {
    eng::World& world = p.world();
    ASSERT_EQ(world.activeScene(), "splash");
    ASSERT_TRUE(p.Until([&] { return world.activeScene() == "Title"; }, 6));
    p.Wait(2);
    ASSERT_TRUE(p.Click("OK")) << "the first run's card about adverts";
    ASSERT_TRUE(p.Click("Start Game", true));
    ASSERT_TRUE(p.Click("SLOT 1"));
    p.Wait(1);
    ASSERT_TRUE(p.Click("PLAYER"));
    for (int i = 0; i < 6; ++i) p.Tap("backspace");
    p.Type("Aki");
    ASSERT_TRUE(p.Click("Done", true));
    p.Wait(2);
    ASSERT_EQ(world.activeScene(), "Classroom");
    ASSERT_NE(p.hero(), nullptr);
    EXPECT_EQ(p.status().characterName, "Aki");
    EXPECT_EQ(p.status().playerID, 0) << "Kaito, the first character";
}

// Bumping the cupboard lets out two young slimes; both are fought down.
void Cupboard(Player& p) {
    eng::World& world = p.world();
    const eng::Vec3 cupboard = Named(world, "Supply Cupboard")->transform().position();
    // Walked into: its doors burst at the touch, a line tells what came out (E goes on).
    p.WalkTo(cupboard, 0.3f, 60 * 8);
    eng::GameObject& box = Named(world, "Ambush Canvas")->transform().Find("Box")->gameObject();
    ASSERT_TRUE(box.activeSelf()) << "the cupboard burst";
    EXPECT_FALSE(Named(world, "Doors")->activeSelf());
    ASSERT_TRUE(p.Until(
        [&] {
            if (!world.FindGameObjectsWithTag("Enemy").empty()) return true;
            p.Press("e", 30);
            return false;
        },
        10));
    EXPECT_EQ(world.FindGameObjectsWithTag("Enemy").size(), 2u);
    ASSERT_TRUE(p.FightAround(8, 60)) << "both young slimes fall";
}

// The club room: the gold mark on the stage, the noticeboard, Erica.
void ClubRoom(Player& p) {
    eng::World& world = p.world();
    auto& prefs = world.Get<eng::PrefStore>();
    ASSERT_TRUE(p.WalkOut("Door To Club Room", 20));
    p.CloseAdvert();
    ASSERT_TRUE(p.Until([&] { return world.activeScene() == "Class"; }, 4));
    p.Wait(10);

    ASSERT_TRUE(p.WalkTo(Named(world, "Stage Mark Volume")->transform().position(), 0.4f, 60 * 20));
    p.Wait(10);
    EXPECT_TRUE(Named(world, "Curtain Open")->activeSelf()) << "the gold mark opens the curtain";

    const eng::Vec3 board = Named(world, "Club Noticeboard")->transform().position();
    ASSERT_TRUE(p.WalkTo({board.x, 0, board.z - 1.1f}, 0.4f, 60 * 20));
    ASSERT_NE(p.Drawn("[e] Check"), nullptr);
    p.Press("e", 60);
    EXPECT_EQ(prefs.GetInt("LoveKaoru"), 1) << "Kaoru's note";

    ASSERT_TRUE(p.Talk("Erica"));
    p.Wait(10);
    EXPECT_EQ(prefs.GetInt("LoveErica"), 1) << "Erica's a friend";

    ASSERT_TRUE(p.WalkOut("Door To Classroom", 20));
    p.Wait(5);
    ASSERT_EQ(world.activeScene(), "Classroom");
}

}  // namespace

void PlaySchool(Player& p) {
    NewGame(p);
    if (::testing::Test::HasFatalFailure()) return;
    Cupboard(p);
    if (::testing::Test::HasFatalFailure()) return;
    ClubRoom(p);
    if (::testing::Test::HasFatalFailure()) return;
    ASSERT_TRUE(p.WalkOut("Door To City", 20));
    p.Wait(5);
    ASSERT_EQ(p.world().activeScene(), "City");
}

TEST(CampaignSchool, ANewGameFightsTheCupboardSlimesMakesFriendsAndReachesTheCity) {
    auto world = test::MakeWorld(7);
    ASSERT_TRUE(world->LoadScene(world->buildScenes().front()));
    Player p(*world);
    PlaySchool(p);
    EXPECT_TRUE(p.NoWarnings());
}

}  // namespace campaign
