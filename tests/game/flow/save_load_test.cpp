// The save store: the keys a save writes, the first-frame load request, both loads,
// the checks loading makes, and the three variants.
#include <gtest/gtest.h>

#include "game/core/hero.h"
#include "game/flow/save_slot.h"
#include "game/flow/spawn_player.h"
#include "tests/game/flow/flow_fixture.h"

namespace {

using namespace flow_test;

// The tests follow a save through its keys in the store and then back into a hero. In a key the
// slot digit comes last, after the index if there is one.
class SaveLoadTest : public FlowWorld {};

TEST_F(SaveLoadTest, ASaveWritesTheSlotsKeysAndThePositionTwice) {
    auto& hero = HeroInSlot(3);
    Frames(1);
    Store(hero).SaveData();
    auto& p = prefs();
    EXPECT_EQ(p.GetInt("PreviousSave3"), 10);
    EXPECT_EQ(p.GetString("Name3"), "Aki");
    EXPECT_EQ(p.GetInt("ID3"), 2);
    EXPECT_EQ(p.GetInt("PlayerHP3"), 250);
    EXPECT_EQ(p.GetInt("Scene3"), world().SceneIndex("Camp"));
    // Each axis is stored as a float under the slot's key and again without the digit; the two
    // must agree.
    for (const char* axis : {"PlayerX", "PlayerY", "PlayerZ"}) {
        EXPECT_EQ(p.TypeOf(std::string(axis) + "3"), eng::PrefType::Float) << axis;
        EXPECT_EQ(p.GetFloat(axis), p.GetFloat(std::string(axis) + "3")) << "the slot-less copy of " << axis;
    }
    // The fixture's starting place for the hero, which this test does not move.
    EXPECT_EQ(p.GetFloat("PlayerX3"), 4);
    EXPECT_EQ(p.GetFloat("PlayerZ"), 6);
    EXPECT_TRUE(LogHas("Saved"));
}

TEST_F(SaveLoadTest, TheQuestTablesAreSavedUnderSlotKeysAndTheEventValuesWithNoLength) {
    auto& hero = HeroInSlot(3);
    Frames(1);
    // Unusual values at chosen indexes, one of them negative, so each can be told from a default
    // when it is read back.
    game::QuestStatC::questProgress[12] = 4;
    game::QuestStatC::eventId[4] = -7;
    Quests(hero).questSlot = {12, 2, 0, 0, 0};
    Store(hero).SaveData();
    auto& p = prefs();
    EXPECT_EQ(p.GetInt("QuestSize3"), 50);
    EXPECT_EQ(p.GetInt("Questp123"), 4);
    // Quest 49 is the last of the 50, so its key shows that the table is written to its end.
    EXPECT_TRUE(p.HasKey("Questp493"));
    EXPECT_EQ(p.GetInt("QuestSlotSize3"), 5);
    EXPECT_EQ(p.GetInt("Questslot03"), 12);
    EXPECT_EQ(p.GetInt("Questslot13"), 2);
    EXPECT_EQ(p.GetInt("EventID43"), -7);
    EXPECT_FALSE(p.HasKey("EventIDSize3"));
}

TEST_F(SaveLoadTest, ASaveCarriesItsFormatAndMetadataForTheTitleScreen) {
    auto& hero = HeroInSlot(1);
    // 120 frames at sixty a second make the 2.0 s expected below; the tolerance of 0.05 s is three
    // frames.
    Frames(120);
    Store(hero).SaveData();
    auto& p = prefs();
    EXPECT_EQ(p.GetInt("SaveFormat1"), game::kSaveFormat);
    EXPECT_NEAR(p.GetFloat("SavePlayTime1"), 2.0f, 0.05f);
    EXPECT_EQ(p.GetString("SaveSceneName1"), "Camp");
    std::string when = p.GetString("SaveTime1");
    // Sixteen characters fit a time to the minute; the checks at positions 4 and 13 find the first
    // dash and the colon, whatever the clock says.
    ASSERT_EQ(when.size(), 16u) << when;  // "YYYY-MM-DD HH:MM"
    EXPECT_EQ(when[4], '-');
    EXPECT_EQ(when[13], ':');
}

TEST_F(SaveLoadTest, SlotsOutsideZeroToNineAreRefused) {
    for (int slot : {10, -1, 42}) {
        auto& hero = HeroInSlot(0);
        Frames(1);
        auto& store = *hero.GetComponent<game::SaveLoadC>();
        // Set after the first frame, since that frame takes the slot from the store and would
        // replace the value.
        store.saveSlot = slot;
        // Counting the keys catches a write under any name, not just under those a test would
        // think to look for.
        size_t keys = prefs().keyCount();
        store.SaveData();
        EXPECT_EQ(prefs().keyCount(), keys) << "slot " << slot;
        store.LoadData();
        EXPECT_TRUE(LogHas("slot " + std::to_string(slot) + " is outside 0 to 9"));
        world().Destroy(hero);
        Frames(1);
    }
}

// ---- The first frame ----

struct Variant {
    const char* type;
    const char* slotField;
    // The slot held until the first frame has read the store.
    int defaultSlot;
    const char* slotKey;
    // The slot digit is added to this name: slot 6 of the third variant is PreviousSavem6.
    const char* occupiedKey;
};
const Variant kVariants[] = {{"SaveLoadC", "saveSlot", 0, "SaveSlot", "PreviousSave"},
                             {"SaveLoadR", "saveSlot", 3, "SaveSlot", "PreviousSave"},
                             {"SaveLoadM", "SaveSlotm", 4, "SaveSlotm", "PreviousSavem"}};

TEST_F(SaveLoadTest, EachVariantReadsItsSlotKeyAndWritesItsOccupiedFlag) {
    for (const Variant& v : kVariants) {
        prefs().DeleteAll();
        // Slot 6 is no variant's default (0, 3 and 4), so it can only have been read from the
        // store.
        prefs().SetInt(v.slotKey, 6);
        auto& hero = Hero(v.type);
        EXPECT_EQ(Store(hero).slot(), v.defaultSlot) << v.type << " before its first frame";
        Frames(1);
        EXPECT_EQ(Store(hero).slot(), 6) << v.type;
        Store(hero).SaveData();
        EXPECT_EQ(prefs().GetInt(std::string(v.occupiedKey) + "6"), 10) << v.type;
        world().Destroy(hero);
        Frames(1);
    }
}

TEST_F(SaveLoadTest, WithoutSaveSlotmTheMVariantTakesTheTitlesSlot) {
    prefs().SetInt("SaveSlot", 2);
    auto& hero = Hero("SaveLoadM");
    Frames(1);
    EXPECT_EQ(Store(hero).slot(), 2);
    // Zero is also what a missing number could read as, so the variant has to ask whether the key
    // exists, not whether its value is non-zero.
    prefs().SetInt("SaveSlotm", 0);
    auto& other = Hero("SaveLoadM");
    Frames(1);
    EXPECT_EQ(Store(other).slot(), 0) << "a SaveSlotm that exists is used, 0 included";
}

TEST_F(SaveLoadTest, ALoadRequestLoadsOnTheFirstFrameAndIsThenCleared) {
    {
        auto& hero = HeroInSlot(5);
        Frames(1);
        // Renamed before the save, so a later hero bearing this name must have loaded it.
        Status(hero).characterName = "Saved";
        Store(hero).SaveData();
        world().Destroy(hero);
        Frames(1);
    }
    prefs().SetInt("SaveSlot", 5);
    // The request is the value 10 under Loadgame. It is cleared once used, or the next hero's
    // first frame would load again.
    prefs().SetInt("Loadgame", 10);
    auto& hero = Hero();
    Frames(1);
    EXPECT_EQ(Status(hero).characterName, "Saved");
    EXPECT_EQ(prefs().GetInt("Loadgame"), 0);
}

TEST_F(SaveLoadTest, AutoLoadLoadsOnEveryFirstFrameAndKeepsTheRequest) {
    {
        auto& hero = Hero();
        Frames(1);
        Status(hero).characterName = "Saved";
        Store(hero).SaveData();
        world().Destroy(hero);
        Frames(1);
    }
    // Not the 10 that asks for a load, so the load comes from autoLoad, and the untouched 3 shows
    // that this path leaves the key alone.
    prefs().SetInt("Loadgame", 3);
    auto& hero = Hero("SaveLoadC", R"("autoLoad": true)");
    Frames(1);
    EXPECT_EQ(Status(hero).characterName, "Saved");
    EXPECT_EQ(prefs().GetInt("Loadgame"), 3);
}

TEST_F(SaveLoadTest, NoRequestNoLoad) {
    // The slot is marked as occupied and has a name, so a load made without a request would show
    // in the hero's name.
    prefs().SetInt("PreviousSave0", 10);
    prefs().SetString("Name0", "Saved");
    auto& hero = Hero();
    Frames(1);
    EXPECT_EQ(Status(hero).characterName, "Aki");
}

// ---- Loading ----

TEST_F(SaveLoadTest, TheMenusLoadRestoresTheSavedHitPointsFullManaAndTheSavedScene) {
    auto& hero = HeroInSlot(2);
    Frames(1);
    world().LoadScene("Arena");
    Frames(1);
    hero.transform().SetPosition({10, 1, 20});
    Store(hero).SaveData();
    // Both are lowered after the save so that restoring them is visible. Hit points return to the
    // saved 250, not the maximum of 300, while mana is filled to 80.
    Status(hero).health = 40;
    Status(hero).mana = 5;
    world().LoadScene("Camp");
    Frames(1);
    hero.transform().SetPosition({0, 0, 0});
    Store(hero).LoadData();
    EXPECT_EQ(Status(hero).health, 250);
    EXPECT_EQ(Status(hero).mana, 80);
    EXPECT_EQ(hero.transform().position(), eng::Vec3(10, 1.5f, 20)) << "the slot position with the lift";
    EXPECT_TRUE(game::SpawnPlayerC::onLoadGame) << "the spawner is told this arrival is a load";
    // The position is set within the call, but the scene changes with the frame, so the active
    // scene is checked after it.
    Frames(1);
    EXPECT_EQ(world().activeScene(), "Arena");
    EXPECT_EQ(world().FindWithTag("Player"), &hero) << "the hero comes along";
}

TEST_F(SaveLoadTest, TheTitlesLoadRestoresFullHitPointsAndMana) {
    {
        auto& hero = HeroInSlot(2);
        Frames(1);
        Store(hero).SaveData();  // 250 of 300 hit points, 30 of 80 mana
        world().Destroy(hero);
        Frames(1);
    }
    prefs().SetInt("Loadgame", 10);
    auto& hero = HeroInSlot(2);
    // Lowered before the first frame: the load on that frame must overwrite it with the full 300,
    // although the save holds 250.
    Status(hero).health = 10;
    Frames(1);
    EXPECT_EQ(Status(hero).maxHealth, 300);
    EXPECT_EQ(Status(hero).health, 300);
    EXPECT_EQ(Status(hero).mana, 80);
}

TEST_F(SaveLoadTest, TheTitlesLoadPlacesTheHeroAgainOnceTheSceneIsThere) {
    {
        auto& hero = HeroInSlot(2);
        Frames(1);
        hero.transform().SetPosition({7, 2, -3});
        Store(hero).SaveData();
        world().Destroy(hero);
        // Leaves the saved scene, so that being back in Camp after the load proves that the load
        // changed it.
        world().LoadScene("Arena");
        Frames(1);
    }
    prefs().SetInt("Loadgame", 10);
    auto& hero = HeroInSlot(2);
    Frames(1);  // the load, and the saved scene at the end of the frame
    EXPECT_EQ(hero.transform().position(), eng::Vec3(7, 2.5f, -3));
    EXPECT_EQ(world().activeScene(), "Camp");
    hero.transform().SetPosition({1, 1, 1});  // as the new scene's spawner might
    Frames(1);
    // The saved height 2 with the 0.5 lift, set for the second time. Without this second placing,
    // whatever moved the hero on arrival would win.
    EXPECT_EQ(hero.transform().position(), eng::Vec3(7, 2.5f, -3));
    EXPECT_EQ(Store(hero).lastPosition, eng::Vec3(7, 2.5f, -3));
    EXPECT_TRUE(LogHas("Loaded"));
}

TEST_F(SaveLoadTest, AnEmptySlotShowsNoSaveAndChangesNothing) {
    auto& hero = HeroInSlot(7);
    Frames(1);
    hero.transform().SetPosition({3, 0, 3});
    Store(hero).LoadData();
    EXPECT_EQ(Store(hero).notice(), "No Save");
    EXPECT_EQ(Status(hero).characterName, "Aki");
    EXPECT_EQ(Status(hero).health, 250);
    EXPECT_EQ(hero.transform().position(), eng::Vec3(3, 0, 3));
    // A scene change would show only after a frame, so the scene is checked after one has run.
    Frames(1);
    EXPECT_EQ(world().activeScene(), "Camp");
}

TEST_F(SaveLoadTest, ASavedSceneThatIsNotPlayableLoadsTheFirstSceneWithALogLine) {
    // One index past the end, one below zero, and one that is a real scene but not a playable one.
    for (int scene : {99, -4, world().SceneIndex("Title")}) {
        auto& hero = HeroInSlot(1);
        Frames(1);
        Store(hero).SaveData();
        prefs().SetInt("Scene1", scene);
        // Unless sealed again, the slot would count as damaged and its backup, with the old scene,
        // would be loaded.
        game::SealSlot(prefs(), 1, {"Scene1"});  // as if the save had written it
        world().LoadScene("Arena");
        Frames(1);
        Store(hero).LoadData();
        Frames(1);
        EXPECT_EQ(world().activeScene(), "Camp") << "scene " << scene;
        EXPECT_TRUE(LogHas("The save names scene " + std::to_string(scene) + ", which is not a playable scene"));
        world().Destroy(hero);
        Frames(1);
    }
}

TEST_F(SaveLoadTest, SavedQuestLengthsAreClampedToWhatTheGameHolds) {
    struct Case {
        int questSize;
        int slotSize;
        size_t progressLength;
    };
    // Progress is held between 10 and 4096 entries: 2000000000 becomes 4096, -5 and 3 become 10,
    // and 60 stays. Slot counts are held between 0 and 5: 99 takes five quests, -5 none, and 2
    // takes two.
    for (Case c : {Case{2000000000, 99, 4096}, Case{-5, -5, 10}, Case{3, 2, 10}, Case{60, 5, 60}}) {
        auto& hero = HeroInSlot(4);
        Frames(1);
        Quests(hero).questSlot = {1, 2, 3, 4, 5};
        // The key is index 5 of slot 4. If the count of 99 were believed, this sixth quest would
        // be read.
        prefs().SetInt("Questslot54", 6);  // beyond the five slots: never read
        Store(hero).SaveData();
        prefs().SetInt("QuestSize4", c.questSize);
        prefs().SetInt("QuestSlotSize4", c.slotSize);
        game::SealSlot(prefs(), 4, {"QuestSize4", "QuestSlotSize4"});
        Store(hero).LoadData();
        EXPECT_EQ(game::QuestStatC::questProgress.size(), c.progressLength) << c.questSize;
        ASSERT_EQ(Quests(hero).questSlot.size(), 5u) << "the configured five";
        int taken = 0;
        // Counts the non-zero entries, as 0 marks a free quest slot; the five saved ids are all
        // non-zero.
        for (int s : Quests(hero).questSlot) taken += s != 0;
        EXPECT_EQ(taken, std::clamp(c.slotSize, 0, 5)) << c.slotSize;
        world().Destroy(hero);
        Frames(1);
    }
}

TEST_F(SaveLoadTest, AQuestTheDatabaseDoesNotHoldLeavesItsSlotFreeWithALogLine) {
    auto& hero = HeroInSlot(4);
    Frames(1);
    Quests(hero).questSlot = {3, 44, 5, 0, 0};
    Store(hero).SaveData();
    Store(hero).LoadData();
    // The unknown 44 is dropped and the quest behind it moves up: 5 goes from the third place to
    // the second, with no gap left.
    EXPECT_EQ(Quests(hero).questSlot, (std::vector<int>{3, 5, 0, 0, 0}));
    EXPECT_TRUE(LogHas("Unknown quest id 44 in save data; using none"));
}

// ---- Quitting ----

TEST_F(SaveLoadTest, QuitGameRemovesTheHeroWhatItOwnsAndTheCameraResumesAndLoadsTheTitle) {
    auto& hero = Hero();
    auto& cam = Spawn(R"({"name": "Cam", "tag": "MainCamera"})");
    auto& panel = Spawn(R"({"name": "HeroInterface"})");
    // Ties the panel to the hero, so it has to go when the hero does.
    game::OwnByHero(hero, panel);
    eng::Ref<eng::GameObject> panelRef = &panel;
    Frames(1);
    // Quitting comes from the pause menu, where the game stands still; the scale must be back at 1
    // as soon as the call returns.
    world().time.timeScale = 0;
    Store(hero).QuitGame();
    EXPECT_EQ(world().time.timeScale, 1);
    // The objects are removed with the next frame, not inside QuitGame, so Refs to them can still
    // be taken here.
    eng::Ref<eng::GameObject> heroRef = &hero, camRef = &cam;
    Frames(1);
    EXPECT_FALSE(heroRef);
    EXPECT_FALSE(camRef);
    EXPECT_FALSE(panelRef) << "nothing of this game appears twice in the next";
    EXPECT_EQ(world().activeScene(), "Title");
}

}  // namespace
