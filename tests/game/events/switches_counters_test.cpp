// Story counters (relationship and progress counters) keep their global keys, which the
// switches read, and a copy per save slot: a save writes it, a load restores it, a new
// game starts them at 0.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/core/hero_record.h"
#include "game/events/switches/counter_switches.h"
#include "game/flow/save_load.h"
#include "game/flow/title.h"
#include "tests/game/flow/flow_fixture.h"

namespace {

class StoryCounterTest : public flow_test::FlowWorld {
protected:
    void SaveIn(eng::GameObject& hero, int slot) {
        static_cast<game::SaveLoadC&>(Store(hero)).saveSlot = slot;
        Store(hero).SaveData();
    }
    void LoadFrom(eng::GameObject& hero, int slot) {
        static_cast<game::SaveLoadC&>(Store(hero)).saveSlot = slot;
        Store(hero).LoadData();
        Frames(2);
    }
    void NewGame() {
        Spawn(R"({"name": "Title", "components": [{"type": "TitleR", "fields": {"goToScene": "Camp"}}]})")
            .GetComponent<game::Title>()
            ->NewGame();
        Frames(1);
    }
};

TEST_F(StoryCounterTest, EachSlotKeepsItsOwnCountersAndANewGameStartsThemAtZero) {
    eng::GameObject& hero = HeroInSlot(1);
    Frames(1);
    prefs().SetInt("School", 3);
    SaveIn(hero, 1);
    EXPECT_EQ(prefs().GetInt("School1"), 3);

    NewGame();
    EXPECT_EQ(prefs().GetInt("School"), 0);
    prefs().SetInt("Q5", 1);
    SaveIn(hero, 2);

    LoadFrom(hero, 1);
    EXPECT_EQ(prefs().GetInt("School"), 3);
    EXPECT_EQ(prefs().GetInt("Q5"), 0) << "slot 1 never raised it";
    LoadFrom(hero, 2);
    EXPECT_EQ(prefs().GetInt("School"), 0);
    EXPECT_EQ(prefs().GetInt("Q5"), 1);
}

TEST_F(StoryCounterTest, ASlotSavedBeforeItsCountersHadCopiesLeavesTheGlobalCountersAlone) {
    eng::GameObject& hero = HeroInSlot(1);
    Frames(1);
    // An older save: occupied, a scene, no copies (and no backups).
    prefs().SetInt("PreviousSave1", 10);
    prefs().SetInt("Scene1", world().SceneIndex("Camp"));
    prefs().SetInt("School", 4);
    LoadFrom(hero, 1);
    EXPECT_EQ(prefs().GetInt("School"), 4);
}

TEST_F(StoryCounterTest, TheDeathSnapshotCarriesNoCounters) {
    eng::GameObject& hero = HeroInSlot(1);
    Frames(1);
    prefs().SetInt("School", 1);
    game::HeroRecord::Of(world()).Write(world(), hero, game::RecordForm::Temp());
    EXPECT_FALSE(prefs().HasKey("TempSchool"));
}

// A counter a shipped switch reads or raises without a slot copy would leak between slots.
TEST(StoryCounterContent, EveryCounterTheShippedScenesSwitchOnIsAStoryCounter) {
    auto world = test::MakeWorld();
    const auto& counters = game::HeroRecord::Of(*world).storyCounters();
    for (const std::string& scene : world->buildScenes()) {
        ASSERT_TRUE(world->LoadScene(scene)) << scene;
        for (const eng::GameObject* obj : world->objects()) {
            std::vector<std::string> keys;
            for (auto* sw : obj->GetComponents<game::CounterSwitch>()) keys.push_back(sw->prefs);
            for (auto* raise : obj->GetComponents<game::SetPref>()) keys.push_back(raise->prefs);
            for (const std::string& key : keys)
                EXPECT_NE(std::find(counters.begin(), counters.end(), key), counters.end())
                    << scene << ": " << obj->name << " switches on \"" << key << "\"";
        }
    }
}

}  // namespace
