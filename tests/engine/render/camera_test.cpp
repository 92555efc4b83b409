/*
 * Checks how a camera maps between world and screen, which camera counts as the main one, the
 * order cameras draw in and how their fields load from data. The tests add cameras to objects in
 * the fixture's world, send points through WorldToScreenPoint and come back through
 * ScreenToWorldPoint or ScreenPointToRay. Pixel results depend on the world's screen size and on
 * the camera's rect, a fraction of that screen, so tests that expect fixed pixel numbers set the
 * size first. After a destroy, a frame is stepped before anything else is checked.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "tests/support/fixture.h"

namespace {

using eng::Camera;
using eng::Vec3;

class CameraTest : public test::WorldTest {
protected:
    // fovOrSize is the field of view in degrees for a perspective camera, or half the view height
    // in world units when ortho is true. The camera belongs to the new object, so callers remove
    // it by destroying cam.gameObject() and must not use the reference afterwards.
    Camera& MakeCamera(Vec3 pos, Vec3 euler, bool ortho, float fovOrSize, eng::Rect rect) {
        eng::GameObject& obj = world().CreateObject("Cam");
        obj.transform().SetPosition(pos);
        obj.transform().SetEulerAngles(euler);
        Camera& cam = obj.AddComponent<Camera>();
        cam.orthographic = ortho;
        if (ortho)
            cam.orthographicSize = fovOrSize;
        else
            cam.fieldOfView = fovOrSize;
        cam.rect = rect;
        return cam;
    }
};

// Takes away the part of d that runs along the ray and measures what is left, which needs a unit
// direction. With origin 0, direction (0, 0, 1) and p = (3, 4, 10), the dot product is 10 and the
// rest, (3, 4, 0), has length 5. A point behind the origin is measured against the same line.
float DistanceToRay(const eng::Ray& r, Vec3 p) {
    Vec3 d = p - r.origin;
    return glm::length(d - r.direction * glm::dot(d, r.direction));
}

struct ProjectionCase {
    const char* name;
    bool ortho;
    float fovOrSize;
    eng::Rect rect;
    Vec3 pos, euler;
};

TEST_F(CameraTest, WorldToScreenPointAndScreenPointToRayAreInverses) {
    const ProjectionCase cases[] = {
        {"perspective full screen", false, 60, {0, 0, 1, 1}, {0, 0, 0}, {0, 0, 0}},
        {"perspective turned and raised", false, 45, {0, 0, 1, 1}, {3, 8, -12}, {30, 135, 0}},
        {"perspective wide, rolled", false, 90, {0, 0, 1, 1}, {-5, 2, 4}, {-10, 270, 15}},
        {"perspective in a corner viewport", false, 60, {0.7f, 0.7f, 0.3f, 0.3f}, {1, 30, 1}, {90, 0, 0}},
        {"orthographic full screen", true, 5, {0, 0, 1, 1}, {0, 10, -10}, {45, 0, 0}},
        {"orthographic minimap corner", true, 30, {0.75f, 0.05f, 0.2f, 0.3f}, {4, 50, 7}, {90, 0, 0}},
        {"orthographic turned", true, 2, {0.1f, 0.2f, 0.5f, 0.6f}, {0, 1, 0}, {0, 200, 0}},
    };
    // Offsets in the camera's own axes, all with positive z. Some lie outside the view, as {-3, 4,
    // 20} does for the orthographic camera of size 2, so the round trip has to work without
    // clamping to the viewport.
    const Vec3 points[] = {{0, 0, 6}, {2, -1, 9}, {-3, 4, 20}, {0.5f, 0.5f, 1.5f}, {10, 0, 40}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Camera& cam = MakeCamera(c.pos, c.euler, c.ortho, c.fovOrSize, c.rect);
        const eng::Transform& t = cam.gameObject().transform();
        for (Vec3 local : points) {
            Vec3 p = t.position() + t.rotation() * local;  // in front of the camera
            Vec3 s = cam.WorldToScreenPoint(p);
            EXPECT_NEAR(s.z, local.z, 1e-3f) << "z is the distance in front of the camera";
            Vec3 back = cam.ScreenToWorldPoint(s);
            EXPECT_NEAR(glm::distance(back, p), 0, 2e-3f);

            eng::Ray ray = cam.ScreenPointToRay(s);
            EXPECT_NEAR(glm::length(ray.direction), 1, 1e-5f);
            EXPECT_NEAR(DistanceToRay(ray, p), 0, 2e-3f) << "the ray through the pixel passes the point";
            // DistanceToRay gives the same result for a reversed ray, so this check is what
            // catches one pointing backwards.
            EXPECT_GT(glm::dot(p - ray.origin, ray.direction), 0) << "and runs toward it";
            Vec3 o = cam.WorldToScreenPoint(ray.origin);
            EXPECT_NEAR(o.x, s.x, 1e-2f);
            EXPECT_NEAR(o.y, s.y, 1e-2f);
            EXPECT_NEAR(o.z, cam.nearClipPlane, 1e-3f) << "the ray starts on the near plane";
        }
        world().Destroy(cam.gameObject());
        Frames(1);
    }
}

TEST_F(CameraTest, ScreenPointsCountPixelsFromTheBottomLeftOfTheViewport) {
    world().screen.width = 1280;
    world().screen.height = 720;
    Camera& cam = MakeCamera({0, 0, 0}, {0, 0, 0}, false, 60, {0, 0, 1, 1});
    // A point on the axis lands mid-viewport: 1280 / 2 = 640 and 720 / 2 = 360.
    Vec3 ahead = cam.WorldToScreenPoint({0, 0, 10});
    EXPECT_NEAR(ahead.x, 640, 1e-2f);
    EXPECT_NEAR(ahead.y, 360, 1e-2f);
    EXPECT_NEAR(ahead.z, 10, 1e-4f);
    EXPECT_GT(cam.WorldToScreenPoint({1, 0, 10}).x, 640) << "+X is right";
    EXPECT_GT(cam.WorldToScreenPoint({0, 1, 10}).y, 360) << "+Y is up, y grows upward";
    // The top edge of a 60 degree view at 10 m is 10 * tan(30 deg) above the axis.
    EXPECT_NEAR(cam.WorldToScreenPoint({0, 10 * std::tan(30 * eng::kDeg2Rad), 10}).y, 720, 0.05f);
    EXPECT_LT(cam.WorldToScreenPoint({0, 0, -10}).z, 0) << "points behind have negative z";

    cam.rect = {0.75f, 0.75f, 0.25f, 0.25f};
    // The viewport's centre is at 0.75 + 0.25 / 2 = 0.875 of the screen, pixel (1120, 630). The
    // camera is the same one as above, so a changed rect must count at the next call.
    Vec3 corner = cam.WorldToScreenPoint({0, 0, 10});
    EXPECT_NEAR(corner.x, 1280 * 0.875f, 1e-2f);
    EXPECT_NEAR(corner.y, 720 * 0.875f, 1e-2f);
    eng::Rect px = cam.pixelRect();
    EXPECT_FLOAT_EQ(px.x, 960);
    EXPECT_FLOAT_EQ(px.width, 320);
}

TEST_F(CameraTest, OrthographicSizeIsHalfTheViewHeight) {
    world().screen.width = 800;
    world().screen.height = 400;
    Camera& cam = MakeCamera({0, 0, 0}, {0, 0, 0}, true, 5, {0, 0, 1, 1});
    // Five units fill half of the 400 pixels, so one unit is 40 pixels: y = 5 gives 200 + 200 =
    // 400, and x = 10 gives 400 + 400 = 800.
    EXPECT_NEAR(cam.WorldToScreenPoint({0, 5, 3}).y, 400, 1e-2f);
    EXPECT_NEAR(cam.WorldToScreenPoint({10, 0, 30}).x, 800, 1e-2f) << "aspect 2: half width is 10 m at any depth";
    eng::Ray a = cam.ScreenPointToRay({100, 100, 0}), b = cam.ScreenPointToRay({700, 300, 0});
    EXPECT_NEAR(glm::dot(a.direction, b.direction), 1, 1e-6f) << "orthographic rays are parallel";
    EXPECT_NEAR(glm::dot(a.direction, Vec3(0, 0, 1)), 1, 1e-6f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    Camera& plain = MakeCamera({0, 0, 0}, {0, 0, 0}, false, 60, {0, 0, 1, 1});
    EXPECT_EQ(Camera::main(world()), nullptr);
    Camera& tagged = MakeCamera({0, 0, 0}, {0, 0, 0}, false, 60, {0, 0, 1, 1});
    tagged.gameObject().SetTag("MainCamera");
    EXPECT_EQ(Camera::main(world()), &tagged);
    tagged.SetEnabled(false);
    EXPECT_EQ(Camera::main(world()), nullptr);
    // Enabled again first, so that only the inactive object can explain the next null.
    tagged.SetEnabled(true);
    tagged.gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(world()), nullptr);
    EXPECT_EQ(world().Get<eng::RenderSystem>().cameras().size(), 1u);
    (void)plain;
}

TEST_F(CameraTest, CamerasDrawInIncreasingDepthAndLeaveTheListWhenDestroyed) {
    Camera& a = MakeCamera({0, 0, 0}, {0, 0, 0}, false, 60, {0, 0, 1, 1});
    Camera& b = MakeCamera({0, 0, 0}, {0, 0, 0}, true, 20, {0.75f, 0.75f, 0.25f, 0.25f});
    Camera& c = MakeCamera({0, 0, 0}, {0, 0, 0}, false, 60, {0, 0, 1, 1});
    // The sorted order c, a, b differs from the creation order a, b, c, so an unsorted list would
    // fail.
    a.depth = 0;
    b.depth = 5;
    c.depth = -1;
    std::vector<Camera*> order;
    auto& rs = world().Get<eng::RenderSystem>();
    rs.SortedCameras(order);
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0], &c);
    EXPECT_EQ(order[1], &a);
    EXPECT_EQ(order[2], &b);
    world().Destroy(b.gameObject());
    Frames(1);
    EXPECT_EQ(rs.cameras().size(), 2u);
}

TEST_F(CameraTest, CameraFieldsLoadFromTemplateData) {
    eng::GameObject& obj = Spawn(R"({"name": "Minimap", "components": [{"type": "Camera", "fields": {
        "orthographic": true, "orthographicSize": 40, "rect": [0.75, 0.7, 0.25, 0.3], "depth": 2,
        "clearFlags": "SolidColor", "backgroundColor": [0, 0, 0, 1], "cullingMask": 5}}]})");
    Camera* cam = obj.GetComponent<Camera>();
    ASSERT_NE(cam, nullptr);
    EXPECT_TRUE(cam->orthographic);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 40);
    EXPECT_FLOAT_EQ(cam->rect.x, 0.75f);
    EXPECT_EQ(cam->clearFlags, eng::CameraClearFlags::SolidColor);
    // Mask 5 is binary 101, which holds layers 0 and 2. Contains takes a layer index and not a
    // mask: 5 & 1 is nonzero, yet layer 1 is absent.
    EXPECT_TRUE(cam->cullingMask.Contains(2));
    EXPECT_FALSE(cam->cullingMask.Contains(1));
    EXPECT_THROW(Spawn(R"({"components": [{"type": "Camera", "fields": {"clearFlags": "Sky"}}]})"), eng::LoadError);
}

}  // namespace
