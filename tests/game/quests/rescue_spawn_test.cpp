// Captives freed for a taken quest, and objects spawned only while a quest stands
// within a progress window.
#include <gtest/gtest.h>

#include "engine/anim/animation.h"
#include "engine/anim/clip.h"
#include "engine/physics/collider.h"
#include "game/quests/quest_progressive.h"
#include "game/quests/rescue_quest.h"
#include "game/quests/spawn_from_quest.h"
#include "tests/game/quests/quests_fixture.h"

namespace {

using namespace quests_test;

// Holds a hero already inside the captive's trigger, so a test can free it with a key press or a
// direct call.
class RescueTest : public QuestsWorld {
protected:
    void SetUp() override {
        // The template file is added before the captive that names it is spawned.
        AddFile("templates/test/Puff.json", R"({"name": "Puff"})");
        hero = &Hero();
        // The hero needs a collider because the trigger entry is reported by hand with one as its
        // argument.
        hero->AddComponent<eng::SphereCollider>();
        captive = &Spawn(R"({"name": "Captive", "components": [
            {"type": "BoxCollider", "fields": {"isTrigger": true}},
            {"type": "RescueQuestC", "fields": {"questId": 2, "disappearEffect": "template:test/Puff"}}]})");
        Frames(1);
        Rescue().OnTriggerEnter(*hero->GetComponent<eng::Collider>());
    }
    game::RescueQuestC& Rescue() { return *captive->GetComponent<game::RescueQuestC>(); }
    bool PuffExists() { return world().Find("Puff(Clone)") != nullptr; }

    // The references turn false once their object is destroyed, which is how the tests see that
    // the captive has vanished.
    eng::Ref<eng::GameObject> hero, captive;
};

TEST_F(RescueTest, PressedTwiceItCountsOnceAndWithoutAClipVanishesAfterAMoment) {
    Log(*hero).AddQuest(2);
    PressKey("e");
    // The key press has already freed the captive, so this second activation must not raise the
    // progress to 2.
    Rescue().Activate();
    EXPECT_TRUE(Rescue().clear);
    EXPECT_EQ(ProgressOf(2), 1);
    // Without a clip the captive is still there after 0.25 seconds and gone by 0.35.
    Seconds(0.25f);
    EXPECT_TRUE(captive);
    Seconds(0.1f);
    EXPECT_FALSE(captive);
    EXPECT_TRUE(PuffExists());
    EXPECT_EQ(ProgressOf(2), 1);
}

TEST_F(RescueTest, ACaptiveWhoseQuestIsNotTakenIsNotFreedAndCountsOnceItIs) {
    Rescue().Activate();
    Seconds(1);
    // A refused attempt must leave clear unset, or the later activation would be ignored as a
    // repeat and the quest could not count it.
    EXPECT_FALSE(Rescue().clear);
    EXPECT_TRUE(captive);
    Log(*hero).AddQuest(2);
    Rescue().Activate();
    EXPECT_EQ(ProgressOf(2), 1);
}

TEST_F(RescueTest, AFreeingClipIsPlayedAndWaitedFor) {
    eng::Ref<eng::GameObject> bound = &Spawn(R"({"name": "Bound", "components": [
        {"type": "RescueQuestC", "fields": {"questId": 2, "npcModel": "obj:Bound/Body", "npcAnimation": "clip:humanoid/attack1"}}],
        "children": [{"name": "Body", "components": [{"type": "Animation", "fields": {"playAutomatically": false}}]}]})");
    Frames(1);
    auto& rescue = *bound->GetComponent<game::RescueQuestC>();
    // This object has no collider of its own, so the hero's entry is reported directly.
    rescue.OnTriggerEnter(*hero->GetComponent<eng::Collider>());
    Log(*hero).AddQuest(2);
    rescue.Activate();
    EXPECT_TRUE(bound->transform().Find("Body")->gameObject().GetComponent<eng::Animation>()->isPlaying());
    // Read from the clip itself, so the test holds if the clip's length changes.
    const float length = rescue.npcAnimation->length;
    ASSERT_GT(length, 0);
    // The same short wait as without a clip, now counted from the end of the animation: present at
    // length + 0.25, gone at length + 0.35.
    Seconds(length + 0.25f);
    EXPECT_TRUE(bound);
    Seconds(0.1f);
    EXPECT_FALSE(bound);
}

class SpawnFromQuestTest : public QuestsWorld {
protected:
    // The object's name comes from inside the template, "Bandit Camp", not from the file name, and
    // Camps counts by that name.
    SpawnFromQuestTest() { AddFile("templates/test/Camp.json", R"({"name": "Bandit Camp"})"); }
    // Additional fields are appended as raw JSON and must start with a comma.
    void Spawner(const std::string& fields = "") {
        Spawn(R"({"name": "Spawner", "components": [{"type": "SpawnFromQuestC", "fields": {"questId": 2,
            "spawnPrefab": "template:test/Camp")" +
              fields + "}}]}");
    }
    int Camps() {
        int n = 0;
        for (eng::GameObject* o : world().objects()) n += o->name == "Bandit Camp";
        return n;
    }
};

TEST_F(SpawnFromQuestTest, WithTheDefaultsItSpawnsWhileTheQuestIsInTheLogAndNeverAfterItIsCleared) {
    struct Case {
        const char* state;
        bool taken;
        int progress;
        int camps;
    } cases[] = {
        {"not taken", false, 0, 0}, {"just taken", true, 0, 1}, {"nearly done", true, 4, 1}, {"cleared", false, 15, 0}};
    for (const Case& c : cases) {
        eng::GameObject& hero = Hero(c.taken ? R"("questSlot": [2, 0, 0, 0, 0])" : R"("questSlot": [0, 0, 0, 0, 0])");
        // The quest's state is complete before the spawner exists, because the spawner decides
        // once and would not react to a later change.
        ProgressOf(2) = c.progress;
        Spawner();
        Frames(2);
        EXPECT_EQ(Camps(), c.camps) << c.state;
        for (eng::GameObject* o : world().objects())
            if (o->name == "Bandit Camp" || o->name == "Spawner") world().Destroy(*o);
        // The hero goes as well, so the next row's spawner cannot read the log of an earlier one.
        world().Destroy(hero);
        Frames(1);
    }
}

TEST_F(SpawnFromQuestTest, AProgressWindowIsAboveInclusiveAndBelowExclusive) {
    for (int p : {1, 2, 3, 4}) {
        eng::GameObject& hero = Hero(R"("questSlot": [2, 0, 0, 0, 0])");
        ProgressOf(2) = p;
        Spawner(R"(, "progressAbove": 2, "progressBelow": 4)");
        Frames(2);
        // With a window from 2 up to 4, progress 2 and 3 spawn a camp while 1 and 4 do not.
        EXPECT_EQ(Camps(), p == 2 || p == 3 ? 1 : 0) << "progress " << p;
        for (eng::GameObject* o : world().objects())
            if (o->name == "Bandit Camp" || o->name == "Spawner") world().Destroy(*o);
        world().Destroy(hero);
        Frames(1);
    }
}

TEST_F(SpawnFromQuestTest, AHeroCreatedAfterTheSpawnersFirstFrameStillDecidesIt) {
    Spawner();
    // With no hero there is nothing to judge by. The spawner must keep waiting through these
    // frames and not settle on spawning nothing.
    Frames(3);
    EXPECT_EQ(Camps(), 0);
    Hero(R"("questSlot": [2, 0, 0, 0, 0])");
    Frames(2);
    EXPECT_EQ(Camps(), 1);
    // The spawned object keeps the template's plain name, unlike the rescue effect, which is found
    // with "(Clone)" added.
    EXPECT_EQ(world().Find("Bandit Camp")->name, "Bandit Camp");
    Frames(5);
    EXPECT_EQ(Camps(), 1) << "decided once";
}

}  // namespace
