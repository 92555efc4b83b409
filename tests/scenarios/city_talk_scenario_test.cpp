// The city played through input only: the hero talks to Mara (pages typed and turned
// with E), takes Hilde's letters, picks them up, hands them in for the reward once and
// hears her cleared text; then takes Tobias's first wish, finds his coin, hands it in,
// and his chain offers the second quest.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/session.h"
#include "game/combat/status.h"
#include "game/core/interaction.h"
#include "game/events/dialogue.h"
#include "game/quests/quest_client.h"
#include "game/quests/quest_stat.h"
#include "game/quests/quest_trigger.h"
#include "tests/scenarios/key_player.h"
#include "tests/support/fixture.h"

namespace {

constexpr int kLetters = 10, kLuckyCoin = 14, kShrineCandle = 15;

TEST(CityTalkScenario, TalkTakeDoHandInOnceAndTheChainOffersItsSecondQuest) {
    auto owned = test::MakeWorld(3);
    eng::World& world = *owned;
    ASSERT_TRUE(world.LoadScene("City"));
    scenario::PathWalker player(world);
    player.Wait(10);
    eng::GameObject& hero = *player.hero();
    auto& log = *hero.GetComponent<game::QuestStatC>();
    auto& status = *hero.GetComponent<game::StatusC>();

    // Mara: two pages, typed out and turned with E.
    auto& mara = scenario::On<game::DialogueC>(world, "Mara");
    ASSERT_TRUE(player.WalkTo(scenario::PositionOf(world, "Mara"), 1.9f));
    ASSERT_TRUE(mara.enter);
    EXPECT_EQ(game::PromptOf(hero)->prompt(), "[E] Talk to Mara");
    player.Press("e");
    EXPECT_EQ(mara.s, 1);
    EXPECT_TRUE(mara.begin) << "the first page is being typed";
    EXPECT_EQ(world.time.timeScale, 0);
    player.Wait(420);
    EXPECT_EQ(mara.str[1], "daisies from the meadow past the camp.") << "typed out while paused";
    player.Press("e");
    EXPECT_EQ(mara.s, 2);
    player.Press("e");
    EXPECT_FALSE(mara.begin) << "E completes the page being typed";
    player.Press("e");
    EXPECT_TRUE(mara.talkFinish);
    EXPECT_EQ(world.time.timeScale, 1);

    // A letter walked over before the quest is taken stays for later.
    ASSERT_TRUE(player.WalkTo(scenario::PositionOf(world, "Letter 1"), 0.6f));
    EXPECT_EQ(game::QuestStatC::questProgress[kLetters], 0);
    ASSERT_NE(world.Find("Letter 1"), nullptr);

    // Hilde: three offer pages and acceptance.
    auto& hilde = scenario::On<game::QuestClientC>(world, "Hilde");
    ASSERT_TRUE(player.WalkTo(scenario::PositionOf(world, "Hilde"), 1.9f));
    ASSERT_TRUE(hilde.thisActive);
    for (int page = 1; page <= 3; ++page) {
        player.Press("e");
        EXPECT_TRUE(hilde.showGui) << "page " << page;
        EXPECT_EQ(hilde.showText, hilde.talkText[size_t(page - 1)].textLine1);
    }
    player.Press("e");
    ASSERT_TRUE(log.CheckQuestSlot(kLetters));
    EXPECT_EQ(world.time.timeScale, 1);

    for (const char* letter : {"Letter 1", "Letter 2", "Letter 3"})
        ASSERT_TRUE(player.WalkTo(scenario::PositionOf(world, letter), 0.6f)) << letter;
    ASSERT_EQ(log.CheckQuestProgress(kLetters), 3);

    // The hand-in pays once; then Hilde says her cleared text.
    ASSERT_TRUE(player.WalkTo(scenario::PositionOf(world, "Hilde"), 1.9f));
    const int level = status.level, exp = status.exp;
    player.Press("e");
    EXPECT_EQ(hilde.showText, hilde.finishQuestText[0].textLine1);
    player.Press("e");
    EXPECT_FALSE(log.CheckQuestSlot(kLetters));
    EXPECT_GE(game::QuestStatC::questProgress[kLetters], 12);
    const int paid = status.exp;
    EXPECT_TRUE(paid - exp == 60 || status.level > level) << "the letters pay 60 experience";
    player.Press("e");
    EXPECT_EQ(hilde.showText, hilde.alreadyFinishText[0].textLine1);
    player.Press("e");
    EXPECT_EQ(status.exp, paid) << "paid once";

    // Tobias: the first wish, the coin, the hand-in, and the second wish offered.
    auto& tobias = scenario::On<game::QuestTriggerC>(world, "Tobias");
    ASSERT_TRUE(player.WalkTo(scenario::PositionOf(world, "Tobias"), 1.9f));
    ASSERT_TRUE(tobias.enter);
    for (int k = 0; k < 4; ++k) player.Press("e");
    ASSERT_TRUE(log.CheckQuestSlot(kLuckyCoin));
    ASSERT_TRUE(player.WalkTo(scenario::PositionOf(world, "Coin"), 0.6f));
    ASSERT_EQ(log.CheckQuestProgress(kLuckyCoin), 1);
    ASSERT_TRUE(player.WalkTo(scenario::PositionOf(world, "Tobias"), 1.9f));
    player.Press("e");
    player.Press("e");
    EXPECT_FALSE(log.CheckQuestSlot(kLuckyCoin));
    EXPECT_EQ(tobias.questStep, 1);
    player.Press("e");
    auto& second = *tobias.InCharge();
    EXPECT_EQ(second.questId, kShrineCandle);
    EXPECT_TRUE(second.showGui);
    EXPECT_EQ(static_cast<game::QuestClientC&>(second).showText, second.talkText[0].textLine1);
}

}  // namespace
