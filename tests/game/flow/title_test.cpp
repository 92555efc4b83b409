// The title screen: its pages, the new game of both variants, the load page and the
// slots it refuses, the character choice.
#include <gtest/gtest.h>

#include "game/flow/character_data.h"
#include "game/flow/spawn_player.h"
#include "game/flow/title.h"
#include "tests/game/flow/flow_fixture.h"

namespace {

using namespace flow_test;

// The helpers build the title scene, click its pages as a player would and write save slots
// straight into the store.
class TitleTest : public FlowWorld {
protected:
    // The atk values 11 and 22 let a test tell which template a hero came from. Both heroes are
    // kept across loads, and "School" has no spawner, so a hero found there was made by the title.
    TitleTest() {
        // Two heroes that differ in their tuning, and a display model for each.
        AddFile(
            "templates/t/hero_a.json",
            R"({"name": "HeroA", "tag": "Player", "components": [{"type": "StatusC", "fields": {"atk": 11}}, {"type": "DontDestroyOnloadC"}]})");
        AddFile(
            "templates/t/hero_b.json",
            R"({"name": "HeroB", "tag": "Player", "components": [{"type": "StatusC", "fields": {"atk": 22}}, {"type": "DontDestroyOnloadC"}]})");
        AddFile("templates/t/model_a.json", R"({"name": "ModelA"})");
        AddFile("templates/t/model_b.json", R"({"name": "ModelB"})");
        LoadSceneJson("School", R"({"objects": [{"name": "SchoolFloor"}]})");
    }
    // A title scene with `characters` records in its database (1 or 2).
    game::Title& TitleScene(const std::string& type = "TitleC", int characters = 2) {
        // Becomes the content of the database's "player" array; the second record brings the comma
        // that separates it from the first.
        std::string records = R"({"playerPrefab": "template:t/hero_a", "characterSelectModel": "template:t/model_a",
            "description": {"textLine1": "First hero"}})";
        if (characters > 1)
            records += R"(, {"playerPrefab": "template:t/hero_b", "characterSelectModel": "template:t/model_b",
                "description": {"textLine1": "Second hero"}})";
        LoadSceneJson(
            "Title",
            R"({"objects": [
            {"name": "Database", "components": [{"type": "CharacterDataC", "fields": {"player": [)" +
                records + R"(]}}]},
            {"name": "ModelPoint", "transform": {"position": [2, 0, 3]}},
            {"name": "Title", "transform": {"position": [0, 5, 0]}, "components": [{"type": ")" +
                type +
                R"(", "fields": {"characterDatabase": "obj:Database", "modelPosition": "obj:ModelPoint", "goToScene": "School"}}]}]})");
        // Lets the title start before a test uses it. The returned reference is good only while
        // this scene stays loaded.
        Frames(1);
        return *world().FindObjectOfType<game::Title>();
    }
    // Clicks what a page shows under `caption` (text buttons) or drawn with the style `style`.
    void ClickCaption(std::string_view caption) {
        // The frame before the click has the page drawn in its current state, and the one after
        // lets the click take effect.
        Frames(1);
        Click(Drawn(caption));
        Frames(1);
    }
    void ClickStyle(std::string_view style) {
        Frames(1);
        // The last record with the style wins. If the page draws none, Click gets a null pointer.
        const eng::DrawRecord* found = nullptr;
        for (const eng::DrawRecord* r : world().Get<eng::Interface>().drawList().records())
            if (r->styleName == style) found = r;
        Click(found);
        Frames(1);
    }
    // Writes the slot's keys, each ending in the slot number. A negative `scene` stands for
    // "Camp", so a test that wants another scene must pass its index.
    void SavedSlot(int n, const std::string& name, int level, int id = 0, int scene = -1) {
        if (scene < 0) scene = world().SceneIndex("Camp");
        prefs().SetInt("PreviousSave" + std::to_string(n), 10);
        prefs().SetString("Name" + std::to_string(n), name);
        prefs().SetInt("PlayerLevel" + std::to_string(n), level);
        prefs().SetInt("ID" + std::to_string(n), id);
        prefs().SetInt("Scene" + std::to_string(n), scene);
    }
    // Gives an empty name both when no title is loaded and when it shows no model, so a comparison
    // fails instead of following a null.
    std::string ShownModel() {
        auto* t = world().FindObjectOfType<game::Title>();
        return t && t->showingModel ? t->showingModel->name : "";
    }
};

TEST_F(TitleTest, TheTitleStartsWithNothingAGameCarriedOver) {
    TitleScene();
    // TitleScene() has made the title known; the test leaves it so that the later load is a real
    // return from a game.
    ASSERT_TRUE(world().LoadScene("Camp"));
    eng::GameObject& hero = Hero();
    Spawn(R"({"name": "Kaoru", "components": [{"type": "DontDestroyOnloadC"}]})");
    // This one is kept by a direct call and has a child, while "Kaoru" is kept by its component.
    // The title must drop objects kept either way.
    world().DontDestroyOnLoad(Spawn(R"({"name": "Keepsake", "children": [{"name": "Inside"}]})"));
    Frames(1);
    const eng::Ref<eng::GameObject> carried[] = {&hero, world().Find("Kaoru"), world().Find("Keepsake")};
    ASSERT_TRUE(world().LoadScene("Title"));
    Frames(2);
    // The name is read only when the check fails, that is, when the object still exists.
    for (const auto& obj : carried) EXPECT_FALSE(obj) << obj->name << " came along to the title";
    EXPECT_NE(world().Find("Title"), nullptr) << "the title's own objects stay";
}

TEST_F(TitleTest, ANewGameChoosesAFreeSlotNamesTheHeroAndPicksTheSecondCharacter) {
    game::Title& title = TitleScene();
    ClickStyle("Start Game");
    EXPECT_EQ(title.page, game::Title::kNewGame);
    // Captions count from 1 and slots from 0, so "SLOT 2" is stored as save slot 1 below.
    ClickCaption("SLOT 2");
    EXPECT_EQ(title.page, game::Title::kName);
    EXPECT_EQ(ShownModel(), "ModelA(Clone)");
    EXPECT_NE(Drawn("First hero"), nullptr);
    ClickStyle(">");
    EXPECT_EQ(title.charSelect, 1);
    EXPECT_EQ(ShownModel(), "ModelB(Clone)");
    ClickStyle(">");
    EXPECT_EQ(title.charSelect, 1) << "no character past the last";
    // Set directly in place of typing into the name field.
    title.charName = "Mira";
    ClickStyle("Done");
    Frames(1);
    EXPECT_EQ(world().activeScene(), "School");
    EXPECT_EQ(prefs().GetInt("SaveSlot"), 1);
    // 0 marks a new game; the load page writes 10 to the same key.
    EXPECT_EQ(prefs().GetInt("Loadgame"), 0);
    eng::GameObject* hero = world().FindWithTag("Player");
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(Status(*hero).atk, 22) << "the second character's hero";
    EXPECT_EQ(Status(*hero).characterName, "Mira");
    // The ID is the index of the chosen character, the same number that a save slot keeps to find
    // the hero again.
    EXPECT_EQ(Status(*hero).playerID, 1);
    EXPECT_EQ(Status(*hero).spawnPointName, "PlayerSpawnPointC");
}

TEST_F(TitleTest, WithOneCharacterTheArrowsChangeNothing) {
    game::Title& title = TitleScene("TitleC", 1);
    // maxChar is a count, so the last valid charSelect is maxChar - 1, here 0.
    EXPECT_EQ(title.maxChar, 1);
    title.page = game::Title::kName;
    // Setting the page by hand skips the slot click that would have brought up the first model, so
    // it is asked for here.
    title.SwitchModel();
    for (const char* arrow : {">", "<"}) {
        ClickStyle(arrow);
        EXPECT_EQ(title.charSelect, 0) << arrow;
        EXPECT_EQ(ShownModel(), "ModelA(Clone)") << arrow;
    }
}

TEST_F(TitleTest, AnOccupiedSlotAsksOverwriteAndNoReturnsWithTheSlotUntouched) {
    game::Title& title = TitleScene();
    // An occupied slot's caption is the name and the level on two lines, so these values decide
    // the text clicked below.
    SavedSlot(0, "Aki", 7);
    ClickStyle("Start Game");
    ClickCaption("Aki\nLevel 7");
    EXPECT_EQ(title.page, game::Title::kOverwrite);
    EXPECT_NE(Drawn("OVERWRITE?"), nullptr);
    ClickCaption("No");
    // "No" leads back to the main page, not to the slot list, so the second attempt has to begin
    // with "Start Game" again.
    EXPECT_EQ(title.page, game::Title::kMain);
    EXPECT_EQ(prefs().GetString("Name0"), "Aki");
    EXPECT_EQ(prefs().GetInt("PreviousSave0"), 10);
    ClickStyle("Start Game");
    ClickCaption("Aki\nLevel 7");
    ClickCaption("Yes");
    EXPECT_EQ(title.page, game::Title::kName);
    EXPECT_EQ(title.saveSlot, 0);
}

TEST_F(TitleTest, TitleCsThirdButtonIsInertUntilTheSchoolWasReached) {
    TitleScene();
    // The button is drawn with a different style while locked, and the click on it must leave the
    // scene as it is.
    ClickStyle("How to Play locked");
    EXPECT_EQ(world().activeScene(), "Title");
    // The unlock is read from the store while the title is showing; the scene is not loaded again
    // in between.
    prefs().SetInt("School", 1);
    world().FindObjectOfType<game::Title>()->goToScene2 = "School";
    ClickStyle("How to Play");
    Frames(1);
    EXPECT_EQ(world().activeScene(), "School");
}

TEST_F(TitleTest, TheLoadPageListsOnlyOccupiedSlotsAndAFreeOneIgnoresClicks) {
    game::Title& title = TitleScene();
    // Character 1 is the second record, so the loaded hero must have atk 22. Slots 0 and 1 stay
    // empty and provide the "NO SAVE" entries.
    SavedSlot(2, "Aki", 4, 1, world().SceneIndex("Camp"));
    ClickStyle("Load Game");
    EXPECT_EQ(title.page, game::Title::kLoad);
    ClickCaption("NO SAVE");
    EXPECT_EQ(title.page, game::Title::kLoad);
    EXPECT_EQ(world().activeScene(), "Title");
    // Checks that the click on a free slot did not create a hero either.
    EXPECT_EQ(world().FindWithTag("Player"), nullptr);
    ClickCaption("Aki\nLevel 4");
    EXPECT_EQ(prefs().GetInt("SaveSlot"), 2);
    EXPECT_EQ(prefs().GetInt("Loadgame"), 10);
    // Tells a spawner in the loaded scene to leave the hero where the save puts it.
    EXPECT_TRUE(game::SpawnPlayerC::onLoadGame);
    eng::GameObject* hero = world().FindWithTag("Player");
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(Status(*hero).atk, 22) << "the saved character's hero";
}

TEST_F(TitleTest, ASlotNamingAnUnknownCharacterOrSceneIsRefusedOnTheTitle) {
    // `id` and `scene` go into the slot, and `says` is a word the notice must contain. With two
    // characters, 7 lies past the end and -1 before the start. A scene of -1 gives the valid
    // "Camp", so only the character is wrong there; -2 is replaced by the title's own index.
    struct Case {
        int id, scene;
        const char* says;
    };
    // Scene 0 is the start-up splash; the title's own scene is no place to play either.
    for (const Case& c : {Case{7, -1, "character"}, Case{-1, -1, "character"}, Case{0, 99, "scene"},
                          Case{0, 0, "scene"}, Case{0, -2, "scene"}}) {
        // Loaded anew for each case, so no page or notice is left over from the one before.
        game::Title& title = TitleScene();
        // The title's index is looked up here and not in the table, as the scene is first added by
        // the call above.
        SavedSlot(0, "Aki", 3, c.id, c.scene == -2 ? world().SceneIndex("Title") : c.scene);
        title.page = game::Title::kLoad;
        ClickCaption("Aki\nLevel 3");
        EXPECT_EQ(world().activeScene(), "Title") << c.says;
        EXPECT_EQ(world().FindWithTag("Player"), nullptr) << c.says;
        EXPECT_EQ(title.page, game::Title::kMain) << c.says;
        EXPECT_NE(title.notice().find(c.says), std::string::npos) << title.notice();
        EXPECT_NE(Drawn(title.notice()), nullptr) << "shown on the title";
        // A refused load must not leave the flag set, or the next spawner would not place its
        // hero.
        EXPECT_FALSE(game::SpawnPlayerC::onLoadGame);
    }
}

TEST_F(TitleTest, TitleRLeavesTheHeroToTheSpawnerWhichGivesItTheTypedName) {
    AddFile(
        "templates/t/spawned.json",
        R"({"name": "SpawnedHero", "tag": "Player", "components": [{"type": "StatusC", "fields": {"characterName": "Template"}}]})");
    // Replaces the constructor's "School", which has no spawner. It comes before TitleScene() so
    // that the title is the active scene afterwards.
    LoadSceneJson(
        "School",
        R"({"objects": [{"name": "Spawner", "components": [{"type": "SpawnPlayerC", "fields": {"player": "template:t/spawned"}}]}]})");
    game::Title& title = TitleScene("TitleR");
    ClickStyle("Start Game");
    ClickCaption("SLOT 1");
    // The caption still counts from 1, so "SLOT 1" is slot 3 here: the two variants share the
    // store without touching each other's slots.
    EXPECT_EQ(title.saveSlot, 3) << "TitleR's slots are 3 to 5";
    title.charName = "Mira";
    ClickStyle("Done");
    // One frame more than a load needs, so that the spawner in "School" can start and make the
    // hero.
    Frames(2);
    eng::GameObject* hero = world().FindWithTag("Player");
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(Status(*hero).characterName, "Mira") << "the spawner's hero, named on the title";
    EXPECT_EQ(prefs().GetInt("SaveSlot"), 3);
}

}  // namespace
