// The base camp's day and night and its moving things, in the shipped scene: the
// controller is linked to the sun, the lanterns and the night look; the windmill turns,
// the ferry crosses, the crystals bob, the sign faces the camera and slimes have shadows.
#include <gtest/gtest.h>

#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "game/world/blob_shadow.h"
#include "game/world/sun_controller.h"
#include "tests/support/fixture.h"

namespace {

using eng::Vec3;

class BaseCampDayNight : public test::WorldTest {
protected:
    void SetUp() override { ASSERT_TRUE(world().LoadScene("BaseCamp")); }
    // Both lookups are dereferenced unchecked, so the scene must have an object named "DayNight"
    // that carries the controller.
    game::SunController& Day() { return *world().Find("DayNight")->GetComponent<game::SunController>(); }
    const eng::Material* Lantern() { return world().assets().TryGet<eng::Material>("lantern"); }
};

TEST_F(BaseCampDayNight, LateAfternoonTurnsToNightWithLampsLitAndADarkSky) {
    auto& day = Day();
    Frames(2);
    ASSERT_TRUE(day.sun);
    EXPECT_FALSE(day.IsNight());
    ASSERT_EQ(day.nightlights.size(), 2u);
    for (auto& lamp : day.nightlights) EXPECT_FALSE(lamp->activeSelf());
    EXPECT_FALSE(Lantern()->emissionEnabled()) << "lanterns are dark by day";
    // The daytime strength is read before the clock is moved, since the night check below expects
    // half of it.
    const float full = day.sun->intensity;
    // 17.95 hours is 17:57, close enough to 18:00 for one second of play to cross it.
    day.time = 17.95f;
    Seconds(1);  // 18:01
    EXPECT_TRUE(day.IsNight());
    for (auto& lamp : day.nightlights) EXPECT_TRUE(lamp->activeSelf());
    EXPECT_TRUE(Lantern()->emissionEnabled());
    EXPECT_EQ(eng::RenderSettingsOf(world()).skybox.get(), world().assets().TryGet<eng::Material>("sky_night"));
    EXPECT_NEAR(day.sun->intensity, full / 2, 1e-3f);
    // 5.45 hours is 5:27. The clock is set directly, so the rest of the night is skipped, but the
    // change back to day still happens in stepped frames.
    day.time = 5.45f;
    Seconds(1);  // 5:36
    EXPECT_FALSE(day.IsNight());
    for (auto& lamp : day.nightlights) EXPECT_FALSE(lamp->activeSelf());
    EXPECT_EQ(eng::RenderSettingsOf(world()).skybox.get(), world().assets().TryGet<eng::Material>("sky_dusk"));
}

TEST_F(BaseCampDayNight, TheWindmillTurnsTheFerryCrossesTheCrystalsBobAndSlimesHaveShadows) {
    eng::Transform* hub = world().Find("Windmill")->transform().Find("Hub");
    eng::Transform* raft = world().Find("Ferry Pond")->transform().Find("Raft");
    eng::Transform* hover = world().Find("Path Crystal 1")->transform().Find("Hover");
    ASSERT_TRUE(hub && raft && hover);
    // The rotation and positions are copied, so they keep their starting values while the scene
    // moves on.
    eng::Quat sails = hub->rotation();
    Vec3 raftAt = raft->position(), hoverAt = hover->position();
    Seconds(1);
    // This compares two orientations and not the distance turned: a hub that made exactly one full
    // turn in the second would read as 0.
    EXPECT_GT(eng::Angle(hub->rotation(), sails), 30);
    EXPECT_GT(glm::length(raft->position() - raftAt), 1);
    // Only the height counts, and only at the two ends of the second. A bob period of exactly one
    // second would bring the crystal back to its start and fail here.
    EXPECT_GT(std::abs(hover->position().y - hoverAt.y), 0.1f);
    int shadows = 0;
    for (auto* shadow : world().FindObjectsOfType<game::SimpleBlobShadow>()) {
        auto* mesh = shadow->GetComponent<eng::MeshRenderer>();
        EXPECT_TRUE(mesh->enabled());
        // The tolerance accepts heights from -0.03 to 0.07, so slightly uneven ground passes.
        EXPECT_NEAR(shadow->transform().position().y, 0.02f, 0.05f) << "on the ground";
        ++shadows;
    }
    // The loop checks nothing when no shadow is found, so the count is what makes the test fail in
    // that case.
    EXPECT_GE(shadows, 2) << "one under each slime";
}

TEST_F(BaseCampDayNight, TheGateSignTurnsItsFaceToTheCamera) {
    // The sign and the camera get three seconds of play before they are compared.
    Seconds(3);
    eng::GameObject* camera = world().FindWithTag("MainCamera");
    eng::Transform* board = world().Find("Gate Sign")->transform().Find("Board");
    ASSERT_TRUE(camera && board);
    Vec3 toCamera = camera->transform().position() - board->position();
    // Height is dropped from both vectors, so only the heading is compared. A camera well above
    // the sign would otherwise add a tilt to the angle.
    toCamera.y = 0;
    Vec3 facing = board->forward();
    facing.y = 0;
    EXPECT_LT(eng::Angle(facing, toCamera), 3);
}

}  // namespace
