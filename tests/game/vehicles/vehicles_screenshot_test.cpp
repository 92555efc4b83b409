// Riding, driving and swimming as the GL backend draws them in the shipped scenes. Set
// ARPG_SHOT_DIR to keep the pictures. Skipped where no display or GL exists.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "game/control/cameras.h"
#include "game/core/hero.h"
#include "game/vehicles/mount_controller.h"
#include "tests/support/offscreen.h"

namespace {

using eng::Vec3;

// Loads the shipped scenes, stages a ride, a drive and a dive, and judges each by the colour of
// one pixel. Open loads the scene and finds the hero, Board or a direct move puts the hero in
// place, and Look turns the camera before anything is steered or rendered. Seen then projects a
// world point into the picture and returns its bytes. The colour checks compare channels with one
// another, which leaves room for changes in light and shade.
constexpr int kW = 1280, kH = 720;

class VehicleScreenshotTest : public test::OffscreenTest {
protected:
    VehicleScreenshotTest() : OffscreenTest(kW, kH) {}
    void Open(const char* scene) {
        ASSERT_TRUE(world().LoadScene(std::string_view(scene)));
        // The screen must match the render size, or points projected by the camera would land on
        // the wrong pixels.
        world().screen.width = kW;
        world().screen.height = kH;
        Seconds(9);  // past the help panel
        hero = game::FindHero(world());
        ASSERT_NE(hero, nullptr);
    }
    // The camera behind the hero, looking along `yaw`.
    void Look(float yaw, float pitch = 14) {
        auto* cam = world().FindWithTag("MainCamera")->GetComponent<game::ARPGcameraC>();
        cam->x = yaw;
        cam->y = pitch;
        // Gives the camera time to reach the new angles.
        Seconds(1);
    }
    void Keep(const eng::RgbaImage& img, const std::string& name) {
        // Without the variable nothing is written and the test still runs its checks.
        if (const char* dir = std::getenv("ARPG_SHOT_DIR")) eng::WritePng(std::string(dir) + "/" + name + ".png", img);
    }
    const uint8_t* Seen(const eng::RgbaImage& img, Vec3 point) {
        return At(img, eng::Camera::main(world())->WorldToScreenPoint(point));
    }
    game::RideController& Board(const char* name) {
        auto& ride = *world().Find(name)->GetComponent<game::RideController>();
        ride.GetOn();
        Seconds(1);
        return ride;
    }
    eng::GameObject* hero = nullptr;
};

TEST_F(VehicleScreenshotTest, TheHeroRidesTheStriderOutOfTheCamp) {
    Open("BaseCamp");
    game::RideController& strider = Board("Strider");
    Look(90);
    const Vec3 start = strider.transform().position();
    world().Get<eng::Input>().KeyDown("w");
    Seconds(0.5f);
    world().Get<eng::Input>().KeyUp("w");
    // The stick is relative to the camera: at yaw 90 forward is +x, and at yaw 0 in the next test
    // it is +z.
    EXPECT_GT(strider.transform().position().x, start.x + 2) << "riding east across the camp";
    eng::RgbaImage img = Render();
    Keep(img, "riding");
    const uint8_t* hide = Seen(img, strider.transform().Find("Model/Belly")->position());
    EXPECT_GT(hide[0], hide[2] + 20) << "the strider's brown hide under the rider";
}

TEST_F(VehicleScreenshotTest, TheRunaboutDrivesUpTheSouthStreet) {
    Open("City");
    eng::GameObject* car = nullptr;
    // The car starts inactive, so it is picked by name from the full object list and switched on
    // before Board looks it up.
    for (eng::GameObject* o : world().objects())
        if (o->name == "Runabout") car = o;
    ASSERT_NE(car, nullptr);
    world().Find("Parked Runabout")->SetActive(false);
    car->SetActive(true);
    Board("Runabout");
    Look(0);
    const Vec3 kerb = car->transform().position();
    world().Get<eng::Input>().KeyDown("w");
    Seconds(0.8f);
    world().Get<eng::Input>().KeyUp("w");
    EXPECT_GT(car->transform().position().z, kerb.z + 3) << "driving";
    eng::RgbaImage img = Render();
    Keep(img, "driving");
    const uint8_t* paint = Seen(img, car->transform().Find("Model/Trunk")->position());
    EXPECT_GT(paint[0], paint[1] * 2) << "the red runabout ahead of the camera";
}

TEST_F(VehicleScreenshotTest, UnderTheMereTheWaterTintsEverything) {
    Open("BaseCamp");
    eng::GameObject& water = *world().Find("Mere Water");
    // Places the hero 1.6 below the water object's own height and a little to the side of its
    // centre.
    hero->transform().SetPosition(water.transform().position() + Vec3(2, -1.6f, 2));
    Seconds(2);
    Look(90, 5);
    ASSERT_TRUE(eng::RenderSettingsOf(world()).fog) << "the camera is under the surface";
    eng::RgbaImage img = Render();
    Keep(img, "underwater");
    const uint8_t* far = At(img, {kW * 0.3f, kH * 0.5f, 1});  // the mere's far wall
    EXPECT_GT(far[2], far[0] + 30) << "blue-green water in between";
}

}  // namespace
