// A shipped slime in a small real scene: it notices the hero, chases, bites on its
// 0.8 s cadence, dies to scripted arrows, gives the hero the experience of a level
// (who learns a skill by it), drops by its loot table and comes back at the spawn
// point after its delay. Three lives, so the drops show.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/world.h"
#include "game/combat/bullet_status.h"
#include "game/combat/status.h"
#include "game/enemies/ai_enemy.h"
#include "game/items/skill_window.h"
#include "tests/support/fixture.h"

namespace {

constexpr const char* kMeadow = R"({
  "objects": [
    { "name": "Ground", "transform": { "position": [0, -0.5, 0] },
      "components": [ { "type": "BoxCollider", "fields": { "size": [60, 1, 60] } } ] },
    { "template": "skills/SkillDatabase", "name": "SkillDatabase" },
    { "name": "Spawn East", "tag": "SpawnBiter", "transform": { "position": [10, 0, 10], "rotation": [0, 180, 0] } },
    { "name": "Hero", "tag": "Player", "transform": { "position": [0, 0, 0] },
      "components": [
        { "type": "StatusC", "fields": { "characterName": "Hero", "atk": 20, "maxHealth": 5000, "health": 5000, "exp": 90 } },
        { "type": "CharacterController", "fields": { "center": [0, 0.9, 0], "height": 1.8, "radius": 0.4 } },
        { "type": "SkillWindowC", "fields": { "database": "obj:SkillDatabase",
            "learnSkill": [ { "level": 2, "skillId": 2 }, { "level": 5, "skillId": 7 } ] } } ],
      "children": [ { "template": "models/hero", "name": "Model" } ] },
    { "template": "monsters/Slime", "name": "Slime", "transform": { "position": [8, 0, 0] } }
  ]
})";

class MonsterScenario : public test::WorldTest {
protected:
    eng::GameObject& hero() { return *world().Find("Hero"); }
    game::StatusC& heroStatus() { return *hero().GetComponent<game::StatusC>(); }

    // The hero's bow: an arrow from the hero's chest toward `target`, stamped with its attack.
    void Shoot(eng::GameObject& target) {
        eng::Vec3 from = hero().transform().position() + eng::Vec3(0, 0.6f, 0);
        eng::Vec3 to = target.transform().position() + eng::Vec3(0, 0.45f, 0);
        eng::GameObject* arrow = world().Instantiate(world().templates().TryGet("combat/Arrow"), from,
                                                     eng::LookRotation(to - from));
        ASSERT_NE(arrow, nullptr);
        heroStatus().CalculateStatus();
        arrow->GetComponent<game::BulletStatusC>()->Setting(heroStatus().addAtk, 0, "Player", &hero());
    }

    // Runs frames until `done` holds or `limit` seconds pass; calls `each` every frame.
    template <class Done, class Each>
    bool RunUntil(float limit, Done done, Each each) {
        for (float t = 0; t < limit; t += dt) {
            if (done()) return true;
            Frames(1);
            each();
        }
        return done();
    }

    // New objects named `name` since the last call, with the game time they appeared.
    void Watch(const char* name, std::vector<float>& times, uint64_t& lastSeen) {
        for (eng::GameObject* o : world().objects())
            if (o->name == name && o->creationOrder() > lastSeen) {
                lastSeen = o->creationOrder();
                times.push_back(world().time.time);
            }
    }
};

TEST_F(MonsterScenario, ASlimeHuntsTheHeroDiesToArrowsRewardsAndComesBack) {
    ASSERT_TRUE(LoadSceneJson("Meadow", kMeadow));
    int drops = 0;
    for (int life = 0; life < 3; ++life) {
        SCOPED_TRACE("life " + std::to_string(life));
        eng::Ref<eng::GameObject> slime = world().Find("Slime");
        ASSERT_TRUE(slime);
        auto& brain = *slime->GetComponent<game::EnemyBrain>();
        auto& slimeStatus = *slime->GetComponent<game::StatusC>();

        // It notices the hero 7 m away and runs up to it.
        eng::Vec3 at = slime->transform().position();
        hero().transform().SetPosition({at.x - 7, 0, at.z});
        Frames(2);
        EXPECT_EQ(brain.followState, game::EnemyBrain::AIState::Moving);
        EXPECT_EQ(brain.followTarget.get(), &hero());
        ASSERT_TRUE(RunUntil(4, [&] { return brain.followState == game::EnemyBrain::AIState::Pausing; }, [] {}));
        eng::Vec3 gap = slime->transform().position() - hero().transform().position();
        EXPECT_LE(glm::length(gap), 1.45f);

        // Bites land every 0.8 s and hurt the hero.
        std::vector<float> bites;
        uint64_t lastBite = 0;
        int healthBefore = heroStatus().health;
        RunUntil(2.6f, [&] { return bites.size() >= 3; }, [&] { Watch("SlimeBite(Clone)", bites, lastBite); });
        ASSERT_EQ(bites.size(), 3u);
        EXPECT_NEAR(bites[1] - bites[0], 0.8f, 0.04f);
        EXPECT_NEAR(bites[2] - bites[1], 0.8f, 0.04f);
        Frames(3);
        EXPECT_LT(heroStatus().health, healthBefore);

        // Arrows until it dies; every hit takes hit points.
        int level = heroStatus().level, exp = heroStatus().exp, maxExp = heroStatus().maxExp;
        eng::Vec3 lastPlace = slime->transform().position();
        for (int shot = 0; shot < 10 && slime; ++shot) {
            int before = slimeStatus.health;
            lastPlace = slime->transform().position();
            Shoot(*slime);
            for (int f = 0; f < 16 && slime; ++f) Frames(1);
            if (slime) {
                EXPECT_LT(slimeStatus.health, before) << "shot " << shot;
            }
        }
        ASSERT_FALSE(slime) << "killed";
        eng::GameObject* corpse = world().Find("SlimeCorpse(Clone)");
        ASSERT_NE(corpse, nullptr);
        eng::Vec3 corpseAt = corpse->transform().position();
        EXPECT_LT(glm::length(corpseAt - lastPlace), 1.0f);

        // The corpse's experience: 25.
        int gained = heroStatus().exp - exp + (heroStatus().level > level ? maxExp : 0);
        EXPECT_EQ(gained, 25);
        if (life == 0) {
            EXPECT_EQ(heroStatus().level, 2) << "90 + 25 of 100";
            EXPECT_EQ(heroStatus().exp, 15);
            EXPECT_TRUE(hero().GetComponent<game::SkillWindowC>()->HaveSkill(2)) << "learned by level 2";
        }

        // At most one drop, from the slime's table, where the corpse lies.
        int found = 0;
        for (eng::GameObject* o : world().objects()) {
            if (o->destroying() || (o->name != "Coin(Clone)" && o->name != "Potion(Clone)")) continue;
            if (glm::length(o->transform().position() - corpseAt) > 0.01f) continue;
            ++found;
        }
        EXPECT_LE(found, 1);
        drops += found;
        for (eng::GameObject* o : world().objects())
            if (o->name == "Crystal(Clone)") ADD_FAILURE() << "crystals are not in the slime's table";

        // Six seconds later a fresh slime stands in the spawn point's square and the corpse is gone.
        eng::Ref<eng::GameObject> corpseRef = corpse;
        Seconds(5.8f);
        EXPECT_EQ(world().Find("Slime"), nullptr);
        Seconds(0.3f);
        eng::GameObject* next = world().Find("Slime");
        ASSERT_NE(next, nullptr);
        EXPECT_FALSE(corpseRef);
        eng::Vec3 p = next->transform().position();
        EXPECT_GE(p.x, 10);
        EXPECT_LE(p.x, 14);
        EXPECT_GE(p.z, 10);
        EXPECT_LE(p.z, 14);
        EXPECT_EQ(next->GetComponent<game::StatusC>()->health, 60) << "fresh statistics";
    }
    EXPECT_GE(drops, 1) << "three slimes, a 55 percent chance each";
}

}  // namespace
