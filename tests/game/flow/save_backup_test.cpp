// A slot's backups: the last two saves kept sealed in the store, a damaged slot loaded
// from its newest good backup, and a slot of a newer format refused.
#include <gtest/gtest.h>

#include "game/flow/save_slot.h"
#include "tests/game/flow/flow_fixture.h"

namespace {

using namespace flow_test;

// The hero's name tells where loaded data came from: "Second" is the slot or its newest backup,
// "First" the older backup, and "Playing" means that nothing was loaded.
class SaveBackupTest : public FlowWorld {
protected:
    // Two saves in slot 3: the hero named "First", then "Second".
    eng::GameObject& SaveTwice() {
        auto& hero = HeroInSlot(3);
        Frames(1);
        Status(hero).characterName = "First";
        Store(hero).SaveData();
        Status(hero).characterName = "Second";
        Store(hero).SaveData();
        // Set after the last save, so this name is stored nowhere and survives only a refused
        // load.
        Status(hero).characterName = "Playing";
        return hero;
    }
    std::string LoadedName(eng::GameObject& hero) {
        Store(hero).LoadData();
        return Status(hero).characterName;
    }
};

TEST_F(SaveBackupTest, TheLastTwoSavesOfASlotAreKeptAsBackups) {
    SaveTwice();
    std::vector<std::string> names = {prefs().GetString("Name3b0"), prefs().GetString("Name3b1")};
    // Sorted because the test does not care which of the two backup places holds the newer save.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"First", "Second"}));
    // The key reads as Questp, quest 12, slot 3, backup 0. Comparing it with the slot's own key
    // shows that the backup covers the quest table as well as the name.
    EXPECT_EQ(prefs().GetInt("Questp123b0"), prefs().GetInt("Questp123"));
    EXPECT_FALSE(prefs().HasKey("PlayerXb0")) << "the slot-less position is no slot key";
}

TEST_F(SaveBackupTest, AnUndamagedSlotLoadsAsItIs) {
    auto& hero = SaveTwice();
    EXPECT_EQ(LoadedName(hero), "Second");
    EXPECT_TRUE(Store(hero).notice().empty());
}

TEST_F(SaveBackupTest, ADamagedKeyOfEachKindLoadsTheNewestBackupWithAMessage) {
    struct Damage {
        const char* name;
        void (*apply)(eng::PrefStore&);
    };
    // One row for each way a stored key can go wrong: another value for each type, another type, a
    // missing key, and a length that would mislead the reading of a table.
    const Damage kDamages[] = {
        {"text changed", [](eng::PrefStore& p) { p.SetString("Name3", "Mallory"); }},
        {"int changed", [](eng::PrefStore& p) { p.SetInt("PlayerHP3", 99999); }},
        {"float changed", [](eng::PrefStore& p) { p.SetFloat("PlayerX3", 1e30f); }},
        {"key of the wrong type", [](eng::PrefStore& p) { p.SetString("Questp123", "seven"); }},
        {"key lost", [](eng::PrefStore& p) { p.DeleteKey("Scene3"); }},
        {"quest size changed", [](eng::PrefStore& p) { p.SetInt("QuestSize3", -1); }},
    };
    for (const Damage& d : kDamages) {
        // Starts each row from an empty store, so neither the damage nor the backups of the row
        // before can decide the result.
        prefs().DeleteAll();
        auto& hero = SaveTwice();
        // Read while the slot is still sound, to compare with the slot after the load has mended
        // it.
        const float x = prefs().GetFloat("PlayerX3");
        d.apply(prefs());
        EXPECT_EQ(LoadedName(hero), "Second") << d.name;
        EXPECT_EQ(Store(hero).notice(), "This save was damaged: its backup was loaded") << d.name;
        EXPECT_EQ(prefs().GetFloat("PlayerX3"), x) << d.name << ": the slot itself is mended";
        // Matters for the row that stores text under this key: mending must bring back the type as
        // well as the value.
        EXPECT_EQ(prefs().TypeOf("Questp123"), eng::PrefType::Int) << d.name;
        EXPECT_TRUE(LogHas("The save in slot 3 was damaged; its backup of ")) << d.name;
        world().Destroy(hero);
        Frames(1);
    }
}

TEST_F(SaveBackupTest, ADamagedNewestBackupLeavesAGoodSlotAlone) {
    auto& hero = SaveTwice();
    // SaveBackupNext3 names the place the next save will overwrite, so the newest backup is in the
    // other one: a stored 1 means backup 0 is the newest.
    const int newest = prefs().GetInt("SaveBackupNext3") == 1 ? 0 : 1;
    prefs().SetString("Name3b" + std::to_string(newest), "Broken");
    EXPECT_EQ(LoadedName(hero), "Second");
    EXPECT_TRUE(Store(hero).notice().empty());
}

TEST_F(SaveBackupTest, WhenTheNewestBackupIsDamagedTooTheOlderOneIsLoaded) {
    auto& hero = SaveTwice();
    const std::string newest = prefs().GetInt("SaveBackupNext3") == 1 ? "0" : "1";
    prefs().SetString("Name3b" + newest, "Broken");
    // With the slot and the newest backup both broken, the search must go on to the older one,
    // which holds "First".
    prefs().SetString("Name3", "Broken");
    EXPECT_EQ(LoadedName(hero), "First");
    EXPECT_TRUE(LogHas("The save in slot 3 has a damaged backup"));
}

TEST_F(SaveBackupTest, ASlotWithNoGoodBackupIsRefusedAndTheHeroKept) {
    auto& hero = SaveTwice();
    // Breaks the slot and both backups, which leaves nothing to load; the hero in play must then
    // stay as it is.
    for (const char* key : {"Name3", "Name3b0", "Name3b1"}) prefs().SetString(key, "Broken");
    EXPECT_EQ(LoadedName(hero), "Playing");
    EXPECT_EQ(Store(hero).notice(), "This save is damaged and cannot be loaded");
}

TEST_F(SaveBackupTest, ASlotSavedBeforeBackupsExistedLoadsAsItIs) {
    // Written by hand with no seal and no backups. A missing seal must count as an old save, not
    // as damage.
    prefs().SetInt("PreviousSave3", 10);
    prefs().SetString("Name3", "Old");
    auto& hero = HeroInSlot(3);
    Frames(1);
    EXPECT_EQ(LoadedName(hero), "Old");
}

TEST_F(SaveBackupTest, ASlotOfANewerFormatIsNotRead) {
    auto& hero = SaveTwice();
    // Without the new seal on the next line the changed format would look like damage, and the
    // load would take a backup instead of refusing.
    prefs().SetInt("SaveFormat3", game::kSaveFormat + 1);
    game::SealSlot(prefs(), 3, {"SaveFormat3"});  // a newer game's own, sound save
    EXPECT_EQ(LoadedName(hero), "Playing");
    EXPECT_EQ(Store(hero).notice(), "This save was made by a newer version of the game");
}

TEST_F(SaveBackupTest, AShorterSaveLeavesNoStaleKeysInItsBackup) {
    auto& hero = HeroInSlot(3);
    Frames(1);
    // Sixty quests give keys up to quest 59, so Questp553, quest 55 of slot 3, exists. The two
    // saves that follow put the long table in both backups.
    game::QuestStatC::questProgress.resize(60);
    Store(hero).SaveData();
    Store(hero).SaveData();
    game::QuestStatC::questProgress.resize(50);
    Store(hero).SaveData();
    // The second short save is needed because each save replaces one backup; after just one, the
    // other would still hold the sixty-quest table.
    Store(hero).SaveData();
    EXPECT_FALSE(prefs().HasKey("Questp553b0"));
    EXPECT_FALSE(prefs().HasKey("Questp553b1"));
    EXPECT_TRUE(prefs().HasKey("Questp553")) << "the slot's own leftovers stay, unread";
    EXPECT_EQ(LoadedName(hero), "Aki");
    EXPECT_TRUE(Store(hero).notice().empty());
}

}  // namespace
