// A character whose talk moves a taken quest on, once per talk read to the end.
#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "game/quests/quest_progressive_npc.h"
#include "tests/game/quests/quests_fixture.h"

namespace {

using namespace quests_test;

// Reads a scout's talk page by page and checks what a finished talk leaves behind: one step on
// quest 3, up to 3, and 2 added to event value 4. Whether the quest is in the hero's log is
// decided first, then any enabled condition; a refusal shows the normal talk and changes neither
// value. Scout walks the hero in, after which the tests step the talk with NextPage.
class ProgressiveNpcTest : public QuestsWorld {
protected:
    // A scout on quest 3 (finishProgress 3) with two counting pages; `fields` more fields.
    game::QuestProgressiveNPCC& Scout(const std::string& fields = "") {
        // The extra fields are pasted right after the last object, so they must begin with a
        // comma.
        eng::GameObject& o = Spawn(R"({"name": "Scout", "components": [
            {"type": "BoxCollider", "fields": {"isTrigger": true}},
            {"type": "QuestProgressiveNPCC", "fields": {"questId": 3,
              "normalTalkText": [{"textLine1": "Not now."}],
              "conditionPassText": [{"textLine1": "Report one."}, {"textLine1": "Report two."}],
              "setEventValueWhenFinish": {"enable": true, "eventId": 4, "values": 2, "setVal": "Plus"})" +
                                   fields + "}}]}");
        Frames(1);
        auto& npc = *o.GetComponent<game::QuestProgressiveNPCC>();
        npc.OnTriggerEnter(*hero->GetComponent<eng::Collider>());
        return npc;
    }
    // Steps until the talk closes; the pages' first lines shown on the way.
    std::string Talk(game::QuestProgressiveNPCC& npc) {
        std::string said;
        // The first step opens the talk and the closing step adds no text, so two pages take three
        // steps.
        do {
            npc.NextPage();
            if (npc.showGui) said += npc.showText + "|";
            Frames(1);
        } while (npc.showGui);
        return said;
    }

    void SetUp() override {
        hero = &Hero();
        hero->AddComponent<eng::SphereCollider>();
    }
    eng::Ref<eng::GameObject> hero;
};

TEST_F(ProgressiveNpcTest, AQuestNotTakenAlwaysGetsTheNormalTalkWhateverTheConditions) {
    // Event 4 is 0, so this condition holds, and the quest missing from the log must still win.
    auto& npc = Scout(R"(, "startConditionEvent": {"enable": true, "id": 4, "useValue": 0, "condition": "Equal"})");
    EXPECT_EQ(Talk(npc), "Not now.|");
    EXPECT_EQ(ProgressOf(3), 0);
    EXPECT_EQ(game::QuestStatC::eventId[4], 0);
}

TEST_F(ProgressiveNpcTest, EachFinishedTalkCountsOnceUpToFinishAndReappliesTheEventChange) {
    auto& npc = Scout();
    Log(*hero).AddQuest(3);
    // Progress stops at 3 while the event value keeps growing: the fourth talk leaves progress 3
    // and event value 8.
    for (int talk = 1; talk <= 4; ++talk) {
        EXPECT_EQ(Talk(npc), "Report one.|Report two.|") << "talk " << talk;
        EXPECT_EQ(ProgressOf(3), std::min(talk, 3));
        EXPECT_EQ(game::QuestStatC::eventId[4], 2 * talk);
    }
    EXPECT_EQ(world().time.timeScale, 1);
}

TEST_F(ProgressiveNpcTest, APageIsShownWithTheGamePausedAndThePressAfterTheLastCounts) {
    auto& npc = Scout();
    Log(*hero).AddQuest(3);
    npc.NextPage();
    EXPECT_TRUE(npc.showGui);
    EXPECT_EQ(world().time.timeScale, 0);
    Frames(1);
    npc.NextPage();
    EXPECT_EQ(ProgressOf(3), 0) << "still reading";
    Frames(1);
    npc.NextPage();
    EXPECT_FALSE(npc.showGui);
    EXPECT_EQ(ProgressOf(3), 1);
}

TEST_F(ProgressiveNpcTest, ARefusalEndsOnceTheQuestIsTaken) {
    auto& npc = Scout();
    EXPECT_EQ(Talk(npc), "Not now.|");
    // The flag is still up after the refusal, so the next talk has to decide afresh.
    EXPECT_TRUE(npc.cannotTakeQuest);
    Log(*hero).AddQuest(3);
    EXPECT_EQ(Talk(npc), "Report one.|Report two.|");
    EXPECT_EQ(ProgressOf(3), 1);
}

TEST_F(ProgressiveNpcTest, AnEnabledConditionDecidesWhileTheQuestIsTaken) {
    auto& npc = Scout(R"(, "startConditionProgress": {"enable": true, "id": 3, "useValue": 1, "condition": "Below"})");
    Log(*hero).AddQuest(3);
    // Progress 0 is below 1, so this talk passes, and the step it counts is what makes the next
    // one fail.
    EXPECT_EQ(Talk(npc), "Report one.|Report two.|");
    EXPECT_EQ(Talk(npc), "Not now.|") << "progress 1 is not below 1";
    EXPECT_EQ(ProgressOf(3), 1);
}

}  // namespace
