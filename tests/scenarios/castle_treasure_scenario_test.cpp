// The castle's gatehouse played through input only: the hero opens the chest of three
// pages and takes its coins, takes Brenna's quest and frees the three caged captives,
// takes Oren's quest, kills the cellar slimes and walks over the venom glands they
// drop, and hands both quests in.
#include <gtest/gtest.h>

#include "game/combat/status.h"
#include "game/core/interaction.h"
#include "game/items/inventory.h"
#include "game/items/treasure.h"
#include "game/quests/quest_client.h"
#include "game/quests/quest_stat.h"
#include "game/quests/rescue_quest.h"
#include "tests/scenarios/key_player.h"
#include "tests/support/fixture.h"

namespace {

using eng::Vec3;

constexpr int kCaptives = 16, kGlands = 17;

// Walks, presses and, when asked, fights a monster with the sword ("j") until it falls.
class GatehousePlayer : public scenario::PathWalker {
public:
    using PathWalker::PathWalker;

    // Fights `foe` until it is gone (true) or out of time.
    bool Fight(eng::Ref<eng::GameObject> foe, int maxFrames = 60 * 30) {
        foe_ = foe;
        for (int f = 0; f < maxFrames && foe_ && !foe_->destroying(); ++f) Step();
        const bool won = !foe_ || foe_->destroying();
        foe_ = {};
        Wait(10);
        return won;
    }

protected:
    void Decide(eng::InputSession& in) override {
        if (swing_) in.KeyUp("j"), swing_ = false;
        eng::GameObject* foe = foe_.get();
        if (!foe) return PathWalker::Decide(in);
        const Vec3 d = foe->transform().position() - at();
        if (Flat(d) > 1.8f) {
            goal_ = foe->transform().position();
            walking_ = true;
            return PathWalker::Decide(in);
        }
        walking_ = false;
        Hold(in, {});
        in.KeyDown("j");
        swing_ = true;
    }

private:
    eng::Ref<eng::GameObject> foe_;
    bool swing_ = false;
};

TEST(CastleTreasureScenario, ChestCaptivesAndGlandsThroughInputAndBothQuestsComplete) {
    auto owned = test::MakeWorld(5);
    eng::World& world = *owned;
    ASSERT_TRUE(world.LoadScene("Castle"));
    GatehousePlayer player(world);
    player.Wait(10);
    eng::GameObject& hero = *player.hero();
    auto& log = *hero.GetComponent<game::QuestStatC>();
    auto& bag = *hero.GetComponent<game::InventoryC>();

    // The chest: three pages with the game paused, then the reveal and its coins.
    auto& chest = scenario::On<game::Treasure>(world, "Gate Chest");
    ASSERT_TRUE(player.WalkTo(scenario::PositionOf(world, "Gate Chest"), 1.3f));
    ASSERT_TRUE(chest.enter);
    EXPECT_EQ(game::PromptOf(hero)->prompt(), "[E] Open the chest");
    for (int page = 1; page <= 3; ++page) {
        player.Press("e");
        EXPECT_EQ(chest.s, page);
        EXPECT_EQ(world.time.timeScale, 0);
    }
    player.Press("e");
    EXPECT_TRUE(chest.talkFinish);
    EXPECT_EQ(world.time.timeScale, 1);
    EXPECT_FALSE(world.Find("Gate Chest")->transform().Find("Closed")->gameObject().activeSelf());
    ASSERT_NE(world.Find("Gate Chest Coins"), nullptr) << "the loot is shown";
    const int cash = bag.cash;
    ASSERT_TRUE(player.WalkTo(scenario::PositionOf(world, "Gate Chest Coins"), 0.5f));
    EXPECT_EQ(bag.cash, cash + 150);

    // Brenna's quest, then the three captives.
    ASSERT_TRUE(player.WalkTo(scenario::PositionOf(world, "Brenna"), 1.9f));
    for (int k = 0; k < 4; ++k) player.Press("e");
    ASSERT_TRUE(log.CheckQuestSlot(kCaptives));
    for (const char* name : {"Captive 1", "Captive 2", "Captive 3"}) {
        eng::Ref<eng::GameObject> captive = world.Find(name);
        ASSERT_TRUE(captive) << name << " is still caged";
        ASSERT_TRUE(player.WalkTo(captive->transform().position(), 1.0f)) << name;
        ASSERT_TRUE(captive->GetComponent<game::RescueQuestC>()->enter) << name;
        player.Press("e");
        player.Press("e");  // pressed twice, freed once
        player.Wait(120);
        EXPECT_FALSE(captive) << name << " went home";
    }
    EXPECT_EQ(log.CheckQuestProgress(kCaptives), 3);
    ASSERT_TRUE(player.WalkTo(scenario::PositionOf(world, "Brenna"), 1.9f));
    player.Press("e");
    player.Press("e");
    EXPECT_FALSE(log.CheckQuestSlot(kCaptives));
    EXPECT_GE(game::QuestStatC::questProgress[kCaptives], 12) << "cleared";

    // Oren's quest: the slimes fall and their glands count when walked over.
    ASSERT_TRUE(player.WalkTo(scenario::PositionOf(world, "Oren"), 1.9f));
    for (int k = 0; k < 3; ++k) player.Press("e");
    ASSERT_TRUE(log.CheckQuestSlot(kGlands));
    // One swing may fell two of them at once: fights until none is left.
    for (int fight = 0; fight < 3; ++fight) {
        eng::GameObject* next = world.Find("Cellar Slime");  // the name they fight under
        if (!next) break;
        ASSERT_TRUE(player.Fight(next)) << "fight " << fight;
    }
    EXPECT_EQ(world.Find("Cellar Slime"), nullptr) << "the three slimes fell";
    // Glands the fights did not already walk over.
    for (int gland = 0; gland < 3; ++gland) {
        if (eng::GameObject* next = world.Find("VenomGland(Clone)")) {
            ASSERT_TRUE(player.WalkTo(next->transform().position(), 0.4f));
        }
    }
    EXPECT_EQ(world.Find("VenomGland(Clone)"), nullptr) << "each gland counted once and taken";
    EXPECT_EQ(log.CheckQuestProgress(kGlands), 3);
    ASSERT_TRUE(player.WalkTo(scenario::PositionOf(world, "Oren"), 1.9f));
    player.Press("e");
    player.Press("e");
    EXPECT_FALSE(log.CheckQuestSlot(kGlands));
    EXPECT_GE(game::QuestStatC::questProgress[kGlands], 12) << "cleared";
    EXPECT_FALSE(hero.GetComponent<game::StatusC>()->dead);
}

}  // namespace
