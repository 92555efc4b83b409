// Every shipped teleporter, walked into by the hero of the scene it stands in: the scene it
// leads to walks its shipped navigation mesh, as it does when started alone. The mesh is
// only the same on every device when the scene's bake input does not depend on the way in.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/nav/nav_world.h"
#include "engine/physics/collider.h"
#include "game/core/hero.h"
#include "game/flow/teleporter.h"
#include "tests/support/fixture.h"

namespace {

struct Join {
    std::string from, teleporter, to;
    size_t index;  // among the scene's teleporters, in creation order
};

std::vector<Join> ShippedJoins() {
    std::vector<Join> joins;
    const std::vector<std::string> scenes = test::MakeWorld()->buildScenes();
    for (const std::string& scene : scenes) {
        auto world = test::MakeWorld();
        if (!world->LoadScene(std::string_view(scene))) continue;  // the content test names it
        const std::vector<game::Teleporter*> gates = world->FindObjectsOfType<game::Teleporter>();
        for (size_t i = 0; i < gates.size(); ++i)
            joins.push_back({scene, gates[i]->gameObject().name, gates[i]->teleportToMap, i});
    }
    return joins;
}

TEST(TeleporterJoins, EveryTeleporterLeadsToASceneWalkingItsShippedMesh) {
    const std::vector<Join> joins = ShippedJoins();
    ASSERT_FALSE(joins.empty());
    for (const Join& join : joins) {
        SCOPED_TRACE(join.from + " through \"" + join.teleporter + "\" to " + join.to);
        auto world = test::MakeWorld();
        ASSERT_TRUE(world->LoadScene(std::string_view(join.from)));
        const float dt = 1.0f / 60;
        world->Step(dt);
        eng::GameObject* hero = game::FindHero(*world);
        const std::vector<game::Teleporter*> gates = world->FindObjectsOfType<game::Teleporter>();
        ASSERT_TRUE(hero && join.index < gates.size());
        auto* trigger = gates[join.index]->GetComponent<eng::Collider>();
        ASSERT_TRUE(trigger && trigger->isTrigger);
        const eng::Bounds box = trigger->bounds();
        hero->transform().SetPosition({box.center().x, box.min.y, box.center().z});
        for (int frame = 0; frame < 180 && world->activeScene() != join.to; ++frame) world->Step(dt);
        ASSERT_EQ(world->activeScene(), join.to);
        std::string inUse;
        ASSERT_TRUE(world->Get<eng::NavWorld>().WriteBaked(inUse));
        std::optional<std::string> shipped = world->files().Read(eng::NavWorld::BakedPath(join.to));
        ASSERT_TRUE(shipped);
        EXPECT_TRUE(*shipped == inUse) << "baked its own mesh: the bake input differs from the scene started alone";
    }
}

}  // namespace
