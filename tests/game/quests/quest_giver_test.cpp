// Quest givers and the quest trigger: offers, acceptance, a full log, refusals by the
// start conditions, hand-in with rewards once, cleared texts and chains.
#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "game/core/interaction.h"
#include "game/core/paged_talk.h"
#include "game/items/inventory.h"
#include "game/quests/quest_client.h"
#include "game/quests/quest_trigger.h"
#include "tests/game/quests/quests_fixture.h"

namespace {

using namespace quests_test;

// Puts a hero with an empty quest log into the world and runs one frame before a test body starts,
// so givers are spawned beside a hero that is already there. The helpers set a giver up as if the
// hero stood next to it, then drive it by direct calls instead of moving bodies through physics.
class QuestGiverTest : public QuestsWorld {
protected:
    QuestGiverTest() {
        hero = &Hero();
        Frames(1);
    }
    // Builds one JSON field holding n pages, numbered from 1: Pages("talkText", 2, "Offer") gives
    // "talkText": [{"textLine1": "Offer 1"}, {"textLine1": "Offer 2"}]. The number lets a test
    // tell which page is showing. There is no leading or trailing comma, so callers join the
    // pieces themselves.
    static std::string Pages(std::string_view field, int n, std::string_view word) {
        std::string out = "\"" + std::string(field) + "\": [";
        for (int k = 1; k <= n; ++k)
            out += std::string(k > 1 ? ", " : "") + R"({"textLine1": ")" + std::string(word) + " " + std::to_string(k) +
                   "\"}";
        return out + "]";
    }
    // The page counts fix how many steps the tests take: three offer pages need four steps to
    // accept, and the single finish page needs two to hand in.
    static std::string Texts() {
        return Pages("talkText", 3, "Offer") + ", " + Pages("ongoingQuestText", 1, "Ongoing") + ", " +
               Pages("finishQuestText", 1, "Finish") + ", " + Pages("alreadyFinishText", 1, "Cleared");
    }
    // A giver of quest `quest` in the hero's reach (as its volume would have it).
    game::QuestClientC& GiverC(int quest, std::string_view extra = "") {
        // The extra text is spliced in as raw JSON right after the last field, so it must bring
        // its own leading comma, as the start condition test does.
        eng::GameObject& o =
            Spawn(R"({"name": "Giver", "components": [{"type": "QuestClientC", "fields": {"questId": )" +
                  std::to_string(quest) + ", " + Texts() + ", " + Pages("beforeStartText", 1, "Not yet") +
                  std::string(extra) + "}}]}");
        auto& g = *o.GetComponent<game::QuestClientC>();
        g.questData = database;
        Reach(g);
        return g;
    }
    // This kind of giver talks through the DialogueC beside it, so tests call SetDialogue and then
    // turn pages on that object's PagedTalk.
    game::QuestClientS& GiverS(int quest) {
        eng::GameObject& o =
            Spawn(R"({"name": "GiverS", "components": [{"type": "DialogueC", "fields": {"offerPrompt": false}},
            {"type": "QuestClientS", "fields": {"questId": )" +
                  std::to_string(quest) + ", " + Texts() + "}}]}");
        auto& g = *o.GetComponent<game::QuestClientS>();
        g.questData = database;
        Reach(g);
        return g;
    }
    // Sets by hand what the tests need from a hero standing in range. The state of acceptQuest is
    // copied from the log at this moment, so a test that changes the log calls this again when it
    // wants the copy renewed.
    void Reach(game::QuestClient& g) {
        g.player = hero;
        g.enter = true;
        g.thisActive = true;
        if (game::QuestStatC* log = g.Log()) g.acceptQuest = log->CheckQuestSlot(g.questId);
    }
    // One press and one frame. The frame lets the interface draw, which the checks through Drawn
    // depend on.
    void Step(game::QuestClientC& g) {
        g.NextPage();
        Frames(1);
    }
    // Looks the log up through the current hero pointer, so it follows when a test replaces the
    // hero.
    game::QuestStatC& log() { return Log(*hero); }
    int exp() { return hero->GetComponent<game::StatusC>()->exp; }
    float scale() { return world().time.timeScale; }

    eng::GameObject* hero = nullptr;
};

TEST_F(QuestGiverTest, ThreeOfferPagesThenAcceptanceOnTheFourthPress) {
    game::QuestClientC& g = GiverC(2);
    for (int page = 1; page <= 3; ++page) {
        Step(g);
        EXPECT_TRUE(g.showGui);
        EXPECT_EQ(g.showText, "Offer " + std::to_string(page));
        EXPECT_EQ(scale(), 0);
        // Reading a page must not take the quest: it enters the log on the step that closes the
        // last page.
        EXPECT_FALSE(log().CheckQuestSlot(2));
    }
    Step(g);
    EXPECT_FALSE(g.showGui);
    EXPECT_EQ(scale(), 1);
    EXPECT_TRUE(log().CheckQuestSlot(2));
    EXPECT_TRUE(g.acceptQuest);
    Step(g);
    EXPECT_EQ(g.showText, "Ongoing 1") << "the next talk reminds";
}

TEST_F(QuestGiverTest, AFullLogShowsQuestFullForOneSecondAndTheQuestIsOfferedAgain) {
    // Five other quests fill the log. Quest 2 must not be among them, or the giver would not show
    // its offer.
    log().questSlot = {1, 3, 4, 5, 6};
    game::QuestClientC& g = GiverC(2);
    for (int k = 0; k < 4; ++k) Step(g);
    EXPECT_TRUE(g.showError);
    EXPECT_TRUE(LogHas("Full"));
    EXPECT_NE(Drawn("Quest Full..."), nullptr);
    // The two waits bracket the one second: the message still stands after 0.9 and is gone after
    // 1.1, which leaves room for the frame run inside Step.
    Seconds(0.9f);
    EXPECT_TRUE(g.showError);
    Seconds(0.2f);
    EXPECT_FALSE(g.showError);
    EXPECT_FALSE(log().CheckQuestSlot(2));
    Step(g);
    EXPECT_EQ(g.showText, "Offer 1");
}

TEST_F(QuestGiverTest, EightAboveTheFinishIsNotClearedNineIsAndSaysSoOnEachStep) {
    // Quest 2 finishes at 5, so 13 is still uncleared and 14 is the first cleared value. The quest
    // is not in the log, which is why 13 leads to the offer.
    ProgressOf(2) = 5 + 8;
    game::QuestClientC& g = GiverC(2);
    Step(g);
    EXPECT_EQ(g.showText, "Offer 1");
    // Ends the first talk, so the next step opens a new one and does not turn to the second offer
    // page.
    g.CloseTalk();
    ProgressOf(2) = 5 + 9;
    Step(g);
    EXPECT_EQ(g.showText, "Cleared 1");
    Step(g);
    EXPECT_FALSE(g.showGui);
    // One line comes from the step that opened the cleared text and one from the step that closed
    // it; the earlier talk at 13 added none.
    EXPECT_EQ(LogCount("Already Clear"), 2);
}

TEST_F(QuestGiverTest, StartConditionsRefuseOrOfferTheQuest) {
    struct Case {
        const char* conditions;
        int progress, event;
        const char* firstPage;
    };
    // Bigger is strict: 5 against 5 refuses and 6 passes. In the last row progress 0 is not above
    // 5, yet event value 1 is below 2, and the quest is offered.
    const Case cases[] = {
        {R"("startConditionProgress": {"enable": true, "id": 7, "useValue": 5, "condition": "Bigger"})", 5, 0,
         "Not yet 1"},
        {R"("startConditionProgress": {"enable": true, "id": 7, "useValue": 5, "condition": "Bigger"})", 6, 0,
         "Offer 1"},
        {R"("startConditionEvent": {"enable": true, "id": 3, "useValue": 1, "condition": "Equal"})", 0, 0, "Not yet 1"},
        {R"("startConditionEvent": {"enable": true, "id": 3, "useValue": 1, "condition": "Equal"})", 0, 1, "Offer 1"},
        // Both enabled: the event condition alone decides.
        {R"("startConditionProgress": {"enable": true, "id": 7, "useValue": 5, "condition": "Bigger"},
            "startConditionEvent": {"enable": true, "id": 3, "useValue": 2, "condition": "Below"})",
         0, 1, "Offer 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.conditions);
        // Both values are written for each row, even where one has no condition, because the
        // tables are static and would keep what the previous row left.
        ProgressOf(7) = c.progress;
        game::QuestStatC::eventId[3] = c.event;
        game::QuestClientC& g = GiverC(2, std::string(", ") + c.conditions);
        Step(g);
        EXPECT_EQ(g.showText, c.firstPage);
        g.CloseTalk();
        // The old giver is destroyed and a frame run before the next row spawns another one for
        // the same quest.
        world().Destroy(g.gameObject());
        Frames(1);
    }
}

TEST_F(QuestGiverTest, HandInPaysOnceClearsAndThenSaysTheClearedText) {
    log().questSlot = {2, 0, 0, 0, 0};
    ProgressOf(2) = 5;
    game::QuestClientC& g = GiverC(2);
    Step(g);
    EXPECT_EQ(g.showText, "Finish 1");
    // The only finish page is already open, so this step closes it and hands the quest in: 20 * 2
    // = 40 experience.
    Step(g);
    EXPECT_EQ(exp(), 40);
    EXPECT_TRUE(g.questFinish);
    // Clearing adds 10 to the finish value, 5 + 10 = 15, which is past the cleared threshold of
    // 14. That is what leads the later talk to the cleared text.
    EXPECT_EQ(ProgressOf(2), 15);
    EXPECT_TRUE(LogHas("Clear"));
    g.CheckQuestCondition();  // a hand-in widget pressed again
    EXPECT_EQ(exp(), 40) << "the rewards are paid once";
    Step(g);
    EXPECT_EQ(g.showText, "Cleared 1");
}

TEST_F(QuestGiverTest, ABoundHandInWidgetPaysOnlyForACompleteQuestInTheLog) {
    game::QuestClientC& g = GiverC(2);
    // The call comes straight from the test with no talk open, so the method itself has to check
    // both the log and the progress before it pays.
    g.CheckQuestCondition();
    EXPECT_EQ(exp(), 0) << "not taken";
    log().questSlot = {2, 0, 0, 0, 0};
    ProgressOf(2) = 4;
    g.CheckQuestCondition();
    EXPECT_EQ(exp(), 0) << "under way";
    ProgressOf(2) = 5;
    g.CheckQuestCondition();
    // The first call took the quest out of the log, so this one finds nothing to hand in; a second
    // payment would show as 80.
    g.CheckQuestCondition();
    EXPECT_EQ(exp(), 40);
    EXPECT_FALSE(log().CheckQuestSlot(2));
}

TEST_F(QuestGiverTest, ARewardThatDoesNotFitLeavesTheQuestCompleteAndSaysInventoryFull) {
    auto& bag = hero->AddComponent<game::InventoryC>();
    // Both slots hold other items, so reward item 5 can neither stack nor find a free place.
    bag.itemSlot = {7, 8};
    bag.itemQuantity = {1, 1};
    Db().questData[2].rewardItemID = {5};
    log().questSlot = {2, 0, 0, 0, 0};
    ProgressOf(2) = 5;
    game::QuestClientC& g = GiverC(2);
    g.CheckQuestCondition();
    // The giver checks for room before it pays anything. QuestClear called directly has no such
    // check and drops what does not fit, as the quest log tests show.
    EXPECT_EQ(exp(), 0) << "nothing paid";
    EXPECT_TRUE(g.showError);
    EXPECT_TRUE(log().CheckQuestSlot(2)) << "still in the log";
    EXPECT_EQ(ProgressOf(2), 5) << "complete, not cleared";
    Frames(1);
    EXPECT_NE(Drawn("Inventory Full"), nullptr);
    // A full log and a full bag both raise showError, so the caption is what tells the two
    // refusals apart.
    EXPECT_EQ(Drawn("Quest Full..."), nullptr);

    // Item id 0 marks a free slot. The quest stayed complete and in the log, so the same call now
    // succeeds without any new progress.
    bag.itemSlot[1] = 0;  // room made
    bag.itemQuantity[1] = 0;
    g.CheckQuestCondition();
    EXPECT_EQ(exp(), 40);
    EXPECT_FALSE(log().CheckQuestSlot(2));
}

TEST_F(QuestGiverTest, EachTalkStartsFromWhatTheLogHoldsNow) {
    game::QuestClientC& g = GiverC(2);
    for (int k = 0; k < 4; ++k) Step(g);
    ASSERT_TRUE(log().CheckQuestSlot(2));
    // Quest 2 is the only one taken and so sits in slot 0. The cancel goes through the log alone,
    // and the giver must find out when the next talk opens.
    log().CancelSlot(0);  // cancelled in the quest log meanwhile
    Step(g);
    EXPECT_EQ(g.showText, "Offer 1") << "offered again, not the reminder";
}

TEST_F(QuestGiverTest, OnlyTheHeroLeavingEndsTheTalk) {
    game::QuestClientC& g = GiverC(2);
    eng::GameObject& ally = Spawn(R"({"name": "Ally", "tag": "Ally", "components": [{"type": "SphereCollider"}]})");
    // A different object from the hero the giver holds, but with the Player tag. Its exit ends the
    // talk, so the tag decides who counts as the hero, not the object's identity.
    eng::GameObject& body = Spawn(R"({"name": "Body", "tag": "Player", "components": [{"type": "SphereCollider"}]})");
    Step(g);
    ASSERT_TRUE(g.showGui);
    g.OnTriggerExit(*ally.GetComponent<eng::Collider>());
    EXPECT_TRUE(g.enter);
    EXPECT_TRUE(g.thisActive);
    EXPECT_TRUE(g.showGui);
    EXPECT_EQ(scale(), 0);
    g.OnTriggerExit(*body.GetComponent<eng::Collider>());
    EXPECT_FALSE(g.enter);
    EXPECT_FALSE(g.thisActive);
    EXPECT_FALSE(g.showGui);
    // Leaving in the middle of a talk has to restore the time scale, or the game would stay paused
    // with no page left to close.
    EXPECT_EQ(scale(), 1);
}

TEST_F(QuestGiverTest, AQuestClientSUnderWayClosesItsDialogueWithNoMessage) {
    log().questSlot = {2, 0, 0, 0, 0};
    // Two of five: taken but not complete, so closing the dialogue must neither accept nor hand
    // in.
    ProgressOf(2) = 2;
    game::QuestClientS& g = GiverS(2);
    auto* talk = g.gameObject().GetComponent<game::PagedTalk>();
    ASSERT_NE(talk, nullptr);
    g.SetDialogue();
    Frames(1);
    EXPECT_TRUE(talk->PageOpen());
    Seconds(1);
    talk->NextPage();
    Frames(1);
    EXPECT_FALSE(talk->PageOpen());
    // Log, progress and questFinish are all compared, since a closing message handled as a hand-in
    // would change them.
    EXPECT_EQ(log().questSlot, (std::vector<int>{2, 0, 0, 0, 0}));
    EXPECT_EQ(ProgressOf(2), 2);
    EXPECT_FALSE(g.questFinish);
    EXPECT_EQ(scale(), 1);
}

TEST_F(QuestGiverTest, AQuestClientSTakesAndHandsInThroughItsDialoguesClosingMessage) {
    game::QuestClientS& g = GiverS(2);
    auto* talk = g.gameObject().GetComponent<game::PagedTalk>();
    g.SetDialogue();
    // SetDialogue has already opened the first page, so two calls turn to pages two and three and
    // the third closes the dialogue, which takes the quest. A QuestClientC needs four steps
    // because its first one opens the talk.
    for (int k = 0; k < 3; ++k) {
        Seconds(1);
        talk->NextPage();
    }
    Frames(1);
    EXPECT_TRUE(log().CheckQuestSlot(2));
    ProgressOf(2) = 5;
    // Renews acceptQuest from the log, which now holds the quest, before the second dialogue is
    // chosen.
    Reach(g);
    g.SetDialogue();
    Seconds(1);
    talk->NextPage();
    Frames(1);
    EXPECT_EQ(exp(), 40);
    EXPECT_TRUE(g.questFinish);
    EXPECT_EQ(ProgressOf(2), 15);
}

// ---- the trigger ----------------------------------------------------------------------

class QuestTriggerTest : public QuestGiverTest {
protected:
    // The order of the givers is the order of the chain. GiverC has already marked each one as in
    // reach, so that is undone here, and EnterChain then puts just the giver in charge within
    // reach.
    game::QuestTrigger& Chain(std::vector<game::QuestClientC*> givers) {
        eng::GameObject& o =
            Spawn(R"({"name": "Chain", "components": [{"type": "QuestTriggerC", "fields": {"questClients": []}}]})");
        auto& t = *o.GetComponent<game::QuestTrigger>();
        for (game::QuestClientC* g : givers) {
            g->enter = false;
            g->thisActive = false;
            t.questClients.push_back(&g->gameObject());
        }
        t.player = hero;
        return t;
    }
    // The sequence is checked first because it settles questStep, and InCharge answers from that.
    // It may be called again after progress changes to stand for a new entry.
    void EnterChain(game::QuestTrigger& t) {
        t.CheckQuestSequence();
        if (game::QuestClient* g = t.InCharge()) {
            g->s = 0;
            g->enter = true;
        }
        t.enter = true;
    }
    void Talk(game::QuestTrigger& t) {
        t.Talk();
        Frames(1);
    }
};

TEST_F(QuestTriggerTest, AClearedFirstQuestPutsTheSecondGiverInChargeAndTheLastStays) {
    game::QuestClientC& a = GiverC(2);
    game::QuestClientC& b = GiverC(3);
    game::QuestTrigger& t = Chain({&a, &b});
    ProgressOf(2) = 15;
    EnterChain(t);
    EXPECT_EQ(t.questStep, 1);
    // Quest 3 finishes at 3, so 13 is cleared too. There is no third giver, so the step stays at 1
    // and the last giver goes on answering.
    ProgressOf(3) = 13;
    EnterChain(t);
    EXPECT_EQ(t.questStep, 1);
    Talk(t);
    EXPECT_EQ(b.showText, "Cleared 1");
}

TEST_F(QuestTriggerTest, TheChainOffersTheSecondQuestAfterTheFirstIsHandedIn) {
    game::QuestClientC& a = GiverC(2);
    game::QuestClientC& b = GiverC(3);
    game::QuestTrigger& t = Chain({&a, &b});
    EnterChain(t);
    // Three talks show the offer pages and the fourth accepts, just as with a lone giver.
    for (int k = 0; k < 4; ++k) Talk(t);
    ASSERT_TRUE(log().CheckQuestSlot(2));
    ProgressOf(2) = 5;
    Talk(t);
    EXPECT_EQ(a.showText, "Finish 1");
    Talk(t);
    EXPECT_TRUE(a.questFinish);
    // The hand-in itself moves the chain on and puts the second giver in reach; EnterChain is not
    // called again in between.
    EXPECT_EQ(t.questStep, 1);
    EXPECT_TRUE(b.enter);
    Talk(t);
    EXPECT_EQ(b.showText, "Offer 1");
}

// E reaches a giver, alone or in a chain, through the hero's prompt or on an open page:
// a chest offered beside it answers the key alone.
TEST_F(QuestTriggerTest, EStepsATalkOnlyThroughThePromptOrOnAnOpenPage) {
    // Replaces the hero from the constructor. The database link is set by hand because Hero() does
    // that just for the characters it spawns itself.
    hero = &test::SpawnHero(world());
    Log(*hero).questDataBase = database;
    for (const bool chained : {false, true}) {
        game::QuestClientC& g = GiverC(chained ? 3 : 2);
        if (chained) EnterChain(Chain({&g}));
        // The frame lets the talk offer itself first, so the chest comes later and takes the
        // prompt from it.
        Frames(1);
        eng::GameObject& chest = world().CreateObject("Chest");
        game::OfferInteraction(*hero, chest, "Open", "Open");
        PressKey("e");
        EXPECT_FALSE(g.showGui) << "chained " << chained << ": the chest holds the prompt";
        game::WithdrawInteraction(*hero, chest);
        Frames(1);  // the talk's offer comes back
        PressKey("e");
        EXPECT_EQ(g.showText, "Offer 1") << "chained " << chained << ": one step for the press";
        PressKey("return");
        EXPECT_EQ(g.showText, "Offer 2") << "chained " << chained << ": the keys turn an open page";
        g.CloseTalk();
        // With its page closed and the hero out of reach, the first giver no longer answers the
        // keys pressed in the second pass.
        g.enter = false;
    }
}

TEST_F(QuestTriggerTest, ATriggerWithNoGiversLogsOneLineAndDoesNothing) {
    game::QuestTrigger& t = Chain({});
    Frames(1);
    t.enter = true;
    t.Talk();
    t.CheckQuestSequence();
    Frames(1);
    // Two frames, a talk and a sequence check all meet the empty list, yet the line appears once,
    // so it does not flood the log.
    EXPECT_EQ(LogCount("Quest trigger Chain has no quest givers"), 1);
    EXPECT_EQ(t.questStep, 0);
}

}  // namespace
