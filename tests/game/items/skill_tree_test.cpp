// The skill tree: unlocking by level and prerequisites, learning with skill points,
// the slot icons and putting a learned skill on a shortcut.
#include <gtest/gtest.h>

#include "engine/input/session.h"
#include "engine/ui/widgets.h"
#include "game/items/skill_tree.h"
#include "tests/game/items/items_fixture.h"

namespace {

using namespace items_test;

// Checks how skill slots unlock, are paid for, change their icon and end up on a shortcut. A click
// on an open slot learns its skill, and a click on a learned slot opens the shortcut panel, whose
// SetSlot hands the selected skill to the hero's skill window. Points and level live in the hero's
// status and the learned list in the skill window, so the tests change those and then let the tree
// check them again. The first group builds a small tree from JSON and calls its methods; the
// second clicks through the shipped panel template.
class SkillTreeTest : public ItemsWorld {
protected:
    // Slots: 0 Fireball (level 1), 1 Ice Lance (level 1), 2 Bolt (level 5, needs Fireball and Ice Lance).
    eng::GameObject& Tree() {
        // Every slot is stored as locked, so an open slot in a test proves that the unlock check
        // has run. BoltButton is its own icon image, and therefore BoltIcon reads the sprite and
        // colour from that same object.
        return Spawn(R"({"name": "Tree", "components": [{"type": "SkillTreeCanvasC", "fields": {
            "skillPointText": "obj:Tree/Points", "shortcutPanel": "obj:Tree/Shortcuts", "skillSlots": [
              {"skillName": "Fireball", "skillId": 1, "unlockLevel": 1, "skPointUse": 1, "locked": true},
              {"skillName": "Ice Lance", "skillId": 2, "unlockLevel": 1, "skPointUse": 1, "locked": true},
              {"skillName": "Bolt", "skillId": 3, "unlockLevel": 5, "skPointUse": 2, "locked": true, "unlockConditionId": [1, 2]}]}}],
            "children": [
              {"name": "Points", "components": [{"type": "Text"}]},
              {"name": "Shortcuts", "active": false},
              {"name": "BoltButton", "components": [{"type": "Image"},
                 {"type": "SkillButtonCanvasC", "fields": {"buttonId": 2, "iconImageObj": "obj:Tree/BoltButton",
                  "icon": "sprite:ui/stick_knob", "iconLocked": "sprite:ui/button_round"}}]}]})");
    }
    static game::SkillTreeCanvasC& TreeOf(eng::GameObject& o) { return *o.GetComponent<game::SkillTreeCanvasC>(); }
    static eng::Image& BoltIcon(eng::GameObject& tree) {
        return *tree.transform().Find("BoltButton")->gameObject().GetComponent<eng::Image>();
    }
};

TEST_F(SkillTreeTest, ASlotNeedingTwoSkillsStaysLockedUntilBothAreLearnedAndTheLevelIsReached) {
    auto& hero = Hero();
    auto& tree = Tree();
    // The first frame runs the tree's unlock check: at level 1 with no prerequisites the first two
    // slots open, and Bolt stays shut.
    Frames(1);
    game::SkillTreeCanvasC& t = TreeOf(tree);
    EXPECT_FALSE(t.skillSlots[0].locked);
    EXPECT_FALSE(t.skillSlots[1].locked);
    EXPECT_TRUE(t.skillSlots[2].locked);
    // Five points cover the whole tree with one to spare: 1 + 1 for the first two skills and 2 for
    // Bolt leave 1 at the end.
    Status(hero).skillPoint = 5;
    t.ButtonSkillClick(0);
    EXPECT_TRUE(t.skillSlots[0].learned);
    EXPECT_TRUE(t.skillSlots[2].locked) << "one of two prerequisites";
    t.ButtonSkillClick(1);
    EXPECT_TRUE(t.skillSlots[2].locked) << "both learned, but level 1 of 5";
    // Writing the level directly does not unlock anything. The slot stays shut, and the click is
    // ignored, until CheckUnlockSkill looks at the conditions again.
    Status(hero).level = 5;
    t.ButtonSkillClick(2);
    EXPECT_FALSE(Skills(hero).HaveSkill(kBolt)) << "a locked slot ignores the click";
    t.CheckUnlockSkill();
    EXPECT_FALSE(t.skillSlots[2].locked);
    t.ButtonSkillClick(2);
    EXPECT_TRUE(Skills(hero).HaveSkill(kBolt));
    EXPECT_EQ(Status(hero).skillPoint, 1);
}

TEST_F(SkillTreeTest, LearningWithoutEnoughSkillPointsIsRefusedWithALogLine) {
    auto& hero = Hero();
    auto& tree = Tree();
    Frames(1);
    // The hero has no points and the slot costs 1. The refusal must leave the count at 0, not take
    // it to -1.
    TreeOf(tree).LearnSkill(0);
    EXPECT_TRUE(world().log.Contains("Not enough Skill Point"));
    EXPECT_FALSE(Skills(hero).HaveSkill(kFire));
    EXPECT_EQ(Status(hero).skillPoint, 0);
}

TEST_F(SkillTreeTest, TheSlotButtonShowsLockedThenGreyThenItsIcon) {
    auto& hero = Hero();
    auto& tree = Tree();
    Frames(1);
    eng::Image& icon = BoltIcon(tree);
    EXPECT_EQ(icon.sprite->name, "ui/button_round");
    EXPECT_EQ(icon.color, (eng::Color{1, 1, 1, 1}));
    // The prerequisites are given to the hero directly, past the tree, so the tree has to be told
    // to look again.
    Skills(hero).AddSkill(kFire);
    Skills(hero).AddSkill(kIce);
    Status(hero).level = 5;
    Status(hero).skillPoint = 2;
    // The order matters: the button is drawn from the slot's locked state, so the slot must be
    // unlocked before the button is updated.
    TreeOf(tree).CheckUnlockSkill();
    TreeOf(tree).UpdateSkillButton();
    EXPECT_EQ(icon.sprite->name, "ui/stick_knob");
    EXPECT_EQ(icon.color, (eng::Color{0.5f, 0.5f, 0.5f, 1}));
    // LearnSkill updates the button by itself, so no UpdateSkillButton call is needed before the
    // full colour is checked.
    TreeOf(tree).LearnSkill(2);
    EXPECT_EQ(icon.color, (eng::Color{1, 1, 1, 1}));
}

TEST_F(SkillTreeTest, ALearnedSlotOpensTheShortcutPanelWhichAssignsItsSkill) {
    auto& hero = Hero();
    auto& tree = Tree();
    Frames(1);
    Status(hero).skillPoint = 1;
    game::SkillTreeCanvasC& t = TreeOf(tree);
    // The first click spends the only point and learns the skill; the panel stays closed. Only the
    // second click, on a slot already learned, opens it.
    t.ButtonSkillClick(1);
    ASSERT_TRUE(t.skillSlots[1].learned);
    eng::GameObject& panel = tree.transform().Find("Shortcuts")->gameObject();
    EXPECT_FALSE(panel.activeSelf());
    t.ButtonSkillClick(1);
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_EQ(t.buttonSelect, 1);
    // The argument is the shortcut's index. The skill comes from buttonSelect: slot 1 holds Ice
    // Lance, which lands in skill[2].
    t.SetSlot(2);
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_EQ(Skills(hero).skill[2], kIce);
}

TEST_F(SkillTreeTest, ThePointTextFollowsTheHerosSkillPoints) {
    auto& hero = Hero();
    auto& tree = Tree();
    Status(hero).skillPoint = 3;
    Frames(1);
    EXPECT_EQ(tree.transform().Find("Points")->gameObject().GetComponent<eng::Text>()->text, "3");
}

}  // namespace

namespace {

using namespace items_test;

// Tests the template the game ships with, so the wiring of its buttons is covered as well as the
// methods behind them.
class SkillTreePanelTest : public ItemsWorld {
protected:
    // Clicks the middle of a widget of the panel through the real pointer path.
    void ClickWidget(eng::GameObject& panel, const char* path) {
        eng::Transform* t = panel.transform().Find(path);
        ASSERT_NE(t, nullptr) << path;
        // The click goes where the widget was last laid out, so a widget that has just been shown
        // needs a frame before this is called.
        eng::Rect r = t->gameObject().GetComponent<eng::RectTransform>()->screenRect();
        eng::Vec2 centre{r.x + r.width / 2, r.y + r.height / 2};
        eng::InputPlayer(eng::InputSession().Click(centre).Frame()).Run(world());
    }
};

TEST_F(SkillTreePanelTest, TheShippedPanelLearnsAndAssignsThroughItsButtons) {
    auto& hero = Hero();
    eng::GameObject* panel = world().Instantiate(world().templates().TryGet("skills/SkillTreePanel"), {}, eng::kIdentity);
    ASSERT_NE(panel, nullptr);
    Status(hero).skillPoint = 1;
    Frames(2);
    ClickWidget(*panel, "Frame/Slot0");
    ASSERT_TRUE(Skills(hero).HaveSkill(kFire)) << "slot 0 is Fireball";
    EXPECT_EQ(Status(hero).skillPoint, 0);
    EXPECT_EQ(panel->transform().Find("Frame/Points")->gameObject().GetComponent<eng::Text>()->text, "0");
    // The first click learned the skill, so the same button now leads to the shortcut chooser.
    ClickWidget(*panel, "Frame/Slot0");
    eng::GameObject& chooser = panel->transform().Find("ShortcutPanel")->gameObject();
    ASSERT_TRUE(chooser.activeSelf());
    Frames(1);  // laid out at the pointer
    ClickWidget(*panel, "ShortcutPanel/Shortcut2");
    // The widget names count from 1 and the shortcuts from 0, so Shortcut2 fills skill[1].
    EXPECT_EQ(Skills(hero).skill[1], kFire);
    EXPECT_FALSE(chooser.activeSelf());
    // The panel was instantiated directly and not opened from a running game, so the pause that
    // Close has to lift is set by hand.
    world().time.timeScale = 0;
    ClickWidget(*panel, "Frame/Close");
    EXPECT_EQ(world().time.timeScale, 1);
    EXPECT_FALSE(panel->activeSelf());
}

}  // namespace
