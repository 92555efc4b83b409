// The quest counter on places and pickups: counted once for a taken quest, kept when
// walked into before the quest is taken.
#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "game/quests/quest_progressive.h"
#include "tests/game/quests/quests_fixture.h"

namespace {

using namespace quests_test;

// Checks when QuestProgressiveC adds a step to a quest and when its object goes away. A Trigger
// counter acts when the hero's collider enters, while one spawned without a type acts on creation.
// Either way the quest has to be in the hero's log; a touch that cannot count leaves the object in
// place for a later one. The trigger tests call the handler directly, which fixes the order of
// contacts.
class QuestCounterTest : public QuestsWorld {};

TEST_F(QuestCounterTest, ACounterWalkedIntoBeforeItsQuestIsTakenStaysAndCountsLater) {
    eng::GameObject& hero = Hero();
    hero.AddComponent<eng::SphereCollider>();
    eng::GameObject& letter = Spawn(R"({"name": "Letter", "components": [
        {"type": "SphereCollider", "fields": {"isTrigger": true}},
        {"type": "QuestProgressiveC", "fields": {"questId": 2, "type": "Trigger"}}]})");
    Frames(1);
    auto& counter = *letter.GetComponent<game::QuestProgressiveC>();
    counter.OnTriggerEnter(*hero.GetComponent<eng::Collider>());
    // The frame gives a wrongly requested removal time to happen before the check.
    Frames(1);
    EXPECT_FALSE(letter.destroying());
    EXPECT_EQ(ProgressOf(2), 0);
    Log(hero).AddQuest(2);
    counter.OnTriggerEnter(*hero.GetComponent<eng::Collider>());
    EXPECT_EQ(ProgressOf(2), 1);
    // The mark is read with no frame in between, while the object can still be reached.
    EXPECT_TRUE(letter.destroying());
}

TEST_F(QuestCounterTest, AnAutoCounterCountsWhenCreated) {
    // The quest must be in the log before the drop is spawned, since creation is the only moment
    // it counts.
    eng::GameObject& hero = Hero(R"("questSlot": [3, 0, 0, 0, 0])");
    Frames(1);
    Spawn(R"({"name": "Drop", "components": [{"type": "QuestProgressiveC", "fields": {"questId": 3}}]})");
    Frames(1);
    EXPECT_EQ(Log(hero).CheckQuestProgress(3), 1);
}

TEST_F(QuestCounterTest, TwoHeroCollidersEnteringInOneFrameCountOnce) {
    eng::GameObject& hero = Hero(R"("questSlot": [2, 0, 0, 0, 0])");
    auto& body = hero.AddComponent<eng::SphereCollider>();
    auto& feet = hero.AddComponent<eng::BoxCollider>();
    eng::GameObject& letter = Spawn(R"({"name": "Letter", "components": [
        {"type": "SphereCollider", "fields": {"isTrigger": true}},
        {"type": "QuestProgressiveC", "fields": {"questId": 2, "type": "Trigger"}}]})");
    Frames(1);
    auto& counter = *letter.GetComponent<game::QuestProgressiveC>();
    counter.OnTriggerEnter(body);
    // No frame has run since the first contact, so the counter is still there and must know that
    // it has already counted.
    counter.OnTriggerEnter(feet);
    EXPECT_EQ(ProgressOf(2), 1);
}

TEST_F(QuestCounterTest, ATriggerCounterTouchedByABodyThatIsNotTheHeroStays) {
    Hero(R"("questSlot": [2, 0, 0, 0, 0])");
    // The ally has its own StatusC and QuestStatC, so it is refused for not being the hero and not
    // for lacking a component.
    eng::GameObject& ally = Spawn(R"({"name": "Ally", "tag": "Ally", "components": [
        {"type": "StatusC"}, {"type": "QuestStatC"}, {"type": "SphereCollider"}]})");
    eng::GameObject& letter = Spawn(R"({"name": "Letter", "components": [
        {"type": "SphereCollider", "fields": {"isTrigger": true}},
        {"type": "QuestProgressiveC", "fields": {"questId": 2, "type": "Trigger"}}]})");
    Frames(1);
    letter.GetComponent<game::QuestProgressiveC>()->OnTriggerEnter(*ally.GetComponent<eng::Collider>());
    Frames(1);
    EXPECT_FALSE(letter.destroying());
    EXPECT_EQ(ProgressOf(2), 0);
}

}  // namespace
