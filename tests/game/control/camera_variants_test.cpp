// The orbit cameras (one implementation, three rows) and the trailing cameras.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/virtual_input.h"
#include "game/control/cameras.h"
#include "game/control/orbit_camera.h"
#include "game/control/trailing_camera.h"
#include "tests/support/fixture.h"

namespace {

using eng::Vec3;

void ExpectNear(Vec3 a, Vec3 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// One orbit variant: its name, default distance, and the heights of the point it circles
// and of the wall line's start above the target.
struct OrbitRow {
    const char* type;
    float distance, placementHeight, wallLineHeight;
};
// Tests pick rows by index, so the order matters. In the third row the two heights differ: the
// camera circles the target's own position, but its wall line starts 1.2 above it.
const OrbitRow kOrbitRows[] = {
    {"OrbitCamera", 5, 0, 0},
    {"OrbitCameraC", 4, 1.2f, 1.2f},
    {"OrbitCameraCN", 4, 0, 1.2f},
};

class OrbitCameraTest : public test::WorldTest {
protected:
    // The point is spawned first so that the camera can find it by its tag. The component is
    // fetched through the base class, which lets one helper serve all three variants. A test that
    // calls this in a loop must destroy both objects before the next row, or the new camera could
    // pick up the old point.
    game::OrbitCameraBase& SpawnOrbit(const OrbitRow& row) {
        point = &Spawn(R"({"name": "Point", "tag": "Campoint", "transform": {"position": [1, 0, 2]}})");
        camObj = &Spawn(std::string(R"({"name": "Cam", "transform": {"rotation": [0, 30, 0]},
            "components": [{"type": ")") +
                        row.type + R"("}]})");
        return *camObj->GetComponent<game::OrbitCameraBase>();
    }
    // Steps back from the circled point along the view direction. For the first row at yaw 30,
    // pitch 10 and distance 5, the point (1, 0, 2) gives a camera at about (-1.46, 0.87, -2.26):
    // the positive pitch puts it above the point, looking down.
    Vec3 Placed(const OrbitRow& row, float x, float y, float distance) {
        return point->transform().position() + Vec3(0, row.placementHeight, 0) -
               game::CameraRotation(y, x) * eng::vec3::forward * distance;
    }
    eng::Input& input() { return world().Get<eng::Input>(); }
    eng::VirtualInput& onScreen() { return world().Get<eng::VirtualInput>(); }
    eng::GameObject* point = nullptr;
    eng::GameObject* camObj = nullptr;
};

TEST_F(OrbitCameraTest, EachVariantCirclesTheCampointFromItsOwnYawAtPitchTen) {
    for (const OrbitRow& row : kOrbitRows) {
        SCOPED_TRACE(row.type);
        auto& cam = SpawnOrbit(row);
        Frames(1);
        EXPECT_EQ(cam.target.get(), point);
        // The yaw is taken from the camera's own rotation, but the pitch starts at 10 although
        // that rotation has a pitch of 0.
        EXPECT_NEAR(cam.x, 30, 1e-3f);
        EXPECT_FLOAT_EQ(cam.y, 10);
        EXPECT_FLOAT_EQ(cam.distance, row.distance);
        ExpectNear(camObj->transform().position(), Placed(row, 30, 10, row.distance));
        EXPECT_NEAR(eng::Angle(camObj->transform().rotation(), game::CameraRotation(10, 30)), 0, 0.05f);
        world().Destroy(*camObj);
        world().Destroy(*point);
        Frames(1);
    }
}

TEST_F(OrbitCameraTest, AWallPullsEachVariantInToJustShortOfItTowardTheTarget) {
    for (const OrbitRow& row : kOrbitRows) {
        SCOPED_TRACE(row.type);
        auto& cam = SpawnOrbit(row);
        Frames(1);
        // The unobstructed place has to be recorded before the wall exists, since the wall is
        // positioned from it.
        Vec3 free = camObj->transform().position();
        Vec3 lineStart = point->transform().position() + Vec3(0, row.wallLineHeight, 0);
        // A thin slab across the line, 60% of the way out, facing back along the line.
        Vec3 along = free - lineStart;
        Vec3 middle = lineStart + along * 0.6f;
        eng::GameObject& wall = Spawn(R"({"name": "Wall", "tag": "Wall",
            "components": [{"type": "BoxCollider", "fields": {"size": [8, 8, 0.02]}}]})");
        wall.transform().SetPositionAndRotation(middle, eng::LookRotation(along));
        Frames(1);
        Vec3 forward = game::CameraRotation(cam.y, cam.x) * eng::vec3::forward;
        float toHit = glm::length(along) * 0.6f - 0.01f;
        // The camera is set back along its own view direction, not along the wall line. The two
        // agree for the first two rows but not for the third, whose wall line starts above the
        // point it circles.
        ExpectNear(camObj->transform().position(), lineStart - forward * (toHit - 0.28f), 2e-3f);
        world().Destroy(wall);
        world().Destroy(*camObj);
        world().Destroy(*point);
        Frames(1);
    }
}

TEST_F(OrbitCameraTest, OrbitCameraTurnsOnlyWhileFire4IsHeldAndScalesYawByDistance) {
    auto& cam = SpawnOrbit(kOrbitRows[0]);
    Frames(1);
    // This movement must be lost, not saved up: the yaw checked after Fire4 is pressed contains
    // only the second half unit.
    onScreen().AddAxisDelta("Mouse X", 0.5f);
    Frames(1);
    EXPECT_NEAR(cam.x, 30, 1e-3f) << "no turning without Fire4";
    onScreen().PressButton("Fire4");
    onScreen().AddAxisDelta("Mouse X", 0.5f);
    onScreen().AddAxisDelta("Mouse Y", 0.5f);
    Frames(1);
    // Only the yaw is multiplied by the distance: 0.5 x 120 x 5 x 0.02 = 6 degrees, giving 36. The
    // pitch changes by 1.2, to 8.8.
    EXPECT_NEAR(cam.x, 30 + 0.5f * 120 * 5 * 0.02f, 1e-3f);
    EXPECT_NEAR(cam.y, 10 - 0.5f * 120 * 0.02f, 1e-3f);
}

TEST_F(OrbitCameraTest, OrbitCameraZoomsFiveUnitsPerWheelUnitWithinItsLimits) {
    auto& cam = SpawnOrbit(kOrbitRows[0]);
    Frames(1);
    input().Wheel({0, 1});  // 0.1 of the axis
    Frames(1);
    EXPECT_NEAR(cam.distance, 4.5f, 1e-4f);
    // These turns are worth 50 units in and 500 units out, far beyond the range, so a single step
    // has to stop on 0.5 and on 15.
    input().Wheel({0, 100});
    Frames(1);
    EXPECT_FLOAT_EQ(cam.distance, 0.5f);
    input().Wheel({0, -1000});
    Frames(1);
    EXPECT_FLOAT_EQ(cam.distance, 15);
}

TEST_F(OrbitCameraTest, OrbitCameraFreezesAndRetargetsByMessage) {
    auto& cam = SpawnOrbit(kOrbitRows[0]);
    Frames(1);
    camObj->SendMessage("FreezeCamera");
    EXPECT_TRUE(cam.freeze);
    Vec3 before = camObj->transform().position();
    // The target moves while the camera is frozen, so holding still is a real result and not just
    // a lack of anything to follow.
    point->transform().SetPosition({9, 0, 9});
    Frames(1);
    ExpectNear(camObj->transform().position(), before);
    camObj->SendMessage("UnFreezeCamera");
    eng::GameObject& other = Spawn(R"({"name": "Other", "transform": {"position": [-3, 0, 0]}})");
    camObj->SendMessage("SetNewTarget", eng::Ref<eng::GameObject>(other));
    Frames(1);
    // The yaw, pitch and distance survive both the freeze and the change of target; only the
    // centre is new.
    ExpectNear(camObj->transform().position(),
               Vec3(-3, 0, 0) - game::CameraRotation(10, 30) * eng::vec3::forward * 5.0f);
}

TEST_F(OrbitCameraTest, OrbitCameraCTurnsWithTheDevicePointerWhileFire2IsHeld) {
    auto& cam = SpawnOrbit(kOrbitRows[1]);
    Frames(1);
    // An on-screen Fire2 must not let the device's mouse turn this variant, because its button and
    // its axes both come from the device.
    onScreen().PressButton("Fire2");  // the on-screen package is not its input
    input().MouseDelta({10, 0});
    Frames(1);
    EXPECT_NEAR(cam.x, 30, 1e-3f);
    input().MouseButtonDown(1);  // right button: Fire2
    input().MouseDelta({10, -10});
    Frames(1);
    // One axis unit gives 5 degrees of yaw, and here the distance plays no part. Dragging down by
    // one unit raises the pitch by 2.4, to 12.4.
    EXPECT_NEAR(cam.x, 30 + 1 * 250 * 0.02f, 1e-3f);
    EXPECT_NEAR(cam.y, 10 + 1 * 120 * 0.02f, 1e-3f);
}

TEST_F(OrbitCameraTest, OrbitCameraCNTurnsAlwaysWithTheSecondAxesAndTheCamButtons) {
    auto& cam = SpawnOrbit(kOrbitRows[2]);
    Frames(1);
    onScreen().SetAxis("Mouse X2", 0.4f);
    Frames(1);
    // The axis is scaled by 0.01, half of what the buttons get: 0.4 x 250 x 0.01 = 1 degree, so
    // the yaw is 31.
    EXPECT_NEAR(cam.x, 30 + 0.4f * 250 * 0.01f, 1e-3f);
    // The axis goes back to 0 first, so that the next frame measures the buttons alone: 5 degrees
    // of yaw to 36, and 2.4 of pitch down to 7.6.
    onScreen().SetAxis("Mouse X2", 0);
    onScreen().PressButton("CamX1");
    onScreen().PressButton("CamY2");
    Frames(1);
    EXPECT_NEAR(cam.x, 31 + 250 * 0.02f, 1e-3f);
    EXPECT_NEAR(cam.y, 10 - 120 * 0.02f, 1e-3f);
}

TEST_F(OrbitCameraTest, TheRaisedVariantsZoomInProportionAndStopWhileTheTimeScaleIsZero) {
    for (const OrbitRow* row : {&kOrbitRows[1], &kOrbitRows[2]}) {
        SCOPED_TRACE(row->type);
        auto& cam = SpawnOrbit(*row);
        Frames(1);
        input().Wheel({0, 1});
        Frames(1);
        EXPECT_NEAR(cam.distance, 4 - 0.1f * dt * 80 * 4, 1e-4f);
        // The point moves during the pause, so a camera that still followed it would be seen to
        // move.
        world().time.timeScale = 0;
        Vec3 before = camObj->transform().position();
        point->transform().SetPosition({5, 0, 5});
        Frames(1);
        ExpectNear(camObj->transform().position(), before);
        // Time has to run again before the next row, which expects its camera to follow and zoom.
        world().time.timeScale = 1;
        world().Destroy(*camObj);
        world().Destroy(*point);
        Frames(1);
    }
}

// ---- Trailing cameras ----------------------------------------------------------------------

class TrailingCameraTest : public test::WorldTest {
protected:
    // The hero faces along +x, away from the cameras' starting heading, so a camera that lines up
    // behind him can be told from one that keeps its own heading.
    void SetUp() override {
        hero = &Spawn(R"({"name": "Hero", "tag": "Player", "transform": {"rotation": [0, 90, 0]}})");
    }
    // The position is set after spawning but before any frame has run, so the camera's first
    // update already starts from it.
    eng::GameObject& SpawnCam(const char* type, Vec3 position) {
        eng::GameObject& c = Spawn(std::string(R"({"name": "Cam", "components": [{"type": ")") + type + R"("}]})");
        c.transform().SetPosition(position);
        return c;
    }
    eng::GameObject* hero = nullptr;
};

TEST_F(TrailingCameraTest, SmoothFollowEasesBehindTheTargetAndLooksAtIt) {
    eng::GameObject& cam = SpawnCam("SmoothFollowC", {0, 0, -10});
    Frames(1);
    EXPECT_EQ(cam.GetComponent<game::SmoothFollowC>()->target.get(), hero);
    // The height starts at 0 and is heading for 5, and the yaw goes from 0 to the hero's 90. One
    // frame covers only a share of each gap, so neither may jump straight to its goal.
    EXPECT_NEAR(cam.transform().position().y, 5 * (2 * dt), 1e-3f) << "height closes 2 x dt of the gap";
    EXPECT_NEAR(cam.transform().eulerAngles().y, 90 * (3 * dt), 0.05f) << "heading closes 3 x dt of the gap";
    Seconds(5);
    // Once settled, the camera is 10 behind a hero who faces +x and 5 above him.
    ExpectNear(cam.transform().position(), {-10, 5, 0}, 1e-2f);
    Vec3 toHero = glm::normalize(hero->transform().position() - cam.transform().position());
    EXPECT_NEAR(glm::dot(cam.transform().forward(), toHero), 1, 1e-4f);
}

TEST_F(TrailingCameraTest, TopDownKeepsItsHeadingAndZoomsHeightAndDistanceInProportion) {
    eng::GameObject& camObj = SpawnCam("TopDownCameraC", {0, 5, -10});
    auto* cam = camObj.GetComponent<game::TopDownCameraC>();
    Frames(1);
    EXPECT_FLOAT_EQ(cam->distance, 7.9f) << "clamped into its zoom range";
    ExpectNear(camObj.transform().position(), {0, 5, -7.9f});  // the heading stays along +z
    world().Get<eng::Input>().Wheel({0, 1});
    Frames(1);
    float k = 0.1f * dt * 80;
    // Height and distance shrink by the same factor, so the viewing angle is kept until one of
    // them reaches its own limit.
    EXPECT_NEAR(cam->height, 5 - k * 5, 1e-4f);
    EXPECT_NEAR(cam->distance, 7.9f - k * 7.9f, 1e-4f);
    for (int i = 0; i < 100; ++i) {
        world().Get<eng::Input>().Wheel({0, 10});
        Frames(1);
    }
    EXPECT_FLOAT_EQ(cam->height, 1.5f);
    EXPECT_FLOAT_EQ(cam->distance, 3.5f);
}

TEST_F(TrailingCameraTest, TopDownStopsShortOfASolidThingTowardThePointAboveTheTarget) {
    eng::GameObject& camObj = SpawnCam("TopDownCameraC", {0, 5, -10});
    camObj.transform().SetRotation(game::CameraRotation(0, 30));
    Frames(1);  // heading 30 degrees, kept
    Vec3 free = camObj.transform().position();
    // The line starts above the hero at the camera's own height, so it is level and 7.9 long. The
    // wall's near face is at 3.95 - 0.01 = 3.94, which leaves the camera 3.66 from the start.
    Vec3 lineStart(0, 5, 0);
    Vec3 middle = lineStart + (free - lineStart) * 0.5f;
    eng::GameObject& wall = Spawn(R"({"name": "Wall",
        "components": [{"type": "BoxCollider", "fields": {"size": [8, 8, 0.02]}}]})");
    wall.transform().SetPositionAndRotation(middle, eng::LookRotation(free - lineStart));
    Frames(1);
    float toHit = glm::length(free - lineStart) * 0.5f - 0.01f;
    ExpectNear(camObj.transform().position(), lineStart + glm::normalize(free - lineStart) * (toHit - 0.28f), 2e-3f);
}

TEST_F(TrailingCameraTest, TopDownKeepsItsHeadingWhateverTheTargetDoesUntilThePlayerTurnsIt) {
    eng::GameObject& camObj = SpawnCam("TopDownCameraC", {0, 5, -10});
    Frames(1);
    const float heading = camObj.transform().eulerAngles().y;
    for (float yaw : {180.0f, 90.0f, 270.0f}) {  // the hero turns and walks toward the camera
        hero->transform().SetRotation(game::CameraRotation(0, yaw));
        hero->transform().SetPosition(hero->transform().position() - Vec3(0, 0, 1));
        Frames(5);
        EXPECT_NEAR(camObj.transform().eulerAngles().y, heading, 1e-2f);
    }
    world().Get<eng::Input>().MouseButtonDown(1);  // "Fire2" held
    world().Get<eng::Input>().MouseDelta({40, 0});
    Frames(1);
    // DeltaAngle takes the shorter way round, so a turn across 0 degrees does not read as almost a
    // full circle.
    EXPECT_GT(std::fabs(eng::DeltaAngle(heading, camObj.transform().eulerAngles().y)), 1);
}

}  // namespace
