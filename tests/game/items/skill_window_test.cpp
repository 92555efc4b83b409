// The skill window: learning, shortcuts, the banner, and the window on the real interface.
#include <gtest/gtest.h>

#include "engine/render/material.h"
#include "engine/ui/widgets.h"
#include "game/combat/attack_trigger.h"
#include "tests/game/items/items_fixture.h"

namespace {

using namespace items_test;

// Checks the hero's skill window: the learned list, the shortcuts with their buttons and attack
// slots, the banner, and the window worked by mouse and key. Learning puts a skill id into the
// list, and assigning copies that skill's record to a shortcut, its button image and the attack
// controller. Most tests run a frame before they act, because the first frame also applies the
// saved shortcuts. Opening the window stops the time scale and closing it sets the scale back to
// 1.
class SkillWindowTest : public ItemsWorld {};

TEST_F(SkillWindowTest, LearningPacksFromTheFrontSkipsKnownSkillsAndStopsWhenFull) {
    auto& hero = Hero(R"("skillListSlot": [0, 0, 0])");
    Frames(1);
    game::SkillWindowC& w = Skills(hero);
    // Each new id goes into the first empty entry, in the order learned and not sorted by id. The
    // repeated Ice Lance changes nothing, and with three entries filled the fourth skill is
    // dropped.
    w.AddSkill(kIce);
    w.AddSkill(kFire);
    w.AddSkill(kIce);
    EXPECT_EQ(w.skillListSlot, (std::vector<int>{kIce, kFire, 0}));
    w.AddSkill(kBolt);
    w.AddSkill(kHeal);
    EXPECT_EQ(w.skillListSlot, (std::vector<int>{kIce, kFire, kBolt}));
    EXPECT_TRUE(w.HaveSkill(kBolt));
    EXPECT_FALSE(w.HaveSkill(kHeal));
}

TEST_F(SkillWindowTest, LevellingFromFourToFiveAddsOnlyTheLevelFiveSkill) {
    auto& hero = Hero(R"("learnSkill": [{"level": 3, "skillId": 2}, {"level": 5, "skillId": 5}])");
    Frames(1);
    game::StatusC& s = Status(hero);
    // Experience left over from one level counts towards the next: 100 reaches level 2 and 125
    // more level 3. The later steps of 156 and 195 each grow by a quarter, with the fraction
    // dropped.
    s.gainEXP(100 + 125);  // to level 3
    ASSERT_EQ(s.level, 3);
    EXPECT_EQ(Skills(hero).skillListSlot[0], kIce);
    s.gainEXP(156);
    // Level 4 teaches nothing. Stopping there makes sure that the level 5 skill comes from the
    // next step alone.
    ASSERT_EQ(s.level, 4);
    s.gainEXP(195);
    ASSERT_EQ(s.level, 5);
    const std::vector<int>& learned = Skills(hero).skillListSlot;
    EXPECT_EQ(learned[0], kIce);
    EXPECT_EQ(learned[1], kQuake);
    EXPECT_EQ(learned[2], 0) << "the level-3 skill is not added twice";
}

TEST_F(SkillWindowTest, OneLearnedSkillMayGoOnTwoShortcutsAndTheButtonsShowItsSprite) {
    auto& buttonA = Spawn(R"({"name": "ButtonA", "components": [{"type": "Image"}]})");
    auto& buttonB = Spawn(R"({"name": "ButtonB", "components": [{"type": "Image"}]})");
    auto& hero = Hero(R"("skillListSlot": [2, 1])");
    game::SkillWindowC& w = Skills(hero);
    w.skillButton[0] = buttonA.GetComponent<eng::Image>();
    w.skillButton[1] = buttonB.GetComponent<eng::Image>();
    Frames(1);
    // The second argument is an index into the learned list, not a skill id: entry 1 of [2, 1] is
    // id 1, Fireball.
    w.AssignSkill(0, 1);
    w.AssignSkill(1, 1);
    EXPECT_EQ(w.skill[0], kFire);
    EXPECT_EQ(w.skill[1], kFire);
    ASSERT_TRUE(buttonA.GetComponent<eng::Image>()->sprite);
    EXPECT_EQ(buttonA.GetComponent<eng::Image>()->sprite->name, "ui/button_round");
    EXPECT_EQ(buttonB.GetComponent<eng::Image>()->sprite->name, "ui/button_round");
    w.AssignSkill(1, 7);  // an empty entry puts the empty record on the shortcut
    EXPECT_EQ(w.skill[1], 0);
    // This call takes the skill id itself. Bolt is not in the learned list and is still put on the
    // shortcut.
    w.AssignSkillByID(2, kBolt);
    EXPECT_EQ(w.skill[2], kBolt);
}

TEST_F(SkillWindowTest, AssigningCopiesTheSkillRecordIntoTheAttackControllersSlot) {
    auto& hero = Hero("", R"(, {"type": "AttackTriggerC"})");
    Frames(1);
    Skills(hero).AssignSkillByID(1, kIce);
    // Held by reference, so the checks after the second assignment see the slot as it is then.
    const auto& slot = hero.GetComponent<game::AttackTriggerC>()->skill[1];
    EXPECT_EQ(slot.manaCost, 15);
    ASSERT_TRUE(slot.icon);
    EXPECT_EQ(slot.icon->name, "ui/stick_base");
    Skills(hero).AssignSkillByID(1, 0);
    EXPECT_FALSE(slot.icon) << "the empty record empties the slot";
    // The empty record has a mana cost of its own, 10, so the missing icon is what marks the slot
    // as empty, not a cost of 0.
    EXPECT_EQ(slot.manaCost, 10);
}

TEST_F(SkillWindowTest, TheFirstFrameAssignsTheSavedShortcuts) {
    auto& button = Spawn(R"({"name": "Button", "components": [{"type": "Image"}]})");
    auto& hero = Hero(R"("skill": [0, 0, 2])");
    // The button must be connected before the first frame, since that is when the saved shortcuts
    // are assigned and the sprites set.
    Skills(hero).skillButton[2] = button.GetComponent<eng::Image>();
    Frames(1);
    ASSERT_TRUE(button.GetComponent<eng::Image>()->sprite);
    EXPECT_EQ(button.GetComponent<eng::Image>()->sprite->name, "ui/stick_base");
}

TEST_F(SkillWindowTest, ALearnedSkillIsAnnouncedForTenAndAHalfSeconds) {
    auto& hero = Hero();
    Frames(1);
    Skills(hero).AddSkill(kFire);
    Frames(1);
    const eng::DrawRecord* banner = Drawn("You Learned Fireball");
    ASSERT_NE(banner, nullptr);
    // The banner is 400 wide and starts 200 left of the middle, which centres it at any screen
    // width.
    EXPECT_EQ(banner->rect, (eng::Rect{float(world().screen.width / 2 - 200), 85, 400, 50}));
    // The two waits bracket the end of the banner: about 10.3 seconds is still inside the 10.5,
    // and 10.6 is past it.
    Seconds(10.3f);
    EXPECT_NE(Drawn("You Learned Fireball"), nullptr);
    Seconds(0.3f);
    EXPECT_EQ(Drawn("You Learned Fireball"), nullptr);
}

TEST_F(SkillWindowTest, TheWindowAssignsALearnedSkillToTheClickedShortcut) {
    auto& hero = Hero(R"("useLegacyUi": true, "skillListSlot": [1, 2, 3])");
    Frames(1);
    PressKey("k");
    game::SkillWindowC& w = Skills(hero);
    ASSERT_TRUE(w.menu);
    EXPECT_EQ(world().time.timeScale, 0);
    const eng::DrawRecord* window = Drawn("Skill", 3);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->rect.width, 490) << "the shortcut page's size";
    // The second of the three shortcut buttons (120 x 120).
    const eng::DrawRecord* second = nullptr;
    // Counts matching buttons from 1 because the increment comes first, so only the second match
    // is kept. It is shortcut index 1, as skillSelect shows after the click.
    int seen = 0;
    for (const eng::DrawRecord* r : drawn().records())
        if (r->window == 3 && r->kind == eng::DrawKind::Button && r->rect.width == 120 && ++seen == 2) second = r;
    Click(second);
    ASSERT_TRUE(w.skillListPage);
    EXPECT_EQ(w.skillSelect, 1);
    EXPECT_NE(Drawn("Ice Lance", 3), nullptr);
    EXPECT_NE(Drawn("MP : 15", 3), nullptr);
    EXPECT_EQ(Drawn("MP : 0", 3), nullptr) << "the empty rows show no cost";
    Click(Drawn("Ice Lance", 3));  // the row's name is not the button: nothing happens
    ASSERT_TRUE(w.skillListPage);
    // The row's button carries the skill's icon and no caption, so it is found by its texture.
    // Clicking it assigns the skill and returns to the shortcut page.
    const eng::DrawRecord* iceButton = drawn().FindByTexture(eng::DrawKind::Button, "ui/stick_base");
    Click(iceButton);
    EXPECT_EQ(w.skill[1], kIce);
    EXPECT_TRUE(w.shortcutPage);
    Click(Drawn("X", 3));
    EXPECT_FALSE(w.menu);
    EXPECT_EQ(world().time.timeScale, 1);
}

TEST_F(SkillWindowTest, AMenuDoesNotOpenWhileTheGameIsAlreadyPaused) {
    auto& hero = Hero();
    Frames(1);
    world().time.timeScale = 0;
    Skills(hero).OnOffMenu();
    EXPECT_FALSE(Skills(hero).menu);
    world().time.timeScale = 1;
    Skills(hero).OnOffMenu();
    EXPECT_TRUE(Skills(hero).menu);
}

TEST_F(SkillWindowTest, AWindowDraggedOffScreenOpensAgainAtItsFirstPlace) {
    auto& hero = Hero();
    Frames(1);
    game::SkillWindowC& w = Skills(hero);
    // Only the left edge is moved off the screen, but opening puts the whole rectangle back to its
    // starting values.
    w.windowRect.x = -80;
    w.OnOffMenu();
    EXPECT_EQ(w.windowRect, (eng::Rect{360, 80, 360, 185}));
}

TEST_F(SkillWindowTest, TheKeyOpensTheWindowOnlyWithTheLegacyInterface) {
    // This hero does not set useLegacyUi, unlike the one in the window test above, so the key must
    // leave the menu closed.
    auto& hero = Hero();
    Frames(1);
    PressKey("k");
    EXPECT_FALSE(Skills(hero).menu);
}

}  // namespace
