// The retained-widget quest panel: refresh, cancel and close.
#include <gtest/gtest.h>

#include "engine/ui/widgets.h"
#include "game/quests/quest_panel.h"
#include "tests/game/quests/quests_fixture.h"

namespace {

using namespace quests_test;

class QuestPanelTest : public QuestsWorld {
protected:
    game::QuestUiCanvasC& Panel(eng::GameObject* hero) {
        std::string rows;
        for (int k = 0; k < 5; ++k) {
            std::string n = std::to_string(k);
            rows += std::string(k ? "," : "") + R"({"name": "Title)" + n + R"(", "components": [{"type": "Text"}]},
                {"name": "Task)" + n + R"(", "components": [{"type": "Text"}]}, {"name": "Cancel)" + n + R"("})";
        }
        panel = &Spawn(R"({"name": "QuestPanel", "components": [{"type": "QuestUiCanvasC", "fields": {
            "questName": ["obj:QuestPanel/Title0", "obj:QuestPanel/Title1", "obj:QuestPanel/Title2", "obj:QuestPanel/Title3", "obj:QuestPanel/Title4"],
            "questDescription": ["obj:QuestPanel/Task0", "obj:QuestPanel/Task1", "obj:QuestPanel/Task2", "obj:QuestPanel/Task3", "obj:QuestPanel/Task4"],
            "cancelButton": ["obj:QuestPanel/Cancel0", "obj:QuestPanel/Cancel1", "obj:QuestPanel/Cancel2", "obj:QuestPanel/Cancel3", "obj:QuestPanel/Cancel4"]}}],
            "children": [)" + rows + "]}");
        auto& p = *panel->GetComponent<game::QuestUiCanvasC>();
        p.player = hero;
        p.database = database;
        return p;
    }
    eng::Text& Row(const char* kind, int k) {
        return *panel->transform().Find(kind + std::to_string(k))->gameObject().GetComponent<eng::Text>();
    }
    bool Shown(const char* kind, int k) {
        return panel->transform().Find(kind + std::to_string(k))->gameObject().activeSelf();
    }
    eng::Ref<eng::GameObject> panel;
};

TEST_F(QuestPanelTest, RowsShowTheTakenQuestsAndHideTheTaskAndButtonOfFreeRows) {
    auto& hero = Hero(R"("questSlot": [3, 5, 0, 0, 0])");
    Frames(1);
    ProgressOf(3) = 1;
    game::QuestUiCanvasC& p = Panel(&hero);
    p.UpdateQuestDetails();
    EXPECT_EQ(Row("Title", 0).text, "Quest 3");
    EXPECT_EQ(Row("Task", 0).text, "Task 3 (1 / 3)");
    EXPECT_EQ(Row("Title", 1).text, "Quest 5");
    EXPECT_EQ(Row("Title", 2).text, "") << "a free row shows the empty record's name";
    EXPECT_TRUE(Shown("Task", 1));
    EXPECT_TRUE(Shown("Cancel", 1));
    EXPECT_FALSE(Shown("Task", 2));
    EXPECT_FALSE(Shown("Cancel", 2));
    EXPECT_TRUE(p.db);
}

TEST_F(QuestPanelTest, CancelDropsTheRowsQuestAndRefreshes) {
    auto& hero = Hero(R"("questSlot": [3, 7, 9, 0, 0])");
    Frames(1);
    ProgressOf(7) = 2;
    game::QuestUiCanvasC& p = Panel(&hero);
    p.CancelQuest(1);
    EXPECT_EQ(Log(hero).questSlot, (std::vector<int>{3, 9, 0, 0, 0}));
    EXPECT_EQ(ProgressOf(7), 0);
    EXPECT_EQ(Row("Title", 1).text, "Quest 9");
    EXPECT_FALSE(Shown("Cancel", 2));
}

TEST_F(QuestPanelTest, WithoutAHeroNothingHappens) {
    auto& hero = Hero(R"("questSlot": [3, 0, 0, 0, 0])");
    Frames(1);
    game::QuestUiCanvasC& p = Panel(nullptr);
    p.UpdateQuestDetails();
    p.CancelQuest(0);
    EXPECT_EQ(Row("Title", 0).text, "");
    EXPECT_EQ(Log(hero).questSlot[0], 3);
}

TEST_F(QuestPanelTest, CloseResumesTheGameAndHidesThePanel) {
    Hero();
    Frames(1);
    game::QuestUiCanvasC& p = Panel(nullptr);
    world().time.timeScale = 0;
    p.CloseMenu();
    EXPECT_EQ(world().time.timeScale, 1);
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(QuestPanelTest, TheShippedPanelShowsTheLogAndCancelsAndClosesThroughItsButtons) {
    auto& hero = Hero(R"("questSlot": [3, 5, 0, 0, 0])");
    eng::GameObject* shipped = world().Instantiate(world().templates().TryGet("quests/QuestPanel"), {}, eng::kIdentity);
    ASSERT_NE(shipped, nullptr);
    auto& p = *shipped->GetComponent<game::QuestUiCanvasC>();
    p.player = &hero;
    p.database = database;
    Frames(2);
    p.UpdateQuestDetails();
    auto row = [&](int k, const char* part) -> eng::GameObject& {
        return shipped->transform().Find("Frame/Row" + std::to_string(k) + "/" + part)->gameObject();
    };
    EXPECT_EQ(row(0, "Title").GetComponent<eng::Text>()->text, "Quest 3");
    EXPECT_EQ(row(1, "Task").GetComponent<eng::Text>()->text, "Task 5 (0 / 5)");
    EXPECT_FALSE(row(2, "Cancel").activeSelf());
    auto click = [&](eng::GameObject& o) {
        eng::Rect r = o.GetComponent<eng::RectTransform>()->screenRect();
        eng::InputPlayer(eng::InputSession().Click({r.x + r.width / 2, r.y + r.height / 2}).Frame()).Run(world());
    };
    click(row(0, "Cancel"));
    EXPECT_EQ(Log(hero).questSlot, (std::vector<int>{5, 0, 0, 0, 0}));
    EXPECT_EQ(row(0, "Title").GetComponent<eng::Text>()->text, "Quest 5");
    world().time.timeScale = 0;
    click(shipped->transform().Find("Frame/Close")->gameObject());
    EXPECT_EQ(world().time.timeScale, 1);
    EXPECT_FALSE(shipped->activeSelf());
}

}  // namespace
