/*
 * Checks what a scene's spawner does with the hero when it starts: it makes one from a template if
 * none exists, and otherwise places the one that arrived. The hero's StatusC names the spawn
 * point; an unknown name falls back to the spawner's own position. Two static members of
 * SpawnPlayerC, onLoadGame and newHeroName, carry orders from one scene to the next and are used
 * up by the spawner. Tests therefore set up the hero, the cameras and these statics first, then
 * call Spawner() and run frames.
 */
#include "game/flow/spawn_player.h"

#include "game/combat/attack_trigger.h"
#include "game/combat/status.h"
#include "game/control/cameras.h"
#include "tests/support/builders.h"
#include "tests/support/fixture.h"

namespace {

// The three places are kept apart on purpose: the hero at (50, 0, 50), the gate at (3, 0, 4), the
// spawner at (1, 0, 1). The final position thus tells which rule was applied.
class SpawnPlayerTest : public test::WorldTest {
protected:
    // A hero that was sent to the spawn point "Gate".
    eng::GameObject& Hero() {
        return test::SpawnCharacter(
            world(), {.name = "Hero", .tag = "Player", .at = {50, 0, 50}, .statistics = R"("spawnPointName": "Gate")"});
    }
    // The argument is pasted into the JSON as it stands, so a template reference must bring its
    // own quotes, while the default becomes a plain null. The gate is spawned before the spawner
    // so that it can be found when the spawner starts.
    void Spawner(const std::string& playerTemplate = "null") {
        Spawn(R"({"name": "Gate", "transform": {"position": [3, 0, 4], "rotation": [0, 90, 0]}})");
        Spawn(R"({"name": "Spawner", "transform": {"position": [1, 0, 1]},
            "components": [{"type": "SpawnPlayerC", "fields": {"player": )" + playerTemplate + "}}]}");
    }
};

TEST_F(SpawnPlayerTest, CreatesTheHeroAtTheSpawnerWhenThereIsNone) {
    Template(R"({"name": "NewHero", "tag": "Player"})", "test/new_hero");
    Spawner("\"template:test/new_hero\"");
    Frames(1);
    eng::GameObject* hero = world().FindWithTag("Player");
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->name, "NewHero(Clone)");
    // With no hero there is no StatusC to name a spawn point, so the gate is passed over even
    // though it exists.
    EXPECT_EQ(hero->transform().position(), eng::Vec3(1, 0, 1));
}

TEST_F(SpawnPlayerTest, PlacesTheArrivingHeroAtItsNamedSpawnPoint) {
    eng::GameObject& hero = Hero();
    Spawner();
    Frames(1);
    EXPECT_EQ(hero.transform().position(), eng::Vec3(3, 0, 4));
    EXPECT_NEAR(hero.transform().eulerAngles().y, 90, 1e-3);
    EXPECT_TRUE(hero.activeSelf());
}

// The hero's camera turns the hero to its own heading every frame: it must take the spawn
// point's, or the hero would turn back to the way it walked in.
TEST_F(SpawnPlayerTest, TheArrivingHerosCameraLooksTheWayTheSpawnPointFaces) {
    eng::GameObject& hero = Hero();
    auto& attack = hero.AddComponent<game::AttackTriggerC>();
    eng::GameObject& heroCam = Spawn(R"({"name": "HeroCam", "tag": "MainCamera", "transform": {"rotation": [12, 200, 0]},
        "components": [{"type": "ARPGcameraC"}]})");
    // The link is needed both ways: the camera turns its target, and the hero's attack component
    // is where the hero's own camera is recorded.
    heroCam.GetComponent<game::ARPGcameraC>()->target = &hero;
    attack.Maincam = &heroCam;
    Spawner();
    // More than one frame, because a camera left at its heading of 200 would turn the hero away
    // from 90 only after the placement.
    Frames(3);
    EXPECT_NEAR(heroCam.transform().eulerAngles().y, 90, 1e-3);
    EXPECT_NEAR(hero.transform().eulerAngles().y, 90, 1e-3);
}

TEST_F(SpawnPlayerTest, LeavesALoadedHeroWhereTheSavePutItAndClearsTheFlag) {
    eng::GameObject& hero = Hero();
    // Must be set before the spawner starts, as that is when it is read.
    game::SpawnPlayerC::onLoadGame = true;
    Spawner();
    Frames(1);
    EXPECT_EQ(hero.transform().position(), eng::Vec3(50, 0, 50));
    // A flag left set would make the next spawner leave its arriving hero unplaced as well. Being
    // static, it outlives the scene.
    EXPECT_FALSE(game::SpawnPlayerC::onLoadGame);
}

TEST_F(SpawnPlayerTest, ASpawnPointNoObjectBearsPlacesTheHeroAtTheSpawnerWithALogLine) {
    eng::GameObject& hero = Hero();
    hero.GetComponent<game::StatusC>()->spawnPointName = "Nowhere";
    Spawner();
    Frames(1);
    EXPECT_EQ(hero.transform().position(), eng::Vec3(1, 0, 1)) << "not the previous scene's coordinates";
    // The line is searched for among all those logged, since other messages may stand before or
    // after it.
    bool logged = false;
    for (auto& l : world().log.lines()) logged |= l.text.find("No spawn point named \"Nowhere\"") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_F(SpawnPlayerTest, AHeroSentNowhereStaysWhereItWasMade) {
    eng::GameObject& hero = Hero();
    hero.GetComponent<game::StatusC>()->spawnPointName = "";
    Spawner();
    Frames(1);
    // An unknown name moved the hero to the spawner in the test above; here it is not moved at
    // all.
    EXPECT_EQ(hero.transform().position(), eng::Vec3(50, 0, 50));
}

TEST_F(SpawnPlayerTest, TheNameTypedOnTheTitleGoesToTheHeroTheSpawnerMakes) {
    Template(R"({"name": "NewHero", "tag": "Player", "components": [{"type": "StatusC", "fields": {"characterName": "Template"}}]})",
             "test/new_hero");
    // The template has a name of its own, "Template", so the check fails if the typed name is not
    // written over it.
    game::SpawnPlayerC::newHeroName = "Mira";
    Spawner("\"template:test/new_hero\"");
    Frames(1);
    eng::GameObject* hero = world().FindWithTag("Player");
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->GetComponent<game::StatusC>()->characterName, "Mira");
    EXPECT_TRUE(game::SpawnPlayerC::newHeroName.empty()) << "only the next hero";
}

TEST_F(SpawnPlayerTest, TheHerosCameraReplacesTheScenesOwn) {
    eng::GameObject& hero = Hero();
    auto& attack = hero.AddComponent<game::AttackTriggerC>();
    eng::GameObject& heroCam = world().CreateObject("HeroCam");
    heroCam.SetTag("MainCamera");
    // Both cameras bear the same tag, so this reference is what marks the one to keep.
    attack.Maincam = &heroCam;
    // A Ref turns false once its object is destroyed, which a plain pointer would not show.
    eng::Ref<eng::GameObject> sceneCam = &world().CreateObject("SceneCam");
    sceneCam->SetTag("MainCamera");
    Spawner();
    Frames(2);
    EXPECT_FALSE(sceneCam);
    EXPECT_EQ(world().FindWithTag("MainCamera"), &heroCam);
}

}  // namespace

namespace {

TEST_F(SpawnPlayerTest, AHiddenArrivingHeroIsPlacedAndShownNotDoubled) {
    Template(R"({"name": "NewHero", "tag": "Player"})", "test/new_hero");
    eng::GameObject& hero = Hero();
    // The spawner has a template to make a hero from, so if it overlooked the inactive one there
    // would be two. The count at the end is taken with the hero shown again, so both would be in
    // it.
    hero.SetActive(false);
    Spawner("\"template:test/new_hero\"");
    Frames(1);
    EXPECT_TRUE(hero.activeSelf());
    EXPECT_EQ(hero.transform().position(), eng::Vec3(3, 0, 4));
    EXPECT_EQ(world().FindGameObjectsWithTag("Player").size(), 1u);
}

}  // namespace
