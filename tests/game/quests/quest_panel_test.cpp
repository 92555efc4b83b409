// The shipped retained-widget quest panel: refresh, cancel and close, through its buttons.
#include <gtest/gtest.h>

#include "engine/ui/widgets.h"
#include "game/quests/quest_panel.h"
#include "tests/game/quests/quests_fixture.h"

namespace {

using namespace quests_test;

// Works on the shipped panel template, so the child names and button bindings in that template are
// tested along with the code. Panel must be called first, because the other helpers look inside
// the object it creates.
class QuestPanelTest : public QuestsWorld {
protected:
    // The shipped panel, given `hero` and the test's quest database as the interface set would.
    game::QuestUiCanvasC& Panel(eng::GameObject* hero) {
        panel = world().Instantiate(world().templates().TryGet("quests/QuestPanel"), {}, eng::kIdentity);
        auto& p = *panel->GetComponent<game::QuestUiCanvasC>();
        p.player = hero;
        p.database = database;
        return p;
    }
    // Finds a part by its path below the panel, such as Frame/Row1/Cancel, with rows counted from
    // 0 like the log slots.
    eng::GameObject& Row(int k, const char* part) {
        return panel->transform().Find("Frame/Row" + std::to_string(k) + "/" + part)->gameObject();
    }
    const std::string& Text(int k, const char* part) { return Row(k, part).GetComponent<eng::Text>()->text; }
    // Clicks the middle of a widget through the real pointer path.
    void ClickWidget(eng::GameObject& o) {
        // The screen rectangle comes from the layout, so a test runs frames before it clicks.
        eng::Rect r = o.GetComponent<eng::RectTransform>()->screenRect();
        eng::InputPlayer(eng::InputSession().Click({r.x + r.width / 2, r.y + r.height / 2}).Frame()).Run(world());
    }
    eng::Ref<eng::GameObject> panel;
};

TEST_F(QuestPanelTest, RowsShowTheTakenQuestsAndHideTheTaskAndButtonOfFreeRows) {
    auto& hero = Hero(R"("questSlot": [3, 5, 0, 0, 0])");
    Frames(1);
    ProgressOf(3) = 1;
    game::QuestUiCanvasC& p = Panel(&hero);
    p.UpdateQuestDetails();
    EXPECT_EQ(Text(0, "Title"), "Quest 3");
    EXPECT_EQ(Text(0, "Task"), "Task 3 (1 / 3)");
    EXPECT_EQ(Text(1, "Title"), "Quest 5");
    EXPECT_EQ(Text(2, "Title"), "") << "a free row shows the empty record's name";
    EXPECT_TRUE(Row(1, "Task").activeSelf());
    EXPECT_TRUE(Row(1, "Cancel").activeSelf());
    EXPECT_FALSE(Row(2, "Task").activeSelf());
    EXPECT_FALSE(Row(2, "Cancel").activeSelf());
    // The panel looks up the database component behind the object it was given and keeps it here.
    EXPECT_TRUE(p.db);
    EXPECT_FALSE(panel->transform().Find("Frame/Empty")->gameObject().activeSelf());
    Log(hero).questSlot = {0, 0, 0, 0, 0};
    // The panel is refreshed by an explicit call after the slots change; the same call that fills
    // the rows also decides whether the empty notice shows.
    p.UpdateQuestDetails();
    EXPECT_TRUE(panel->transform().Find("Frame/Empty")->gameObject().activeSelf()) << "an empty log says so";
}

TEST_F(QuestPanelTest, CancelOnARowDropsItsQuestAndRefreshes) {
    auto& hero = Hero(R"("questSlot": [3, 7, 9, 0, 0])");
    Frames(1);
    ProgressOf(7) = 2;
    Panel(&hero).UpdateQuestDetails();
    Frames(2);  // laid out
    ClickWidget(Row(1, "Cancel"));
    EXPECT_EQ(Log(hero).questSlot, (std::vector<int>{3, 9, 0, 0, 0}));
    EXPECT_EQ(ProgressOf(7), 0);
    // Quest 9 moved from the third row to the second. UpdateQuestDetails is not called again here,
    // so the cancel button has to refresh the panel itself.
    EXPECT_EQ(Text(1, "Title"), "Quest 9");
    EXPECT_FALSE(Row(2, "Cancel").activeSelf());
}

TEST_F(QuestPanelTest, WithoutAHeroNothingHappens) {
    auto& hero = Hero(R"("questSlot": [3, 0, 0, 0, 0])");
    Frames(1);
    game::QuestUiCanvasC& p = Panel(nullptr);
    p.UpdateQuestDetails();
    // Both calls must return quietly without a player. The hero in the world still holds quest 3
    // in slot 0, which shows that the panel does not go looking for one.
    p.CancelQuest(0);
    EXPECT_EQ(Text(0, "Title"), "");
    EXPECT_EQ(Log(hero).questSlot[0], 3);
}

TEST_F(QuestPanelTest, CloseResumesTheGameAndHidesThePanel) {
    Hero();
    Panel(nullptr);
    Frames(2);
    // Paused after the layout frames, as an open panel would have it, so that the restored scale
    // can only come from the close button. No player is set, so closing must work without one.
    world().time.timeScale = 0;
    ClickWidget(panel->transform().Find("Frame/Close")->gameObject());
    EXPECT_EQ(world().time.timeScale, 1);
    EXPECT_FALSE(panel->activeSelf());
}

}  // namespace
