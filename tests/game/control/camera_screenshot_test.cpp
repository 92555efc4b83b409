// The cameras' test scene rendered by the GL backend into an offscreen target: the
// follow camera shows the hero and the minimap shows him from above in its corner.
// Skipped with a message where no display or GL exists.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "engine/render/camera.h"
#include "game/control/cameras.h"
#include "game/control/minimap_camera.h"
#include "tests/support/offscreen.h"

namespace {

using eng::Vec3;

constexpr int kW = 1280, kH = 720;

class CameraScreenshotTest : public test::OffscreenTest {
protected:
    CameraScreenshotTest() : OffscreenTest(kW, kH) {}
    void SetUp() override {
        OffscreenTest::SetUp();
        if (IsSkipped()) return;
        ASSERT_TRUE(world().LoadScene(std::string_view("CameraTest")));
        world().screen.width = kW;
        world().screen.height = kH;
        Seconds(0.5f);  // the minimap takes its hero after 0.1 s
    }
};

TEST_F(CameraScreenshotTest, TheFollowCameraShowsTheHeroAndTheMinimapShowsHimFromAboveInTheCorner) {
    eng::GameObject* hero = world().FindWithTag("Player");
    ASSERT_NE(hero, nullptr);
    eng::Camera* main = eng::Camera::main(world());
    ASSERT_NE(main, nullptr);
    ASSERT_NE(main->GetComponent<game::ARPGcameraC>(), nullptr) << "the main view is the follow camera";
    eng::GameObject* miniObj = world().Find("Minimap Camera");
    ASSERT_NE(miniObj, nullptr);
    eng::Camera* mini = miniObj->GetComponent<eng::Camera>();
    ASSERT_NE(mini, nullptr);

    Vec3 heroPos = hero->transform().position();
    Vec3 tunic = main->WorldToScreenPoint(heroPos + Vec3(0, 1.1f, 0));
    Vec3 crown = mini->WorldToScreenPoint(heroPos + Vec3(0, 1.8f, 0));
    eng::Rect corner = mini->pixelRect();
    EXPECT_GT(corner.x, kW / 2) << "the minimap sits at the right";
    EXPECT_GT(corner.y, kH / 2) << "and at the top";
    EXPECT_NEAR(crown.x, corner.x + corner.width / 2, 1.5f) << "the hero is at the minimap's centre";
    EXPECT_NEAR(crown.y, corner.y + corner.height / 2, 1.5f);
    EXPECT_FALSE(corner.Contains({tunic.x, tunic.y})) << "the minimap does not cover the hero in the main view";

    // The markers drawn over the minimap would cover the hero's crown: this looks at the view itself.
    if (auto* markers = miniObj->GetComponent<game::MinimapMarkersC>()) markers->SetEnabled(false);
    Frames(1);  // an interface pass without them
    eng::RgbaImage with = Render();
    hero->SetActive(false);
    eng::RgbaImage without = Render();

    const uint8_t* shirt = At(with, tunic);
    EXPECT_GT(shirt[2], shirt[0] + 30) << "the hero's blue tunic in the main view";
    EXPECT_GT(Difference(shirt, At(without, tunic)), 60);

    // Seen from above the hero is his hair and shoulders over the tan path.
    const uint8_t* top = At(with, crown);
    const uint8_t* path = At(without, crown);
    EXPECT_LT(Luma(top), Luma(path) - 40) << "the hero is darker than the path under him";
    EXPECT_GT(Difference(top, path), 80);
    // Away from the hero the minimap shows the same ground either way.
    Vec3 aside = mini->WorldToScreenPoint(heroPos + Vec3(4, 0, -4));
    EXPECT_LT(Difference(At(with, aside), At(without, aside)), 12);
}

}  // namespace

namespace {

// In the camp, with a pine between the follow camera and the hero: its crown fades, so the
// hero is seen through it.
class CrownScreenshotTest : public test::OffscreenTest {
protected:
    CrownScreenshotTest() : OffscreenTest(kW, kH) {}
};

TEST_F(CrownScreenshotTest, APineBetweenTheCameraAndTheHeroFadesAndTheHeroShows) {
    if (IsSkipped()) return;
    ASSERT_TRUE(world().LoadScene(std::string_view("BaseCamp")));
    world().screen.width = kW;
    world().screen.height = kH;
    Seconds(9);  // past the help panel
    eng::GameObject* hero = world().FindWithTag("Player");
    ASSERT_NE(hero, nullptr);
    const Vec3 pine = world().Find("Tree 107")->transform().position();
    StandHero(*hero, pine + Vec3(0, 0, 2.2f), 0);  // facing away from the pine, the camera behind
    const eng::RgbaImage img = Render();
    Keep(img, "camp_behind_a_pine");
    eng::Camera* main = eng::Camera::main(world());
    const uint8_t* shirt = At(img, main->WorldToScreenPoint(hero->transform().position() + Vec3(0, 1.1f, 0)));
    EXPECT_GT(shirt[2], shirt[0] + 30) << "the hero's blue tunic through the faded crown";
}

}  // namespace
