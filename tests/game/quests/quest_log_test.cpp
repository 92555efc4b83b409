// The quest log: taking, counting, clearing and cancelling quests, the event values,
// the rewards, and the legacy window on the real interface.
#include <gtest/gtest.h>

#include "engine/platform/prefs.h"
#include "game/items/inventory.h"
#include "tests/game/quests/quests_fixture.h"

namespace {

using namespace quests_test;
using Slots = std::vector<int>;

// Adds nothing to the shared fixture. Tests that need a hero spawn their own, because the starting
// slots differ and are passed as JSON.
class QuestLogTest : public QuestsWorld {};

TEST_F(QuestLogTest, ASixthQuestIsRefusedAsFullAndTheLogIsUnchanged) {
    auto& hero = Hero();
    Frames(1);
    game::QuestStatC& log = Log(hero);
    // The result of AddQuest means "the log is full", not "the quest was taken", so false is the
    // answer for each quest that goes in.
    for (int q = 1; q <= 5; ++q) EXPECT_FALSE(log.AddQuest(q));
    EXPECT_EQ(log.questSlot, (Slots{1, 2, 3, 4, 5}));
    EXPECT_TRUE(log.AddQuest(6));
    EXPECT_TRUE(LogHas("Full"));
    EXPECT_EQ(log.questSlot, (Slots{1, 2, 3, 4, 5}));
}

TEST_F(QuestLogTest, TakingAQuestTwiceIsRefusedAndChangesNothing) {
    auto& hero = Hero(R"("questSlot": [3, 7, 0, 0, 0])");
    Frames(1);
    // False again, as for a successful take. Only the log line and the unchanged slots show that
    // this was a refusal.
    EXPECT_FALSE(Log(hero).AddQuest(7));
    EXPECT_TRUE(LogHas("You Already Accept this Quest"));
    EXPECT_EQ(Log(hero).questSlot, (Slots{3, 7, 0, 0, 0}));
}

TEST_F(QuestLogTest, AClearedQuestIsNotTakenAgain) {
    auto& hero = Hero();
    Frames(1);
    ProgressOf(4) = 5 + 9;  // the lowest value that counts as cleared
    EXPECT_FALSE(Log(hero).AddQuest(4));
    EXPECT_EQ(Log(hero).questSlot, (Slots{0, 0, 0, 0, 0}));
    EXPECT_TRUE(LogHas("Quest 4 is already cleared"));
    ProgressOf(4) = 5 + 8;  // below the threshold: still takeable
    EXPECT_FALSE(Log(hero).AddQuest(4));
    EXPECT_EQ(Log(hero).questSlot[0], 4);
}

TEST_F(QuestLogTest, ProgressStopsAtTheFinishAndClearingAddsTenAndFreesTheSlot) {
    auto& hero = Hero(R"("questSlot": [1, 3, 2, 0, 0])");
    Frames(1);
    game::QuestStatC& log = Log(hero);
    // Counts 1, 2 and 3, and the fourth call is held at the finish value.
    for (int i = 0; i < 4; ++i) log.Progress(3);
    EXPECT_EQ(ProgressOf(3), 3) << "quest 3 finishes at 3";
    // Quest 3 stands second in the log, so each call names slot index 1.
    EXPECT_EQ(LogCount("Quest Slot =1"), 4) << "the slot is logged even when nothing is added";
    log.Clear(3);
    // 3 + 10 = 13, above the cleared threshold of 3 + 9 = 12. The quests behind it move up, so no
    // gap is left at index 1.
    EXPECT_EQ(ProgressOf(3), 13);
    EXPECT_EQ(log.questSlot, (Slots{1, 2, 0, 0, 0}));
    // The table holds 13, but the query answers 0 for a quest that is not in the log. Code that
    // needs the stored value has to read the table.
    EXPECT_EQ(log.CheckQuestProgress(3), 0);
    EXPECT_FALSE(log.CheckQuestSlot(3));
}

TEST_F(QuestLogTest, ProgressOfAQuestNotTakenIsIgnored) {
    auto& hero = Hero(R"("questSlot": [1, 0, 0, 0, 0])");
    Frames(1);
    Log(hero).Progress(2);
    // Without the check on the log, this would leave the progress at 10.
    Log(hero).Clear(2);
    EXPECT_EQ(ProgressOf(2), 0);
    Log(hero).Progress(1);
    EXPECT_EQ(Log(hero).CheckQuestProgress(1), 1);
    EXPECT_EQ(Log(hero).CheckQuestProgress(2), 0);
}

TEST_F(QuestLogTest, QuestZeroIsNeverTakenEvenWithFreeSlots) {
    auto& hero = Hero(R"("questSlot": [5, 0, 0, 0, 0])");
    Frames(1);
    // Zero marks a free slot, and four of them are here, so a plain search for the id would
    // wrongly find a match.
    EXPECT_FALSE(Log(hero).CheckQuestSlot(0));
    EXPECT_TRUE(Log(hero).CheckQuestSlot(5));
    EXPECT_EQ(Log(hero).CheckQuestProgress(0), 0);
}

TEST_F(QuestLogTest, SortingPacksTheTakenQuestsToTheFrontInOrder) {
    auto& hero = Hero(R"("questSlot": [0, 4, 0, 2, 6])");
    Frames(1);
    Log(hero).SortQuest();
    // Packing keeps the relative order 4, 2, 6; it does not sort by quest number.
    EXPECT_EQ(Log(hero).questSlot, (Slots{4, 2, 6, 0, 0}));
}

TEST_F(QuestLogTest, EventValuesAreSetRaisedAndLowered) {
    struct Case {
        int con;
        int expected;
    };
    // With a value of 5 and an operand of 2, con 0 sets 2, 1 adds to 7, 2 subtracts to 3, and the
    // other two values tried leave 5.
    for (Case c : {Case{0, 2}, Case{1, 7}, Case{2, 3}, Case{3, 5}, Case{-1, 5}}) {
        // The table is static, so each pass starts it at 5 again.
        game::QuestStatC::eventId[4] = 5;
        game::QuestStatC::SetEventValue(4, 2, c.con);
        EXPECT_EQ(game::QuestStatC::eventId[4], c.expected) << "con " << c.con;
    }
}

TEST_F(QuestLogTest, AnEventValueOutsideTheTableIsIgnoredWithALogLine) {
    // A copy of the whole table, so a write that landed on some other entry would be noticed as
    // well.
    std::vector<int> before = game::QuestStatC::eventId;
    game::QuestStatC::SetEventValue(50, 1, 0);
    game::QuestStatC::SetEventValue(-1, 1, 0);
    EXPECT_EQ(game::QuestStatC::eventId, before);
    EXPECT_EQ(LogCount("Event value 50 is outside the event table"), 1);
    EXPECT_TRUE(LogHas("Event value -1 is outside the event table"));
}

TEST_F(QuestLogTest, TheProgressTableGrowsToTheDatabaseOnTheFirstFrameKeepingItsValues) {
    // Must come before the first frame, since that is when the table is fitted to the database.
    // The value written next goes into the table at its old size and has to survive the growth.
    Db().questData.resize(70);
    ProgressOf(7) = 2;
    Hero();
    Frames(1);
    EXPECT_EQ(game::QuestStatC::questProgress.size(), 70u);
    EXPECT_EQ(ProgressOf(7), 2);
    EXPECT_EQ(ProgressOf(69), 0);
}

TEST_F(QuestLogTest, ClearingPaysTheExperienceOnceAndOnlyTheCaller) {
    auto& hero = Hero(R"("questSlot": [2, 0, 0, 0, 0])");
    Frames(1);
    game::StatusC& s = *hero.GetComponent<game::StatusC>();
    // Set far above the 40 points to be paid, so the experience limit plays no part in the count.
    s.maxExp = 1000;
    // Paying and closing are two separate steps: QuestClear gives the reward, while Clear updates
    // the log and pays nothing more.
    Db().QuestClear(2, &hero);
    Log(hero).Clear(2);
    EXPECT_EQ(s.exp, 40);
    Db().QuestClear(99, &hero);
    Db().QuestClear(2, nullptr);
    EXPECT_EQ(s.exp, 40) << "unknown quests and a missing player pay nothing";
}

TEST_F(QuestLogTest, TheRewardPaysCashExperienceItemsAndEquipmentAndWhatDoesNotFitIsLost) {
    // This hero has an inventory but no quest log, so the reward is paid to the components alone.
    // The bag starts with one item 4, one free slot and a single free equipment place.
    auto& hero = test::SpawnCharacter(
        world(),
        {.name = "Hero",
         .tag = "Player",
         .statistics = R"("maxExp": 1000)",
         .components =
             R"({"type": "InventoryC", "fields": {"cash": 5, "itemSlot": [4, 0], "itemQuantity": [1, 0], "equipment": [0]}})"});
    Frames(1);
    game::Quest& q = Db().questData[6];
    q.rewardCash = 70;
    q.rewardExp = 30;
    q.rewardItemID = {4, 9, 8};  // 4 stacks, 9 takes the free slot, 8 finds the bag full
    // Equipment 2 takes the one free place and 3 is lost.
    q.rewardEquipmentID = {2, 3};
    Db().QuestClear(6, &hero);
    auto& bag = *hero.GetComponent<game::InventoryC>();
    EXPECT_EQ(bag.cash, 75);
    EXPECT_EQ(hero.GetComponent<game::StatusC>()->exp, 30);
    EXPECT_EQ(bag.itemSlot, (std::vector<int>{4, 9}));
    EXPECT_EQ(bag.itemQuantity, (std::vector<int>{2, 1}));
    EXPECT_EQ(bag.equipment, (std::vector<int>{2}));
}

TEST_F(QuestLogTest, TheDeathSnapshotCarriesTheQuestTablesButNotTheEventValues) {
    auto& hero = Hero(R"("questSlot": [4, 2, 0, 0, 0])");
    Frames(1);
    ProgressOf(4) = 3;
    // A value other than zero, so the missing key below cannot be put down to an empty entry being
    // skipped.
    game::QuestStatC::eventId[1] = 6;
    hero.GetComponent<game::StatusC>()->SaveData();
    auto& p = world().Get<eng::PrefStore>();
    // The size keys hold the table lengths; the others end in the quest id for progress and in the
    // slot index for the log.
    EXPECT_EQ(p.GetInt("TempQuestSize"), 50);
    EXPECT_EQ(p.GetInt("TempQuestp4"), 3);
    EXPECT_EQ(p.GetInt("TempQuestSlotSize"), 5);
    EXPECT_EQ(p.GetInt("TempQuestslot0"), 4);
    EXPECT_EQ(p.GetInt("TempQuestslot1"), 2);
    EXPECT_FALSE(p.HasKey("TempEventID1"));
}

// ---- The legacy window ----

TEST_F(QuestLogTest, QOpensTheLogPausedAndShowsEachTakenQuestWithItsCount) {
    auto& hero = Hero(R"("useLegacyUi": true, "questSlot": [2, 3, 0, 0, 0])");
    Frames(1);
    ProgressOf(3) = 2;
    PressKey("q");
    EXPECT_TRUE(Log(hero).menu);
    EXPECT_EQ(world().time.timeScale, 0);
    // The second argument limits the search to window 5, so the same caption drawn elsewhere would
    // not count.
    const eng::DrawRecord* title = Drawn("Quest 3", 5);
    ASSERT_NE(title, nullptr);
    EXPECT_NE(Drawn("Task 3 (2 / 3)", 5), nullptr);
    EXPECT_NE(Drawn("Task 2 (0 / 5)", 5), nullptr);
    EXPECT_EQ(CountDrawn("Cancel"), 2) << "free rows draw nothing";
    PressKey("q");
    EXPECT_FALSE(Log(hero).menu);
    EXPECT_EQ(world().time.timeScale, 1);
}

TEST_F(QuestLogTest, QWhileAnotherWindowHasPausedTheGameDoesNotOpenTheLog) {
    auto& hero = Hero();
    Frames(1);
    // Stands in for another window. The legacy window is enabled on this hero, so the pause is
    // what keeps the key from working.
    world().time.timeScale = 0;
    PressKey("q");
    EXPECT_FALSE(Log(hero).menu);
    EXPECT_EQ(Drawn("Quest Log"), nullptr);
}

TEST_F(QuestLogTest, QDoesNothingWithoutTheLegacyWindow) {
    auto& hero = Hero(R"("useLegacyUi": false)");
    Frames(1);
    PressKey("q");
    EXPECT_FALSE(Log(hero).menu);
}

TEST_F(QuestLogTest, CancelOnARowDropsThatQuestAndPacksTheRest) {
    auto& hero = Hero(R"("questSlot": [3, 7, 9, 0, 0])");
    Frames(1);
    ProgressOf(7) = 4;
    Log(hero).OnOffMenu();
    Frames(1);
    std::vector<const eng::DrawRecord*> cancels;
    for (const eng::DrawRecord* r : drawn().records())
        if (r->caption == "Cancel") cancels.push_back(r);
    // Stops the test before cancels[1] is read from a list that may be too short.
    ASSERT_EQ(cancels.size(), 3u);
    // The second row holds quest 7. Its count drops from 4 to 0, so taking it again would start
    // from the beginning.
    Click(cancels[1]);
    EXPECT_EQ(Log(hero).questSlot, (Slots{3, 9, 0, 0, 0}));
    EXPECT_EQ(ProgressOf(7), 0);
    EXPECT_TRUE(Log(hero).menu);
}

TEST_F(QuestLogTest, TheCloseButtonResumesTheGame) {
    auto& hero = Hero();
    Frames(1);
    Log(hero).OnOffMenu();
    Frames(1);
    Click(Drawn("X", 5));
    EXPECT_FALSE(Log(hero).menu);
    EXPECT_EQ(world().time.timeScale, 1);
}

TEST_F(QuestLogTest, AWindowDraggedOffScreenComesBackWhenOpenedAgain) {
    auto& hero = Hero();
    Frames(1);
    game::QuestStatC& log = Log(hero);
    EXPECT_EQ(log.originalRect, (eng::Rect{360, 140, 480, 490}));
    log.OnOffMenu();
    // -70 is the first whole value that counts as off screen here; -69 below is still accepted.
    // The window is open at this point, so the two toggles that follow close it and open it again.
    log.windowRect.x = -70;
    log.OnOffMenu();
    log.OnOffMenu();
    EXPECT_EQ(log.windowRect, log.originalRect);
    log.windowRect.x = -69;
    log.OnOffMenu();
    log.OnOffMenu();
    EXPECT_EQ(log.windowRect.x, -69) << "a window still on screen stays where it was put";
}

}  // namespace
