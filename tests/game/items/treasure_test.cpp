// Treasure chests: pages read one press at a time with the game paused, then the
// reveal; read again, they reveal again.
#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "game/items/treasure.h"
#include "tests/game/items/inventory_fixture.h"

namespace {

using namespace inventory_test;

// Takes a chest with three pages through its talk: each E shows the next page, and the press after
// the last one swaps the closed child for the open ones and restores time. Enter has to come
// before the key, since the chest answers only while the hero is inside. The trigger handlers are
// called directly and the bodies stay where they are. Results are read from the chest's fields,
// its children's active flags and the world's timeScale.
class TreasureTest : public InventoryWorld {
protected:
    TreasureTest() {
        hero = &Hero();
        hero->AddComponent<eng::SphereCollider>();
        hero->transform().SetPosition({30, 0, 0});  // out of the volume until a test walks it in
        // Each child starts in the state opposite to the one the reveal gives it, so all three
        // must change.
        chest = &Spawn(R"({"name": "Chest", "components": [
            {"type": "BoxCollider", "fields": {"isTrigger": true}},
            {"type": "Treasure", "fields": {
              "message": [{"textLine1": "One"}, {"textLine1": "Two"}, {"textLine1": "Three"}],
              "muncul": "obj:Chest/Open", "munculjuga": "obj:Chest/Loot", "hilang": "obj:Chest/Closed"}}],
            "children": [{"name": "Open", "active": false}, {"name": "Loot", "active": false}, {"name": "Closed"}]})");
        Frames(1);
    }
    game::Treasure& Box() { return *chest->GetComponent<game::Treasure>(); }
    // `body` walks in; a frame later the hero's prompt offers the chest.
    void Enter(eng::GameObject& body) {
        Box().OnTriggerEnter(*body.GetComponent<eng::Collider>());
        Frames(1);
    }
    bool Active(const char* child) { return chest->transform().Find(child)->gameObject().activeSelf(); }
    float TimeScale() { return world().time.timeScale; }

    eng::Ref<eng::GameObject> hero, chest;
};

TEST_F(TreasureTest, ThreePagesThenTheFourthPressRevealsAndRestoresTime) {
    Enter(*hero);
    // The field s holds the number of the page on show, from 1 to 3, and goes back to 0 when the
    // talk ends.
    for (int page = 1; page <= 3; ++page) {
        PressKey("e");
        EXPECT_EQ(Box().s, page);
        EXPECT_TRUE(Box().showGui);
        EXPECT_EQ(TimeScale(), 0);
        EXPECT_FALSE(Active("Open"));
    }
    PressKey("e");
    EXPECT_FALSE(Box().showGui);
    EXPECT_TRUE(Box().talkFinish);
    EXPECT_EQ(Box().s, 0);
    EXPECT_EQ(TimeScale(), 1);
    EXPECT_TRUE(Active("Open"));
    EXPECT_TRUE(Active("Loot"));
    EXPECT_FALSE(Active("Closed"));
}

TEST_F(TreasureTest, TheLastPageSendsItsMessageToItsTarget) {
    Box().sendMsgWhenFinish = "OnOffMenu";
    Box().sendMsgTarget = hero;  // the inventory window opening shows that the message arrived
    Enter(*hero);
    for (int press = 0; press < 4; ++press) PressKey("e");
    EXPECT_TRUE(Inv(*hero).menu);
}

TEST_F(TreasureTest, TheChestCanBeReadAgainAndRevealsAgain) {
    Enter(*hero);
    for (int press = 0; press < 4; ++press) PressKey("e");
    // Closed is put back by hand; if it stayed hidden, the last check would pass without a second
    // reveal.
    chest->transform().Find("Closed")->gameObject().SetActive(true);
    PressKey("e");
    EXPECT_EQ(Box().s, 1);
    EXPECT_FALSE(Box().talkFinish);
    // These presses show pages 2 and 3 and then finish.
    for (int press = 0; press < 3; ++press) PressKey("e");
    EXPECT_FALSE(Active("Closed"));
}

TEST_F(TreasureTest, ItDoesNotOpenOverAnotherWindowsPauseOrForABodyThatIsNotTheHero) {
    eng::GameObject& ally = Spawn(R"({"name": "Ally", "tag": "Ally", "components": [{"type": "SphereCollider"}]})");
    Enter(ally);
    PressKey("e");
    EXPECT_EQ(Box().s, 0) << "only the hero enters";
    Enter(*hero);
    // This stands in for another window's pause. The chest must not start under it, because ending
    // a talk sets timeScale back to 1.
    world().time.timeScale = 0;
    PressKey("e");
    EXPECT_EQ(Box().s, 0);
    EXPECT_FALSE(Box().showGui);
}

TEST_F(TreasureTest, LeavingClosesThePageAndGivesTimeBack) {
    Enter(*hero);
    // One press leaves page 1 open and time stopped, so leaving has something to undo.
    PressKey("e");
    Box().OnTriggerExit(*hero->GetComponent<eng::Collider>());
    EXPECT_FALSE(Box().enter);
    EXPECT_FALSE(Box().showGui);
    EXPECT_EQ(Box().s, 0);
    EXPECT_EQ(TimeScale(), 1);
}

}  // namespace
