// Spending status points in the status window and the status panel, and the buff icons.
#include <gtest/gtest.h>

#include "engine/ui/widgets.h"
#include "game/items/status_window.h"
#include "tests/game/items/items_fixture.h"

namespace {

using namespace items_test;

// Checks what a status point buys through a direct UpgradeStatusPoint call, through the "+" button
// of the immediate-mode window and through the retained panel. All three work on the hero's
// StatusC, where statusPoint is the budget they share. The window is read back from draw records
// and the panel from its Text and Button children, so a change shows only once a frame has drawn
// it. The buff icons come from the same StatusWindowC while its window is closed.
class StatusWindowTest : public ItemsWorld {};

// The numbers are totals after the spend, not gains. A fresh hero has 0 in the four statistics and
// 100 in health and mana, so a point in DEF gives def 1 and maxHealth 105, and a point in MATK
// gives matk 1 and maxMana 103.
struct SpendCase {
    const char* name;
    int statusId;
    int atk, def, matk, mdef, maxHealth, maxMana;
};

class SpendTest : public StatusWindowTest, public ::testing::WithParamInterface<SpendCase> {};

TEST_P(SpendTest, OnePointRaisesItsStatistic) {
    auto& hero = Hero();
    Frames(1);
    game::StatusC& s = Status(hero);
    // With two points, a spend that leaves 1 took exactly one, and a refused id must leave both.
    s.statusPoint = 2;
    const SpendCase& c = GetParam();
    bool spent = game::UpgradeStatusPoint(s, c.statusId);
    EXPECT_EQ(spent, c.statusId >= 0 && c.statusId <= 3);
    EXPECT_EQ(s.statusPoint, spent ? 1 : 2);
    EXPECT_EQ(s.atk, c.atk);
    EXPECT_EQ(s.def, c.def);
    EXPECT_EQ(s.matk, c.matk);
    EXPECT_EQ(s.mdef, c.mdef);
    EXPECT_EQ(s.maxHealth, c.maxHealth);
    EXPECT_EQ(s.maxMana, c.maxMana);
    // No frame runs after the call, so the total has to be recomputed inside the upgrade. The str
    // row carries this check with 1 on both sides; the other rows expect 0.
    EXPECT_EQ(s.addAtk, c.atk) << "recalculated";
}

// The name becomes the test's suffix, so it must be unique and fit for an identifier.
INSTANTIATE_TEST_SUITE_P(Cases, SpendTest,
                         ::testing::Values(SpendCase{"str", 0, 1, 0, 0, 0, 100, 100},
                                           SpendCase{"def", 1, 0, 1, 0, 0, 105, 100},
                                           SpendCase{"matk", 2, 0, 0, 1, 0, 100, 103},
                                           SpendCase{"mdef", 3, 0, 0, 0, 1, 100, 100},
                                           SpendCase{"unknown", 4, 0, 0, 0, 0, 100, 100}),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(StatusWindowTest, WithoutAPointNothingIsSpent) {
    auto& hero = Hero();
    Frames(1);
    EXPECT_FALSE(game::UpgradeStatusPoint(Status(hero), 0));
    EXPECT_EQ(Status(hero).atk, 0);
}

TEST_F(StatusWindowTest, TheKeyOpensTheWindowWhosePlusButtonSpendsAPoint) {
    auto& hero = Hero("", R"(, {"type": "StatusWindowC"})");
    Frames(1);
    Status(hero).statusPoint = 1;
    PressKey("c");
    ASSERT_TRUE(hero.GetComponent<game::StatusWindowC>()->show);
    EXPECT_EQ(world().time.timeScale, 0);
    const eng::DrawRecord* window = Drawn("Status", 0);
    ASSERT_NE(window, nullptr);
    EXPECT_NE(Drawn("Status Point", 0), nullptr);
    // The second "+" is DEF's.
    auto defPlus = [&]() -> const eng::DrawRecord* {
        // Records are walked in drawing order, so STR's button has to be drawn before DEF's. The
        // lookup is repeated for each use because a click changes what the next record carries.
        int seen = 0;
        for (const eng::DrawRecord* r : drawn().records())
            if (r->window == 0 && r->caption == "+" && ++seen == 2) return r;
        return nullptr;
    };
    ASSERT_NE(defPlus(), nullptr);
    EXPECT_FALSE(defPlus()->disabled);
    Click(defPlus());
    EXPECT_EQ(Status(hero).def, 1);
    EXPECT_EQ(Status(hero).maxHealth, 105);
    EXPECT_EQ(Status(hero).statusPoint, 0);
    ASSERT_NE(defPlus(), nullptr);
    EXPECT_TRUE(defPlus()->disabled) << "no point left: the buttons are shown disabled";
    // The disabled button is still in the list and is clicked on purpose, to show that the press
    // is ignored and not just greyed out.
    Click(defPlus());
    EXPECT_EQ(Status(hero).def, 1) << "no point left";
    EXPECT_NE(Drawn("X", 0), nullptr);
    EXPECT_FALSE(Drawn("X", 0)->disabled) << "the rest of the window is not";
    // The key must work while timeScale is 0, since it also ends the pause it began.
    PressKey("c");
    EXPECT_FALSE(hero.GetComponent<game::StatusWindowC>()->show);
    EXPECT_EQ(world().time.timeScale, 1);
}

TEST_F(StatusWindowTest, BuffIconsShowWhileTheirBuffRunsWithTheWindowClosed) {
    // The two icons use different textures, so the texture found tells which buff is running.
    auto& hero = Hero("", R"(, {"type": "StatusWindowC", "fields": {"braveIcon": "texture:ui/button_round", "faithIcon": "texture:ui/stick_knob"}})");
    Frames(1);
    Status(hero).ApplyBuff(3, 1.0f, 20);  // brave
    Frames(1);
    const eng::DrawRecord* brave = drawn().FindByTexture(eng::DrawKind::Texture, "ui/button_round");
    ASSERT_NE(brave, nullptr);
    EXPECT_EQ(brave->rect, (eng::Rect{360, 50, 40, 40}));
    EXPECT_EQ(drawn().FindByTexture(eng::DrawKind::Texture, "ui/stick_knob"), nullptr);
    // This ends 0.1 seconds after the one second given to ApplyBuff.
    Seconds(1.1f);
    EXPECT_EQ(drawn().FindByTexture(eng::DrawKind::Texture, "ui/button_round"), nullptr);
}

class StatusPanelTest : public StatusWindowTest {
protected:
    eng::GameObject& Panel() {
        // The fields point at children by path, and TextOf finds them by the same names, so a
        // renamed child must change in all these places.
        return Spawn(R"({"name": "StatusPanel", "components": [{"type": "StatusWindowCanvasC", "fields": {
            "lv": "obj:StatusPanel/Lv", "def": "obj:StatusPanel/Def", "totalDef": "obj:StatusPanel/TotalDef",
            "nextLv": "obj:StatusPanel/Next", "defUpButton": "obj:StatusPanel/DefUp"}}],
            "children": [{"name": "Lv", "components": [{"type": "Text"}]}, {"name": "Def", "components": [{"type": "Text"}]},
                         {"name": "TotalDef", "components": [{"type": "Text"}]}, {"name": "Next", "components": [{"type": "Text"}]},
                         {"name": "DefUp", "components": [{"type": "Image"}, {"type": "Button"}]}]})");
    }
    static std::string TextOf(eng::GameObject& panel, const char* child) {
        return panel.transform().Find(child)->gameObject().GetComponent<eng::Text>()->text;
    }
};

TEST_F(StatusPanelTest, SpendingOnDefRaisesMaxHealthByFiveAndTheShownDefenceTotalByOne) {
    auto& hero = Hero();
    auto& panel = Panel();
    Frames(1);
    game::StatusC& s = Status(hero);
    // The parts are written straight into StatusC, and the panel adds them up: 4 + 3 + 2 = 9.
    s.def = 4;
    s.addDef = 3;
    s.buffDef = 2;
    // The panel shows the experience still missing: 100 - 30 = 70.
    s.exp = 30;
    s.statusPoint = 1;
    Frames(1);
    EXPECT_EQ(TextOf(panel, "TotalDef"), "(9)");
    EXPECT_EQ(TextOf(panel, "Next"), "70");
    auto* up = panel.transform().Find("DefUp")->gameObject().GetComponent<eng::Button>();
    EXPECT_TRUE(up->interactable);
    // Id 1 is DEF, as in the SpendCase table.
    panel.GetComponent<game::StatusWindowCanvasC>()->UpgradeStatus(1);
    Frames(1);
    EXPECT_EQ(s.maxHealth, 105);
    EXPECT_EQ(TextOf(panel, "Def"), "5");
    EXPECT_EQ(TextOf(panel, "TotalDef"), "(10)");
    EXPECT_FALSE(up->interactable) << "no point left";
}

TEST_F(StatusPanelTest, ClosingThePanelResumesTheGameAndHidesIt) {
    Hero();
    auto& panel = Panel();
    Frames(1);
    // The panel was spawned already visible, so the pause is set by hand to give CloseMenu
    // something to undo.
    world().time.timeScale = 0;
    panel.GetComponent<game::StatusWindowCanvasC>()->CloseMenu();
    EXPECT_EQ(world().time.timeScale, 1);
    EXPECT_FALSE(panel.activeSelf());
}

}  // namespace
