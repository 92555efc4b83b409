// The minimap camera and its switch, with the shipped templates.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "game/control/minimap_camera.h"
#include "tests/support/fixture.h"

namespace {

using eng::Vec3;

// SetUp spawns a tagged hero and the shipped switch template, then follows the switch to its
// camera object. The tests drive them with key presses and messages and read the camera's fields
// and position.
class MinimapTest : public test::WorldTest {
protected:
    // A fatal failure in SetUp keeps the test body from running, so the tests can use these
    // pointers without checking them again.
    void SetUp() override {
        hero = &Spawn(R"({"name": "Hero", "tag": "Player", "transform": {"position": [3, 0.5, -2]}})");
        eng::GameObject* sw =
            world().Instantiate(world().templates().TryGet("cameras/Minimap"), {0, 0, 0}, eng::kIdentity);
        ASSERT_NE(sw, nullptr);
        minimap = sw;
        onOff = sw->GetComponent<game::MinimapOnOffC>();
        ASSERT_NE(onOff, nullptr);
        camObj = onOff->minimapCam.get();
        ASSERT_NE(camObj, nullptr);
        mapCam = camObj->GetComponent<game::MinimapCameraC>();
        camera = camObj->GetComponent<eng::Camera>();
        ASSERT_NE(mapCam, nullptr);
        ASSERT_NE(camera, nullptr);
    }
    eng::Input& input() { return world().Get<eng::Input>(); }
    // The key is held for one frame and released for another, so a second call counts as a new
    // press. Each call therefore runs two frames.
    void Press(const char* key) {
        input().KeyDown(key);
        Frames(1);
        input().KeyUp(key);
        Frames(1);
    }

    eng::GameObject* hero = nullptr;
    eng::GameObject* minimap = nullptr;
    eng::GameObject* camObj = nullptr;
    game::MinimapOnOffC* onOff = nullptr;
    game::MinimapCameraC* mapCam = nullptr;
    eng::Camera* camera = nullptr;
};

TEST_F(MinimapTest, TheShippedMinimapIsTaggedAndDrawsIntoACornerAbove) {
    EXPECT_TRUE(minimap->CompareTag("Minimap"));
    EXPECT_TRUE(camera->orthographic);
    // The view's corner lies past the middle of the screen on both axes and its width is under
    // half, which places it in a corner.
    EXPECT_GT(camera->rect.x, 0.5f);
    EXPECT_GT(camera->rect.y, 0.5f);
    EXPECT_LT(camera->rect.width, 0.5f);
    EXPECT_GT(camera->depth, 0) << "drawn over the main view";
    EXPECT_NEAR(glm::dot(camObj->transform().forward(), Vec3(0, -1, 0)), 1, 1e-4f) << "looks straight down";
}

TEST_F(MinimapTest, TakesThePlayerATenthOfASecondAfterItsFirstFrameAndHoversAboveIt) {
    // Height and rotation are read before any frame runs, because following the hero should change
    // x and z and leave both of these alone.
    float height = camObj->transform().position().y;
    eng::Quat rotation = camObj->transform().rotation();
    Frames(1);
    EXPECT_FALSE(mapCam->target);
    // 0.12 seconds is just past the delay of a tenth, while the single frame before it is still
    // too early for a target.
    Seconds(0.12f);
    EXPECT_EQ(mapCam->target.get(), hero);
    Frames(1);
    Vec3 p = camObj->transform().position();
    EXPECT_NEAR(p.x, 3, 1e-4f);
    EXPECT_NEAR(p.z, -2, 1e-4f);
    EXPECT_NEAR(p.y, height, 1e-4f) << "keeps its own height";
    EXPECT_NEAR(eng::Angle(camObj->transform().rotation(), rotation), 0, 0.01f) << "and orientation";
    hero->transform().SetPosition({-4, 2, 7});
    Frames(1);
    EXPECT_NEAR(camObj->transform().position().x, -4, 1e-4f);
    EXPECT_NEAR(camObj->transform().position().z, 7, 1e-4f);
}

// The message is sent twice. With another target already set it must change nothing, and with the
// target cleared it must find the hero by itself.
TEST_F(MinimapTest, FindTargetTakesThePlayerOnlyWhenUnset) {
    eng::GameObject& other = Spawn(R"({"name": "Other"})");
    mapCam->target = &other;
    camObj->SendMessage("FindTarget");
    EXPECT_EQ(mapCam->target.get(), &other);
    mapCam->target = nullptr;
    camObj->SendMessage("FindTarget");
    EXPECT_EQ(mapCam->target.get(), hero);
}

// The size is checked after one press and after two, so a case can show both a step and the limit.
// From 70, minus gives 80 and then stays at 80; from 40, plus gives 30 and then 20.
struct SizeCase {
    bool startOrthographic;
    float start;
    const char* key;
    float afterOne, afterTwo;
};

TEST_F(MinimapTest, KeypadPlusAndMinusStepTheSizeByTenBetweenTenAndEighty) {
    mapCam->target = hero;
    const SizeCase cases[] = {
        {true, 20, "[+]", 10, 10},  {true, 70, "[-]", 80, 80},
        {true, 40, "[+]", 30, 20},  {false, 40, "[-]", 50, 60},  // a press also makes the camera orthographic
        {false, 15, "[+]", 15, 15},  // below 20 a closer view is refused, projection untouched
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " from " << c.start);
        camera->orthographic = c.startOrthographic;
        camera->orthographicSize = c.start;
        Press(c.key);
        EXPECT_FLOAT_EQ(camera->orthographicSize, c.afterOne);
        // The camera must end up orthographic if it began so or if the size changed. From 40 to 50
        // it switches over, while the refused press at 15 leaves it as it was.
        EXPECT_EQ(camera->orthographic, c.startOrthographic || c.afterOne != c.start);
        Press(c.key);
        EXPECT_FLOAT_EQ(camera->orthographicSize, c.afterTwo);
    }
}

TEST_F(MinimapTest, MTogglesTheMinimapAndItKeepsItsTargetWhileHidden) {
    // Setting the target by hand avoids the wait for the camera to find the hero.
    mapCam->target = hero;
    Frames(1);
    Press("m");
    EXPECT_FALSE(camObj->activeSelf());
    EXPECT_TRUE(minimap->activeInHierarchy()) << "the switch stays on to hear the next press";
    EXPECT_EQ(eng::Camera::main(world()), nullptr) << "the minimap is never the main camera";
    hero->transform().SetPosition({8, 0, 8});
    Frames(2);
    EXPECT_EQ(mapCam->target.get(), hero);
    // The hero moved to x 8 while the map was hidden, and the camera still stands at the old 3.
    // The next press shows it again, and the frames inside Press are enough for it to catch up.
    EXPECT_NEAR(camObj->transform().position().x, 3, 1e-4f) << "a hidden minimap does not move";
    Press("m");
    EXPECT_TRUE(camObj->activeSelf());
    EXPECT_EQ(mapCam->target.get(), hero);
    EXPECT_NEAR(camObj->transform().position().x, 8, 1e-4f);
}

TEST_F(MinimapTest, WithoutACameraObjectTheSwitchDoesNothing) {
    // Clears the switch's own reference and nothing else. The fixture still holds the camera
    // object, so the test can see that it stays active and that the press copes with the null.
    onOff->minimapCam = nullptr;
    Press("m");
    EXPECT_TRUE(camObj->activeSelf());
}

}  // namespace
