// The camp's errand chain played through input only: Hugo sends the hero to Bram the
// smith, whose talk counts the quest and sets the event value that opens Hugo's next
// quest; the hand-in moves the chain on and Hugo offers "The Lost Scout".
#include <gtest/gtest.h>

#include "game/quests/quest_client.h"
#include "game/quests/quest_progressive_npc.h"
#include "game/quests/quest_stat.h"
#include "game/quests/quest_trigger.h"
#include "tests/scenarios/key_player.h"
#include "tests/support/fixture.h"

namespace {

constexpr int kWordToTheSmith = 6, kLostScout = 7, kSmithHeard = 1;

TEST(CampQuestsScenario, HugosErrandToTheSmithIsTakenCountedHandedInAndOpensTheScoutQuest) {
    auto owned = test::MakeWorld(3);
    eng::World& world = *owned;
    ASSERT_TRUE(world.LoadScene("BaseCamp"));
    scenario::PathWalker player(world);
    player.Wait(10);
    auto& log = *player.hero()->GetComponent<game::QuestStatC>();
    auto& hugo = scenario::On<game::QuestTriggerC>(world, "Hugo");
    auto& bram = scenario::On<game::QuestProgressiveNPCC>(world, "Bram");

    // Bram before the errand: his usual grumble, nothing counted.
    ASSERT_TRUE(player.WalkTo(scenario::PositionOf(world, "Bram"), 1.9f));
    for (int k = 0; k < 2; ++k) player.Press("e");
    EXPECT_EQ(game::QuestStatC::eventId[kSmithHeard], 0);

    ASSERT_TRUE(player.WalkTo(scenario::PositionOf(world, "Hugo"), 1.9f));
    ASSERT_TRUE(hugo.enter);
    for (int k = 0; k < 3; ++k) player.Press("e");  // two offer pages, then acceptance
    ASSERT_TRUE(log.CheckQuestSlot(kWordToTheSmith));

    ASSERT_TRUE(player.WalkTo(scenario::PositionOf(world, "Bram"), 1.9f));
    for (int k = 0; k < 3; ++k) player.Press("e");  // two pages, then the talk counts
    EXPECT_FALSE(bram.showGui);
    EXPECT_EQ(log.CheckQuestProgress(kWordToTheSmith), 1);
    EXPECT_EQ(game::QuestStatC::eventId[kSmithHeard], 1);

    ASSERT_TRUE(player.WalkTo(scenario::PositionOf(world, "Hugo"), 1.9f));
    for (int k = 0; k < 2; ++k) player.Press("e");  // the hand-in page, then the reward
    EXPECT_FALSE(log.CheckQuestSlot(kWordToTheSmith));
    EXPECT_EQ(hugo.questStep, 1);
    player.Press("e");
    auto& scout = static_cast<game::QuestClientC&>(*hugo.InCharge());
    EXPECT_EQ(scout.questId, kLostScout);
    EXPECT_EQ(scout.showText, scout.talkText[0].textLine1) << "offered, not refused: the smith has heard";
}

}  // namespace
