// Death and the game-over screen with the shipped heroes: the death body brings the
// screen, the retry rebuilds the hero from the death snapshot where it should stand,
// and each variant restores its own share of the hero.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/platform/advert.h"
#include "game/combat/status.h"
#include "game/flow/game_over.h"
#include "game/flow/scene_change.h"
#include "game/items/inventory.h"
#include "game/items/skill_window.h"
#include "game/quests/quest_stat.h"
#include "tests/game/flow/flow_fixture.h"

namespace {

using namespace flow_test;

// Starts each test with one living hero, which the scene's own spawner places at (5, 0, 5). That
// spot is also where a retry falls back to, so the tests move the hero away from it or expect it
// by number.
class GameOverTest : public FlowWorld {
protected:
    GameOverTest() {
        LoadSceneJson("Field", R"({"objects": [
            {"name": "Floor", "components": [{"type": "BoxCollider", "fields": {"center": [0, -0.5, 0], "size": [60, 1, 60]}}]},
            {"name": "PlayerSpawnPointC", "transform": {"position": [5, 0, 5]},
             "components": [{"type": "SpawnPlayerC", "fields": {"player": "template:heroes/HeroStick"}}]}]})");
        // The frames let the spawner run. Hero() dereferences its lookup, so the tests need a
        // tagged Player in the world before their first line.
        Frames(2);
    }
    // Looks the hero up afresh on each call because a retry builds a new object: a reference taken
    // before a death must not be used after it. A Player has to exist at the call.
    eng::GameObject& Hero() { return *world().FindWithTag("Player"); }
    // Kills the hero where it stands and waits for the menu.
    void Die() {
        // Damage far beyond the hit points used here, so one hit is enough.
        Status(Hero()).OnDamage(100000, 0);
        Frames(1);
        // Just past the three-second delay, so on return the menu is open with the advert still
        // over it. Tests that click a button close the advert first.
        Seconds(3.1f);
    }
    // Null when no screen exists, which the retry tests use to check that it has gone.
    game::GameOver* Screen() { return world().FindObjectOfType<game::GameOver>(); }
};

TEST_F(GameOverTest, TheMenuComesThreeSecondsAfterTheDeathWithAnAdvert) {
    Status(Hero()).OnDamage(100000, 0);
    Frames(1);
    ASSERT_EQ(world().FindWithTag("Player"), nullptr);
    ASSERT_NE(Screen(), nullptr) << "the hero's death body carries the game-over screen";
    // The two waits bracket the delay: at 2.8 s the menu must still be missing, and at 2.8 + 0.3 =
    // 3.1 s it must be there.
    Seconds(2.8f);
    EXPECT_EQ(Drawn("Retry"), nullptr);
    Seconds(0.3f);
    EXPECT_TRUE(Screen()->menu);
    EXPECT_TRUE(world().Get<eng::AdvertService>().showing());
    EXPECT_EQ(Drawn("Retry"), nullptr) << "the card over the menu takes the clicks";
    // Goes through the card's own button as a player would; the buttons beneath are drawn from the
    // next frame on.
    Click(Drawn("Close"));
    Frames(1);
    EXPECT_NE(Drawn("Retry"), nullptr);
    EXPECT_NE(Drawn("Quit Game"), nullptr);
}

TEST_F(GameOverTest, RetryBringsBackTheSameCharacterWithItsNameLevelAndFullHitPoints) {
    // The second character: its hero wears the mage's garb.
    eng::GameObject& first = Hero();
    // Set before the death because the retry reads the snapshot taken at that moment. The 20 hit
    // points are low on purpose: a retry that restored the saved value would fail the comparison
    // with maxHealth.
    Status(first).playerID = 1;
    Status(first).characterName = "Mira";
    Status(first).level = 6;
    Status(first).health = 20;
    Die();
    // Closed through the service, since the card's button is tested above. The frame after it is
    // needed for Retry to be drawn and so be clickable.
    world().Get<eng::AdvertService>().Close();
    Frames(1);
    Click(Drawn("Retry"));
    Frames(2);
    eng::GameObject* hero = world().FindWithTag("Player");
    ASSERT_NE(hero, nullptr);
    EXPECT_NE(hero->transform().Find("Garb"), nullptr) << "character 1's template";
    EXPECT_EQ(Status(*hero).characterName, "Mira");
    EXPECT_EQ(Status(*hero).playerID, 1);
    EXPECT_EQ(Status(*hero).level, 6);
    EXPECT_EQ(Status(*hero).health, Status(*hero).maxHealth);
    EXPECT_EQ(Screen(), nullptr) << "the screen goes with the retry";
    // Nothing recorded in this scene during this run: the scene's spawn point.
    EXPECT_EQ(hero->transform().position().x, 5);
    EXPECT_EQ(hero->transform().position().z, 5);
}

TEST_F(GameOverTest, ACheckPointThenADeathRetriesJustAboveTheCheckPoint) {
    // Three different places keep the outcomes apart: the check point at (12, 0, -3), the death at
    // (-8, 0, 2) and the spawn point at (5, 0, 5).
    Hero().transform().SetPosition({12, 0, -3});
    auto& cp = *Spawn(R"({"name": "CP", "components": [{"type": "CheckPointC"}]})").GetComponent<game::CheckPointC>();
    cp.player = &Hero();
    cp.SaveData();
    // The key carries no slot digit, unlike the PreviousSave2 that a save from the pause menu
    // writes for slot 2.
    EXPECT_EQ(prefs().GetInt("PreviousSave"), 10);
    EXPECT_TRUE(LogHas("Saved"));
    Hero().transform().SetPosition({-8, 0, 2});
    Die();
    // Calls the retry directly, so the advert need not be closed first.
    Screen()->LoadData();
    // The recorded height 0 comes back as 0.3: the retry lifts the hero a little above the
    // recorded point.
    EXPECT_EQ(Hero().transform().position(), eng::Vec3(12, 0.3f, -3));
}

TEST_F(GameOverTest, APositionRecordedOutsideThisSceneAndRunIsNotUsed) {
    // Keys left by an earlier run (or another scene) read back, but do not count here.
    prefs().SetFloat("PlayerX", 40);
    prefs().SetFloat("PlayerZ", 40);
    Die();
    Screen()->LoadData();
    // The spawn point with the same 0.3 lift. Had the leftover keys counted, x and z would both be
    // 40.
    EXPECT_EQ(Hero().transform().position(), eng::Vec3(5, 0.3f, 5));
}

TEST_F(GameOverTest, RetryWhileAHeroExistsOnlyRemovesTheScreen) {
    // The hero is alive, so no death body brings a screen and the test spawns one by hand.
    eng::GameObject& screen = Spawn(
        R"({"name": "Over", "components": [{"type": "GameOverC", "fields": {"player": "template:heroes/HeroStick"}}]})");
    // A Ref turns empty when its object is destroyed, so it shows that this very hero survived and
    // was not replaced by a copy. The count of one below rules out a second hero beside it.
    eng::Ref<eng::GameObject> hero = &Hero();
    screen.GetComponent<game::GameOver>()->LoadData();
    Frames(1);
    EXPECT_TRUE(hero);
    EXPECT_EQ(world().FindGameObjectsWithTag("Player").size(), 1u);
    EXPECT_EQ(Screen(), nullptr);
}

TEST_F(GameOverTest, EachVariantRestoresItsShareOfTheSnapshot) {
    struct Row {
        const char* type;
        bool skillsBack;
    };
    // Both rows run in one world: the hero that the second row destroys is the one the first row's
    // retry built.
    for (const Row& row : {Row{"GameOverC", true}, Row{"GaneOverNoLoadDatabase", false}}) {
        SCOPED_TRACE(row.type);
        // The snapshot of a hero at level 4 with skill 2 on its first shortcut and quest 3 half done.
        prefs().SetInt("TempPlayerLevel", 4);
        prefs().SetInt("TempPlayerMaxHP", 320);
        prefs().SetInt("TempSkill0", 2);
        // The size matches the 50 entries assigned below, so quest 3 lies within the table.
        prefs().SetInt("TempQuestSize", 50);
        prefs().SetInt("TempQuestp3", 2);
        // Destroyed, not killed: a death would take its own snapshot over the values just written.
        world().Destroy(Hero());
        Frames(1);
        // The progress table is static and outlives the hero. Zeroing it means the 2 expected at
        // index 3 can come from TempQuestp3 alone, not from the previous row.
        game::QuestStatC::questProgress.assign(50, 0);
        eng::GameObject& screen = Spawn(std::string(R"({"name": "Over", "components": [{"type": ")") + row.type +
                                        R"(", "fields": {"player": "template:heroes/HeroStick"}}]})");
        screen.GetComponent<game::GameOver>()->LoadData();
        Frames(1);
        EXPECT_EQ(Status(Hero()).level, 4);
        EXPECT_EQ(Status(Hero()).maxHealth, 320);
        EXPECT_EQ(game::QuestStatC::questProgress[3], 2);
        // Compares two truths: the first variant must have skill 2 on shortcut 0, and the second
        // must not.
        EXPECT_EQ(Hero().GetComponent<game::SkillWindowC>()->skill[0] == 2, row.skillsBack);
    }
}

TEST_F(GameOverTest, QuitGameGoesToTheTitleWithNothingLeftFromTheRun) {
    Die();
    world().Get<eng::AdvertService>().Close();
    Frames(1);
    Click(Drawn("Quit Game"));
    Frames(2);
    EXPECT_EQ(world().activeScene(), "Title");
    // The title keeps no travelling object at all, so the check covers the whole world and not
    // just the hero and its camera.
    for (eng::GameObject* o : world().objects())
        EXPECT_FALSE(o->dontDestroyOnLoad()) << o->name << " travelled to the title";
    EXPECT_EQ(world().FindWithTag("MainCamera"), nullptr);
}

TEST_F(GameOverTest, DyingWithThreePotionsEachVariantRetriesWithItsOwnBag) {
    struct Row {
        const char* type;
        bool bagBack;  // else the template's bag
    };
    for (const Row& row : {Row{"GameOverC", true}, Row{"GaneOverNoLoadDatabase", false}}) {
        SCOPED_TRACE(row.type);
        // The expected bag of the second row is read from the template itself, so the test holds
        // when the shipped hero's starting items change.
        const auto& carried = *world().templates().TryGet("heroes/HeroStick").get()->GetComponent<game::InventoryC>();
        auto& bag = *Hero().GetComponent<game::InventoryC>();
        // Emptied first, so that slot 4 is the one filled slot at the death and the snapshot
        // differs clearly from the template.
        std::fill(bag.itemSlot.begin(), bag.itemSlot.end(), 0);
        std::fill(bag.itemQuantity.begin(), bag.itemQuantity.end(), 0);
        bag.itemSlot[4] = 2;  // three blue potions, where the template carries none
        bag.itemQuantity[4] = 3;
        bag.cash = 77;
        Status(Hero()).OnDamage(100000, 0);
        Frames(1);
        world().Destroy(Screen()->gameObject());  // the body's own screen: this row's instead
        eng::GameObject& screen = Spawn(std::string(R"({"name": "Over", "components": [{"type": ")") + row.type +
                                        R"(", "fields": {"player": "template:heroes/HeroStick"}}]})");
        // Lets the body's screen go and the spawned one start before the retry is called.
        Frames(1);
        screen.GetComponent<game::GameOver>()->LoadData();
        Frames(1);
        auto& back = *Hero().GetComponent<game::InventoryC>();
        if (row.bagBack) {
            EXPECT_EQ(back.itemSlot[4], 2);
            EXPECT_EQ(back.itemQuantity[4], 3);
            // Empty slots are part of the snapshot too: slot 0 was cleared before the death and
            // must not be refilled from the template.
            EXPECT_EQ(back.itemSlot[0], 0);
            EXPECT_EQ(back.cash, 77);
        } else {
            EXPECT_EQ(back.itemSlot, carried.itemSlot);
            EXPECT_EQ(back.itemQuantity, carried.itemQuantity);
            EXPECT_EQ(back.cash, carried.cash);
        }
    }
}

}  // namespace
