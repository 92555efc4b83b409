// The base camp never dead-ends: a hero that dies gets the game-over screen, and its
// retry brings it back at the spawn point as it was, followed by the main camera and
// the minimap.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "game/combat/status.h"
#include "game/control/cameras.h"
#include "game/control/minimap_camera.h"
#include "game/flow/game_over.h"
#include "tests/support/fixture.h"

namespace {

TEST(BaseCampRespawn, AFallenHeroRetriesAtTheSpawnPointFollowedByTheCameraAndTheMinimap) {
    auto world = test::MakeWorld(3);
    ASSERT_TRUE(world->LoadScene("BaseCamp"));
    auto run = [&](float seconds) {
        for (int i = 0; i < int(seconds * 60); ++i) world->Step(1.0f / 60);
    };
    run(0.5f);
    eng::GameObject* hero = world->FindWithTag("Player");
    ASSERT_NE(hero, nullptr);
    hero->transform().SetPosition({5, 0.05f, 20});
    hero->GetComponent<game::StatusC>()->exp = 40;
    hero->GetComponent<game::StatusC>()->Death();
    run(3.2f);
    auto* screen = world->FindObjectOfType<game::GameOver>();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->menu);
    screen->LoadData();
    run(0.1f);
    eng::GameObject* back = world->FindWithTag("Player");
    ASSERT_NE(back, nullptr);
    const eng::Vec3 spawn = world->Find("PlayerSpawnPointC")->transform().position();
    EXPECT_LT(glm::distance(back->transform().position(), spawn), 0.5f);
    EXPECT_EQ(back->GetComponent<game::StatusC>()->exp, 40);
    EXPECT_GT(back->GetComponent<game::StatusC>()->health, 0);
    auto* cam = world->FindWithTag("MainCamera")->GetComponent<game::ARPGcameraC>();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->target.get(), back);
    EXPECT_EQ(world->FindObjectsOfType<game::MinimapCameraC>()[0]->target.get(), back);
}

}  // namespace
